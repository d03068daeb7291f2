#pragma once
// The keyboard as the window's events leave it, by virtual-key code: the stand-in for asking the
// system whether a key is down. The backend's window feeds it as it collects its events; readers on
// any thread ask it. A key counts as down while it is held or when it was pressed since the same
// reader last asked, so a tap shorter than a reader's interval is still seen once; each reader
// remembers its own presses, so two readers never take each other's taps.

#include <array>
#include <cstdint>
#include <mutex>

namespace platform {

class KeyState {
public:
    // A key went down or came up. Two physical keys may share a code (both Shift keys): the code
    // stays down until both are up.
    void press(uint8_t key);
    void release(uint8_t key);

private:
    friend class KeyReader;
    std::mutex mutex_;
    std::array<uint16_t, 256> held_{};     // physical keys holding the code down
    std::array<uint32_t, 256> presses_{};  // presses since the start
};

class KeyReader {
public:
    // Presses made before the reader exists are not news to it.
    explicit KeyReader(KeyState& keys);

    // Whether the key is down or was pressed since this reader's last question about it. A code
    // outside 0 to 255, and one that no key produces, is never down.
    bool keyDown(int32_t key);

private:
    KeyState& keys_;
    std::array<uint32_t, 256> seen_;  // the press count of each code at this reader's last question
};

}  // namespace platform
