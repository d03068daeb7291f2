/*
 * Drives one MIDI song through a software synthesizer and a sequencer that the audio mixer pulls
 * from. initialize builds the synthesizer, keeps the first SoundFont that loads and hands the
 * sequencer to the mixer. load parses a file into a shared song and pins its presets, and play
 * turns that song into a PlayPlan swapped into the sequencer. tick turns a requested fade into
 * volume steps. Nothing runs until usable() holds, that is failed is false and ready is true.
 */
#include "sound/gx_dm.h"

#include <cmath>
#include <iostream>
#include <mutex>
#include <new>

#include "platform/binary_file.h"
#include "sound/midi_file.h"
#include "sound/play_plan.h"
#include "sound/song_presets.h"

namespace sound {
namespace {

constexpr int32_t kFullVolume = 100;

}  // namespace

GX_DM::GX_DM(platform::audio::AudioOutput& output, std::vector<std::string> soundFonts)
    : output_(output), soundFonts_(std::move(soundFonts)) {}

// unload runs while the device is still usable. The sequencer is then detached from the mixer
// under its lock, before the members are destroyed; sequencer_ goes ahead of the synth_ it was
// built on because it is declared later.
GX_DM::~GX_DM() {
    unload();
    if (sequencer_) {
        std::lock_guard lock(output_);
        output_.mixer().setMusic(nullptr);
    }
    failed = true;
}

bool GX_DM::initialize(std::string_view folder) {
    if (synth_) return true;
    // failed stays true until the very end, so a half-started device is never usable.
    failed = true;
    errorText.clear();
    loadedName.clear();
    synth_ = platform::audio::Synthesizer::create(output_.mixer().rate());
    if (!synth_) {
        errorText = "Parformanceの初期化に失敗";
        return false;
    }
    musicFolder = folder;
    bool loaded = false;
    for (const std::string& path : soundFonts_) {
        if ((loaded = synth_->loadSoundFont(path))) break;
    }
    if (!loaded) {
        errorText = "シンセサイザが選択できませんでした";
        std::cerr << "music: no SoundFont could be loaded; tried:";
        for (const std::string& path : soundFonts_) std::cerr << " " << path;
        std::cerr << " (playhost --soundfont FILE names one)" << std::endl;
        // Dropping the synthesizer lets a later call try again from scratch.
        synth_.reset();
        return false;
    }
    sequencer_ = std::make_unique<Sequencer>(*synth_);
    {
        std::lock_guard lock(output_);
        output_.mixer().setMusic(sequencer_.get());
    }
    failed = false;
    ready = true;
    return true;
}

bool GX_DM::load(std::string_view name) {
    if (!usable()) return false;
    if (song_) unload();
    platform::BinaryFile file = platform::BinaryFile::open((musicFolder + "\\" + std::string(name)).c_str());
    if (!file.isOpen()) return loadFailed(name, "DMUS_E_LOADER_FAILEDOPEN");
    std::optional<MidiSong> song;
    try {
        // Both the buffer and the parse may throw bad_alloc; either way song_ stays empty after
        // the earlier unload.
        std::vector<uint8_t> bytes(file.remaining());
        if (!file.read(bytes.data(), bytes.size())) return loadFailed(name, "DMUS_E_LOADER_FAILEDOPEN");
        song = readMidiFile(bytes);
        if (!song) return loadFailed(name, "DMUS_E_LOADER_FORMATNOTSUPPORTED");
        song_ = std::make_shared<const MidiSong>(std::move(*song));
    } catch (const std::bad_alloc&) {
        return loadFailed(name, "E_OUTOFMEMORY");
    }
    // The instruments are read from the SoundFont now, so that playing never waits for them.
    for (const PresetUse& preset : presetsUsed(*song_)) synth_->pinPreset(preset.channel, preset.bank, preset.program);
    // A new song starts from its beginning unless play names a start point inside it.
    startPoint_ = 0;
    loadedName = name;
    return true;
}

bool GX_DM::loadFailed(std::string_view name, const char* code) {
    errorText = "ファイル[" + std::string(name) + "]が読み込めませんでした。\r\n[" + code + "]";
    std::cerr << "music: " << errorText << std::endl;
    return false;
}

void GX_DM::unload() {
    if (!usable()) return;
    if (song_) {
        // The sequencer drops its plan before the pinned presets are released and the song is
        // freed.
        startSequencer(nullptr);
        playState = kStopped;
        synth_->unpinAll();
        song_.reset();
    }
    loadedName.clear();
}

bool GX_DM::play(int32_t startPoint, std::string_view rememberedName) {
    if (!usable()) return false;
    playState = kPlaying;
    if (rememberedName != loadedName && !load(rememberedName)) return false;
    if (!song_) return false;
    // A start point outside the song keeps startPoint_, which is the last valid one, or 0 after a
    // load.
    if (insideSong(*song_, startPoint)) startPoint_ = startPoint;
    // The volume first, so that not a block of the new play sounds at a fade's level.
    setVolume(kFullVolume);
    startSequencer(planPlay(song_, startPoint_, output_.mixer().rate()));
    return true;
}

void GX_DM::stop() {
    if (!usable()) return;
    if (song_) startSequencer(nullptr);
    playState = kStopped;
}

void GX_DM::setMidiValume(uint32_t durationMs, uint32_t nowMs) {
    if (!usable() || playState == kFading) return;
    playState = kFading;
    fadeStart = nowMs;
    fadeDuration = durationMs;
}

void GX_DM::setVolume(int32_t newVolume) {
    if (!usable()) return;
    // Hundredths of a decibel become a linear factor: 100 gives 10^0.05, about 1.12, and -500
    // gives 10^-0.25, about 0.56.
    const auto gain = static_cast<float>(std::pow(10.0, newVolume / 2000.0));
    {
        std::lock_guard lock(output_);
        sequencer_->setGain(gain);
    }
    volume = newVolume;
}

void GX_DM::tick(uint32_t nowMs) {
    if (!usable()) return;
    if (playState == kPlaying) {
        if (volume < kFullVolume) setVolume(kFullVolume);
    } else if (playState == kFading) {
        // Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond
        // clock. A zero duration jumps straight to the end.
        float t = fadeDuration == 0 ? 1.0f : static_cast<float>(nowMs - fadeStart) / static_cast<float>(fadeDuration);
        if (t > 1.0f) t = 1.0f;
        fadePosition = t;
        // Volume runs linearly from 100 at t = 0 to -500 at t = 1; halfway it is 50 - 250 = -200.
        setVolume(static_cast<int32_t>((1.0f - t) * 100.0f - t * 500.0f));
        if (t >= 1.0f) {
            if (song_) startSequencer(nullptr);
            playState = kStopped;
        }
    }
}

void GX_DM::startSequencer(std::shared_ptr<const PlayPlan> plan) {
    std::shared_ptr<const PlayPlan> previous;
    {
        std::lock_guard lock(output_);
        // The old plan lands in previous, which is destroyed only at return, after the lock has
        // been released.
        previous = sequencer_->start(std::move(plan));
    }
}

}  // namespace sound
