// Sound benchmarks: the mix of 30 voices at mixed rates, the same with a 16-channel General MIDI
// song on FluidR3_GM, starting the synthesizer with FluidR3_GM, and loading a 50 KB MIDI file.
// Times are per second of audio (44100 frames mixed in 1024-frame pieces, as the sound device asks).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "sound/gx_dm.h"

namespace {

// Times the sound mixer and the MIDI synthesizer on generated input: thirty voices of
// pseudo-random PCM, and a MIDI song built in memory and written to a per-process temporary
// folder. BenchOutput hands GX_DM a mixer that the benchmark drives itself, so mixing runs on the
// calling thread with no audio device. Each mixed iteration re-plays every voice, then runs the
// mixer in 1024-frame pieces.
constexpr uint32_t kRate = 44100;
const std::string kFluidR3 = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// All device calls do nothing; only the mixer is real.
class BenchOutput final : public platform::audio::AudioOutput {
public:
    platform::audio::Mixer& mixer() override { return mixer_; }
    void lock() override {}
    void unlock() override {}
    void update() override {}
    void close() override {}

private:
    platform::audio::Mixer mixer_{kRate};
};

// Ten seconds of noise-like sound in the layout given.
platform::audio::PcmSound sound(uint32_t rate, uint16_t channels, uint16_t bits) {
    const platform::audio::PcmFormat format{rate, channels, bits};
    auto bytes = std::make_shared<std::vector<uint8_t>>(rate * 10 * format.frameBytes());
    uint32_t state = 12345;
    // A linear congruential sequence whose top byte fills each sample byte, so the data never
    // repeats a short pattern.
    for (uint8_t& byte : *bytes) byte = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 24);
    return {format, bytes};
}

void startThirtyVoices(platform::audio::Mixer& mixer) {
    const uint32_t rates[] = {11025, 22050, 44100, 48000, 32000};
    // Rates cycle every five voices, channels every two and bit depth every three: voice 3 is
    // 48,000 Hz stereo 8-bit, voice 4 is 32,000 Hz mono 16-bit.
    for (int voice = 0; voice < platform::audio::Mixer::kVoiceCount; ++voice) {
        mixer.setVoice(voice, sound(rates[voice % 5], static_cast<uint16_t>(1 + voice % 2),
                                    static_cast<uint16_t>(voice % 3 == 0 ? 8 : 16)));
        mixer.play(voice);
    }
}

void mixOneSecond(platform::audio::Mixer& mixer, benchmark::State& state) {
    // Interleaved stereo, two samples per frame; 44 pieces of 1024 make 45,056 frames per call.
    std::vector<int16_t> out(1024 * 2);
    for (uint32_t frames = 0; frames < kRate; frames += 1024) mixer.mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
    state.SetLabel("per second of audio");
}

// Big-endian, as MIDI headers require: be(6, 4) gives 00 00 00 06.
std::string be(uint32_t value, int bytes) {
    std::string text;
    for (int i = bytes - 1; i >= 0; --i) text += static_cast<char>(value >> (8 * i) & 0xFF);
    return text;
}

