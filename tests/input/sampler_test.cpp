// The input sampler as the frame loop drives it: the sampling thread on a virtual clock, keys pressed
// and pads moved at given moments, and frames of logic ticks whose tick states show which sample of
// the ring each tick took.

#include "input/sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/virtual_keys.h"
#include "tests/support/game_folder.h"
#include "tests/support/test_cases.h"

namespace {

using platform::kVkDown;
using platform::kVkRight;
using platform::kVkUp;

// One thing the test does at a moment after the ring's reset.
struct Step {
    enum Kind { kPress, kRelease, kPad, kPadFails, kFrame };
    uint32_t atMs;
    Kind kind;
    int32_t value = 0;  // the key, or the ticks of a frame
    engine::PAD_STATE pad{};
};

Step press(uint32_t at, int32_t key) {
    return {at, Step::kPress, key};
}
Step release(uint32_t at, int32_t key) {
    return {at, Step::kRelease, key};
}
Step pad(uint32_t at, engine::PAD_STATE block) {
    return {at, Step::kPad, 0, block};
}
Step padFails(uint32_t at) {
    return {at, Step::kPadFails};
}
Step frame(uint32_t at, int32_t ticks) {
    return {at, Step::kFrame, ticks};
}

engine::PAD_STATE padBlock(int32_t x, int32_t y, std::initializer_list<int> buttons) {
    engine::PAD_STATE block{x, y, {}};
    for (int button : buttons) block.buttons[button] = 1;
    return block;
}

// A tick state as "U D L R b0 ... b4", only what is set; "-" for nothing.
std::string describe(const engine::TickState& state) {
    std::string text;
    const auto add = [&text](bool set, const std::string& name) {
        if (!set) return;
        if (!text.empty()) text += ' ';
        text += name;
    };
    add(state.up, "U");
    add(state.down, "D");
    add(state.left, "L");
    add(state.right, "R");
    for (size_t n = 0; n < state.buttons.size(); ++n) add(state.buttons[n], std::string(1, 'b') += char('0' + n));
    return text.empty() ? "-" : text;
}

// The sampler with its thread on a virtual clock, and the test as the frame loop.
class SamplerRig {
public:
    explicit SamplerRig(bool withPad)
        : sampler_(clock_, keys_,
                   withPad ? input::ReadPad([this](engine::PAD_STATE& block) { return readPad(block); })
                           : input::ReadPad()) {
        thread_ = clock_.startThread([this] { sampler_.samplingLoop(inputLock_, [this] { return running_.load(); }); });
        clock_.sleepMs(0);
        std::lock_guard lock(inputLock_);
        sampler_.readAssignments();
        sampler_.resetRing();
        start_ = tickTime_ = clock_.nowMs();
        sampler_.setPaused(false);
    }
    ~SamplerRig() {
        running_ = false;
        clock_.sleepMs(2 * input::kSampleIntervalMs);
        thread_.join();
    }

    // Runs the steps in time order; the tick states of the frames' ticks, separated by '|'.
    std::string run(std::vector<Step> steps) {
        std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.atMs < b.atMs; });
        std::string ticks;
        for (const Step& step : steps) {
            clock_.sleepMs(start_ + step.atMs - clock_.nowMs());
            switch (step.kind) {
                case Step::kPress:
                    keys_.press(static_cast<uint8_t>(step.value));
                    break;
                case Step::kRelease:
                    keys_.release(static_cast<uint8_t>(step.value));
                    break;
                case Step::kPad:
                case Step::kPadFails: {
                    std::lock_guard lock(padMutex_);
                    padFills_ = step.kind == Step::kPad;
                    padBlock_ = step.pad;
                    break;
                }
                case Step::kFrame:
                    for (const engine::TickState& state : frameTicks(step.value)) {
                        if (!ticks.empty()) ticks += '|';
                        ticks += describe(state);
                    }
                    break;
            }
        }
        return ticks;
    }

private:
    // One frame's logic, as the shell runs it.
    std::vector<engine::TickState> frameTicks(int32_t count) {
        std::vector<engine::TickState> states;
        std::lock_guard lock(inputLock_);
        sampler_.beginTicks();
        for (int32_t i = 0; i < count; ++i) {
            sampler_.takeTickState();
            states.push_back(sampler_.tickState());
            sampler_.advanceReadPosition(tickTime_);
            tickTime_ += 50;
        }
        sampler_.endTicks();
        tickTime_ = clock_.nowMs();
        return states;
    }

    bool readPad(engine::PAD_STATE& block) {
        std::lock_guard lock(padMutex_);
        block = padFills_ ? padBlock_ : engine::PAD_STATE{-1, -1, {1, 1, 1, 1, 1, 1, 1, 1}};  // a failure scribbles
        return padFills_;
    }

    platform::VirtualClock clock_;
    platform::KeyState keys_;
    std::mutex padMutex_;
    engine::PAD_STATE padBlock_{};
    bool padFills_ = true;
    input::Sampler sampler_;
    std::mutex inputLock_;
    std::atomic<bool> running_{true};
    std::thread thread_;
    uint32_t start_ = 0;
    uint32_t tickTime_ = 0;
};

