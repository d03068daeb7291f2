// Fuzz target: any bytes as a MIDI file, read, then played by the sequencer for 60 seconds of
// audio from its start and from a start point the bytes choose, across as many loops as fit. The
// mix rate is low so that a minute is few synthesizer blocks; the timing rules do not depend on it.

#include <cstdint>
#include <memory>
#include <span>

#include "sound/midi_file.h"
#include "sound/play_plan.h"
#include "sound/sequencer.h"

namespace {

constexpr uint32_t kRate = 2000;

class CountingSynth final : public platform::audio::MidiSynth {
public:
    void channelMessage(uint8_t, uint8_t, uint8_t) override { ++messages; }
    void systemExclusive(const uint8_t*, size_t) override { ++messages; }
    uint8_t controllerDefault(uint8_t) const override { return 0; }
    void render(float*, float*, size_t) override {}
    uint64_t messages = 0;
};

void play(std::shared_ptr<const sound::MidiSong> song, int32_t startPoint) {
    if (!sound::insideSong(*song, startPoint)) return;
    CountingSynth synth;
    sound::Sequencer sequencer(synth);
    sequencer.start(sound::planPlay(std::move(song), startPoint, kRate));
    float left[1024], right[1024];
    for (uint32_t frames = 0; frames < 60 * kRate && sequencer.sounding(); frames += 1024) {
        sequencer.render(left, right, 1024);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<sound::MidiSong> read = sound::readMidiFile({data, size});
    if (!read) return 0;
    const auto song = std::make_shared<const sound::MidiSong>(std::move(*read));
    play(song, 0);
    if (size >= 2) play(song, static_cast<int32_t>(data[size - 2] << 8 | data[size - 1]));
    return 0;
}
