// A game's sound as a headless run records it: the shell, the script host and the sound devices
// on the virtual clock with --record-audio. Waves and music sound where the script plays them, a
// missing file fails alone, stopMidi leaves silence, and a second run gives the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_main.h"
#include "app/runtime_subsystems.h"
#include "platform/audio/pulled_output.h"
#include "platform/headless_backend.h"
#include "tests/sound/midi_bytes.h"
#include "tests/support/game_folder.h"

namespace {

using namespace testing_support;

constexpr uint32_t kTicks = 70;
constexpr size_t kTickFrames = 2205;

const char kScene[] = R"(
::tick <- 0;
::beep <- -1;
::again <- -1;
function onLoad() {
    ::beep = loadWave("beep.wav");
    local missing = loadWave("missing.wav");
    ::again = loadWave("BEEP.WAV");
    print("waves " + ::beep + " " + missing + " " + ::again);
    print("music " + loadMidi("song.mid"));
    playMidi(0);
}
function onProc() {
    ::tick++;
    if (::tick == 20) playWave(::beep);
    if (::tick == 40) stopMidi();
    if (::tick == 50) playWave(::again);
}
function onDraw() {}
function onUnload() {}
)";

// A note on every beat at 120 beats a minute, forever looping.
const std::string kSong = midiHeader(0, 1, 96) + track(event(0, {0xB0, 91, 0}) + event(0, {0x90, 69, 100}) +
                                                       event(48, {0x80, 69, 0}) + endOfTrack(48));

struct GameRun {
    std::string log;
    std::vector<int16_t> left;  // the recording's left channel
    std::string bytes;          // the whole recording
};

GameRun runGame(const GameFolder& folder, const std::string& recording) {
    GameRun run;
    {
        std::ostringstream boxes;
        platform::HeadlessBackend backend(std::make_unique<platform::VirtualClock>(), {}, boxes);
        std::string error;
        auto output = std::make_shared<platform::audio::PulledOutput>(
            backend.clock(), platform::audio::WavWriter::create(recording, error));
        app::GAME_MAIN main(backend, app::runtimeSubsystems(backend, output, {(folder.path() / "sine.sf2").string()}));
        main.title = "test";
        main.className = "test";
        main.tickLimit = kTicks;
        main.run();
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.path().extension() != ".log") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        run.log = text.str();
        std::filesystem::remove(entry.path());
    }
    std::ifstream file(recording, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    run.bytes = bytes.str();
    const std::vector<int16_t> both = recordedSamples(recording).value_or(std::vector<int16_t>{});
    for (size_t i = 0; i < both.size(); i += 2) run.left.push_back(both[i]);
    return run;
}

// The loudest sample of the recording's `tick`th tick-long stretch.
int peak(const std::vector<int16_t>& samples, size_t tick) {
    int loudest = 0;
    for (size_t i = tick * kTickFrames; i < std::min(samples.size(), (tick + 1) * kTickFrames); ++i) {
        loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    }
    return loudest;
}

TEST(GameSoundTest, WavesAndMusicSoundWhereTheScriptPlaysThem) {
    GameFolder folder;
    folder.write("script/init.nut", kScene);
    folder.write("sine.sf2", sineSoundFont());
    folder.write("midi/song.mid", kSong);
    folder.write("wave/beep.wav", pcmWav(1, 22050, 16, samples16(sine(880, 22050, 4410, 12000))));

    const GameRun first = runGame(folder, (folder.path() / "first.wav").string());
    EXPECT_NE(first.log.find("waves 0 -1 1"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("music true"), std::string::npos) << first.log;

    // The stretches of the recording by tick: the run's first tick comes a little after the start,
    // so each mark is looked for within a tick of its place.
    ASSERT_GE(first.left.size(), (kTicks - 1) * kTickFrames);
    int music = 0;
    for (size_t tick = 2; tick < 18; ++tick) music = std::max(music, peak(first.left, tick));
    EXPECT_GT(music, 500) << "the music plays from the first scene";
    const int beep = std::max(peak(first.left, 20), peak(first.left, 21));
    EXPECT_GT(beep, 12000) << "the beep sounds over the music";
    for (size_t tick = 43; tick < 48; ++tick) EXPECT_EQ(peak(first.left, tick), 0) << "after stopMidi, tick " << tick;
    EXPECT_GT(std::max(peak(first.left, 50), peak(first.left, 51)), 10000) << "the second handle of the beep";
    for (size_t tick = 57; tick < kTicks - 1; ++tick) EXPECT_EQ(peak(first.left, tick), 0) << "tick " << tick;

    const GameRun second = runGame(folder, (folder.path() / "second.wav").string());
    EXPECT_TRUE(first.bytes == second.bytes) << "a run on the virtual clock records the same bytes";
}

}  // namespace