struct SamplerCase {
    std::string name;
    std::optional<std::string> inputFile;
    bool withPad;
    std::vector<Step> steps;
    std::string ticks;  // what the frames' ticks took
};

void PrintTo(const SamplerCase& c, std::ostream* out) {
    *out << c.name;
}

// Samples are taken 100, 200, 300 ... ms after the reset. A frame of no ticks leaves the next tick on
// the newest sample, as every frame of the shell does.
const std::vector<SamplerCase> kCases = {
    {"no_assignment_file_Z_X_C_S_and_the_arrows",
     std::nullopt,
     false,
     {press(50, 'Z'), press(50, 'X'), press(50, 'C'), press(50, 'S'), press(50, kVkUp), press(50, kVkRight),
      frame(105, 0), frame(110, 1)},
     "U R b0 b1 b2 b3"},
    {"the_fifth_key_is_never_sampled",
     std::nullopt,
     true,
     {press(50, platform::kVkF2), press(50, 'A'), frame(105, 0), frame(110, 1)},
     "-"},
    {"the_fifth_button_through_the_pad",
     std::nullopt,
     true,
     {pad(50, padBlock(0, 0, {4})), frame(105, 0), frame(110, 1)},
     "b4"},
    {"pad_left_with_the_right_arrow_gives_both",
     std::nullopt,
     true,
     {pad(50, padBlock(-300, 7, {})), press(50, kVkRight), frame(105, 0), frame(110, 1)},
     "D L R"},
    {"pad_map_8_and_9_never_press",
     std::string("Z\x08X\x09"
                 "C\x07S\xFF"
                 "A\x00",
                 10),
     true,
     {pad(50, padBlock(0, 0, {0, 1, 2, 3, 4, 5, 6, 7})), frame(105, 0), frame(110, 1)},
     "b2 b4"},
    {"the_keys_of_the_assignment_file",
     std::string("Q\x01"
                 "1\x00"
                 "\x26\x02",
                 6),
     true,
     {press(50, 'Q'), press(50, '1'), press(50, 'Z'), press(50, kVkUp), pad(50, padBlock(0, 0, {0})), frame(105, 0),
      frame(110, 1)},
     "U b0 b1 b2"},
    {"without_a_pad_reader_the_pad_does_nothing",
     std::nullopt,
     false,
     {pad(50, padBlock(-1, -1, {0, 4})), frame(105, 0), frame(110, 1)},
     "-"},
    {"a_failed_pad_read_keeps_the_previous_block",
     std::nullopt,
     true,
     {pad(50, padBlock(0, 0, {1})), padFails(150), frame(205, 0), frame(210, 1)},
     "b1"},
    {"a_30_ms_tap_between_samples_is_seen_once",
     std::nullopt,
     false,
     {press(130, 'Z'), release(160, 'Z'), frame(205, 0), frame(210, 1), frame(305, 0), frame(310, 1)},
     "b0|-"},
    {"a_200_ms_frame_reads_successive_samples",
     std::nullopt,
     false,
     {press(50, 'Z'), release(150, 'Z'), press(150, 'X'), release(250, 'X'), press(250, 'C'), release(350, 'C'),
      frame(150, 0), frame(350, 4)},
     "b0|b1|b1|b2"},
    {"ticks_beyond_the_newest_sample_stay_on_it_never_on_the_entry_being_written",
     std::nullopt,
     false,
     {press(50, 'Z'), release(150, 'Z'), press(150, 'X'), release(250, 'X'), press(250, 'C'), frame(150, 0),
      frame(350, 8)},
     "b0|b1|b1|b2|b2|b2|b2|b2"},
};

class SamplerTicks : public testing::TestWithParam<SamplerCase> {};

TEST_P(SamplerTicks, TakeTheirSamplesByTheRingsRules) {
    const SamplerCase& c = GetParam();
    testing_support::GameFolder folder;
    if (c.inputFile) folder.write("input.dat", *c.inputFile);
    SamplerRig rig(c.withPad);
    EXPECT_EQ(rig.run(c.steps), c.ticks);
}

INSTANTIATE_TEST_SUITE_P(Cases, SamplerTicks, testing::ValuesIn(kCases), testing_support::NameField());

}  // namespace
