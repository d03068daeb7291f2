#pragma once
// The mix of a run: up to 30 wave voices, each playing its PCM sound once from a position, plus the
// music, summed into 16-bit stereo at the mix rate and saturated (never wrapped). Voices of any rate
// are resampled by linear interpolation.
//
// Fast: the voices are added block by block into a 32-bit accumulator by a loop made for each
// sample layout (8 or 16 bits, mono or stereo) with a 32.32 fixed-point position, so a voice frame
// costs a few integer operations; saturation happens once per output sample. Nothing playing costs
// one memset per block.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/audio/music_source.h"
#include "platform/audio/pcm_sound.h"

namespace platform::audio {

class Mixer {
public:
    static constexpr int kVoiceCount = 30;

    explicit Mixer(uint32_t rate) : rate_(rate) {}
    uint32_t rate() const { return rate_; }

    // Voice changes, made by the main thread under the output's lock. A voice index outside
    // 0 … kVoiceCount − 1 changes nothing.
    // Gives the voice its sound, stopped at the start; returns the sound it had, which the caller
    // lets go after the lock (no memory is freed inside it).
    PcmSound setVoice(int voice, PcmSound sound);
    PcmSound clearVoice(int voice) { return setVoice(voice, {}); }
    // Plays the voice's sound once from its start (a playing voice starts again).
    void play(int voice);
    // Stops the voice and rewinds it.
    void stop(int voice);
    bool playing(int voice) const;
    // The music to mix in; null for none.
    void setMusic(MusicSource* music) { music_ = music; }

    // Mixes the next `frames` stereo frames (left, right interleaved).
    void mix(int16_t* out, size_t frames);

private:
    struct Voice {
        PcmSound sound;
        size_t frames = 0;
        uint64_t position = 0;  // in source frames, 32.32 fixed point
        uint64_t step = 0;      // source frames per mix frame, 32.32
        bool playing = false;
    };
    static constexpr size_t kBlockFrames = 256;

    void mixBlock(int16_t* out, size_t frames);
    void addVoice(Voice& voice, int32_t* sum, size_t frames);

    uint32_t rate_;
    std::array<Voice, kVoiceCount> voices_{};
    MusicSource* music_ = nullptr;
    std::array<int32_t, kBlockFrames * 2> sum_{};
    std::array<float, kBlockFrames> musicLeft_{}, musicRight_{};
};

}  // namespace platform::audio