// A MIDI variable-length number: seven bits per byte, high bit set on all but the last; 200
// becomes 81 48.
std::string quantity(uint32_t value) {
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while (value >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return bytes;
}

// A format-1 song of 16 tracks, one per channel, each with its own program: a note on every beat
// held for three quarters of it (eighth notes on the drum channel), about `bytes` long.
std::string generalMidiSong(size_t bytes) {
    // Header of length 6, format 1, 16 tracks, 96 ticks per quarter note.
    std::string file = "MThd" + be(6, 4) + be(1, 2) + be(16, 2) + be(96, 2);
    // Each note takes eight bytes (on and off, each a one-byte delta plus three), so 50 KB gives
    // 400 notes per track.
    const size_t notesPerTrack = bytes / 16 / 8;
    for (uint32_t channel = 0; channel < 16; ++channel) {
        const bool drums = channel == 9;
        std::string events = quantity(0) + static_cast<char>(0xC0 | channel) + static_cast<char>(channel * 8 % 128);
        events += quantity(0) + static_cast<char>(0xB0 | channel) + '\x07' + '\x60';
        for (size_t n = 0; n < notesPerTrack; ++n) {
            const auto key = static_cast<char>(drums ? 35 + n % 12 : 36 + (channel * 5 + n * 7) % 48);
            // Rest plus hold make one period: 24 + 72 = 96 ticks, a quarter; on the drums 12 + 36
            // = 48, an eighth.
            const uint32_t rest = n == 0 ? 0 : drums ? 12 : 24;
            events += quantity(rest) + static_cast<char>(0x90 | channel) + key + '\x64';
            events += quantity(drums ? 36 : 72) + static_cast<char>(0x80 | channel) + key + '\x00';
        }
        // End of track; the zero byte is added as a string of one character, because inside the
        // literal it would end the text.
        events += quantity(0) + "\xFF\x2F" + std::string(1, '\0');
        file += "MTrk" + be(static_cast<uint32_t>(events.size()), 4) + events;
    }
    return file;
}

struct MusicFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("sound-bench-" + std::to_string(getpid()));
    MusicFolder() {
        std::filesystem::create_directories(path);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // any benchmark reads it.
        std::ofstream(path / "song.mid", std::ios::binary) << generalMidiSong(50 * 1024);
    }
    ~MusicFolder() { std::filesystem::remove_all(path); }
};

void BM_ThirtyVoices(benchmark::State& state) {
    platform::audio::Mixer mixer(kRate);
    startThirtyVoices(mixer);
    for (auto _ : state) {
        for (int voice = 0; voice < platform::audio::Mixer::kVoiceCount; ++voice) mixer.play(voice);
        mixOneSecond(mixer, state);
    }
}
BENCHMARK(BM_ThirtyVoices)->Unit(benchmark::kMillisecond);

void BM_ThirtyVoicesAndMusic(benchmark::State& state) {
    MusicFolder folder;
    auto output = std::make_shared<BenchOutput>();
    sound::GX_DM music(*output, {kFluidR3});
    // Skipping instead of failing lets the run go on on machines without the SoundFont.
    if (!music.initialize(folder.path.string()) || !music.play(0, "song.mid")) {
        state.SkipWithError("FluidR3_GM or the song did not load");
        return;
    }
    startThirtyVoices(output->mixer());
    for (auto _ : state) {
        for (int voice = 0; voice < platform::audio::Mixer::kVoiceCount; ++voice) output->mixer().play(voice);
        mixOneSecond(output->mixer(), state);
    }
}
BENCHMARK(BM_ThirtyVoicesAndMusic)->Unit(benchmark::kMillisecond);

void BM_InitializeWithFluidR3(benchmark::State& state) {
    auto output = std::make_shared<BenchOutput>();
    for (auto _ : state) {
        // The synthesizer is built inside the loop, so its construction and destruction are timed
        // too.
        sound::GX_DM music(*output, {kFluidR3});
        if (!music.initialize("midi")) state.SkipWithError("FluidR3_GM did not load");
    }
}
BENCHMARK(BM_InitializeWithFluidR3)->Unit(benchmark::kMillisecond);

// Loading reads the song's instruments from the SoundFont; unloading lets them go again.
void BM_LoadMidi50KB(benchmark::State& state) {
    MusicFolder folder;
    auto output = std::make_shared<BenchOutput>();
    sound::GX_DM music(*output, {kFluidR3});
    music.initialize(folder.path.string());
    for (auto _ : state) {
        if (!music.load("song.mid")) state.SkipWithError("the song did not load");
        music.unload();
    }
    // Headers and track framing add to the notes: 16 × 3,219 + 14 = 51,518 bytes.
    state.SetLabel(std::to_string(std::filesystem::file_size(folder.path / "song.mid")) + " bytes");
}
BENCHMARK(BM_LoadMidi50KB)->Unit(benchmark::kMillisecond);

}  // namespace
