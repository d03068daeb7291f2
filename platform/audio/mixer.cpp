/*
 * Mixes kVoiceCount PCM voices and an optional music synthesizer into interleaved 16-bit stereo.
 * Each voice keeps its read position as a 32.32 fixed-point frame index, advanced by a step equal
 * to the source rate over the output rate, and samples are interpolated linearly. The templates
 * fix bit depth, channel count and whether the next frame needs checking, so the inner loops carry
 * no format tests. mix cuts the request into blocks that mixBlock sums in int32 before clamping.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cstring>

namespace platform::audio {
namespace {

template <int Bits>
inline int32_t sampleAt(const uint8_t* bytes) {
    if constexpr (Bits == 8) {
        // Unsigned 8-bit samples centred on 128 become signed 16-bit range: 0 gives -32768 and 255
        // gives 32512.
        return (static_cast<int32_t>(bytes[0]) - 128) * 256;
    } else {
        return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
    }
}

// One channel of the source at `position` (32.32), interpolated towards the next frame; the last
// frame holds its value. `safe`: the next frame is known to exist.
template <int Bits, int Channels, bool Safe>
inline int32_t interpolated(const uint8_t* data, size_t frames, uint64_t position, int channel) {
    constexpr size_t kFrameBytes = Channels * Bits / 8;
    const size_t index = static_cast<size_t>(position >> 32);
    const uint8_t* at = data + index * kFrameBytes + channel * (Bits / 8);
    const int32_t a = sampleAt<Bits>(at);
    const int32_t b = (Safe || index + 1 < frames) ? sampleAt<Bits>(at + kFrameBytes) : a;
    // Takes the top 15 bits of the fractional part. Example: a position of 1.5 frames
    // (0x180000000) gives index 1 and fraction 0x4000, half of 32768, so the result lies halfway
    // between frames 1 and 2.
    const auto fraction = static_cast<int32_t>((position >> 17) & 0x7FFF);  // 15 bits keep (b - a) * f in range
    return a + (((b - a) * fraction) >> 15);
}

template <int Bits, int Channels, bool Safe>
inline void addFrame(const uint8_t* data, size_t frames, uint64_t position, int32_t* sum) {
    const int32_t left = interpolated<Bits, Channels, Safe>(data, frames, position, 0);
    const int32_t right = Channels == 2 ? interpolated<Bits, Channels, Safe>(data, frames, position, 1) : left;
    sum[0] += left;
    sum[1] += right;
}

// Adds up to `count` frames; returns how many the sound had left.
template <int Bits, int Channels>
size_t addFrames(const uint8_t* data, size_t frames, uint64_t& position, uint64_t step, int32_t* sum, size_t count) {
    // Frames whose next source frame exists need no check: count them first.
    const uint64_t lastSafe = static_cast<uint64_t>(frames - 1) << 32;
    // Positions below (frames - 1) << 32 have a next frame, and the division rounds up. Example: 3
    // frames, position 0 and step 1 << 32 give 2 safe frames; frame 2 then goes through the
    // checked loop and holds its value.
    size_t safe = position < lastSafe ? static_cast<size_t>((lastSafe - position + step - 1) / step) : 0;
    safe = std::min(safe, count);
    for (size_t i = 0; i < safe; ++i, position += step, sum += 2) {
        addFrame<Bits, Channels, true>(data, frames, position, sum);
    }
    size_t done = safe;
    // Stops once the index reaches frames; a result below count tells addVoice that the sound is
    // over.
    for (; done < count && (position >> 32) < frames; ++done, position += step, sum += 2) {
        addFrame<Bits, Channels, false>(data, frames, position, sum);
    }
    return done;
}

}  // namespace

PcmSound Mixer::setVoice(int voice, PcmSound sound) {
    if (voice < 0 || voice >= kVoiceCount) return sound;
    Voice& target = voices_[voice];
    PcmSound previous = std::move(target.sound);
    target = Voice{};
    // The old sound is handed back, not kept. A sound that cannot be played leaves the voice
    // empty, and play then ignores it.
    if (playable(sound.format) && sound.frames() > 0) {
        target.frames = sound.frames();
        // Example: a 22050 Hz sound on a 44100 Hz mixer gives a step of 1 << 31, half a source
        // frame per output frame.
        target.step = (static_cast<uint64_t>(sound.format.rate) << 32) / rate_;
        target.sound = std::move(sound);
    }
    return previous;
}

void Mixer::play(int voice) {
    if (voice < 0 || voice >= kVoiceCount || voices_[voice].frames == 0) return;
    voices_[voice].position = 0;
    voices_[voice].playing = true;
}

void Mixer::stop(int voice) {
    if (voice < 0 || voice >= kVoiceCount) return;
    voices_[voice].position = 0;
    voices_[voice].playing = false;
}

bool Mixer::playing(int voice) const {
    return voice >= 0 && voice < kVoiceCount && voices_[voice].playing;
}

void Mixer::mix(int16_t* out, size_t frames) {
    while (frames > 0) {
        // mixBlock works on sum_ and the music buffers for `frames` frames, so no call passes it
        // more than kBlockFrames.
        const size_t block = std::min(frames, kBlockFrames);
        mixBlock(out, block);
        out += block * 2;
        frames -= block;
    }
}

void Mixer::mixBlock(int16_t* out, size_t frames) {
    int32_t* sum = sum_.data();
    std::memset(sum, 0, frames * 2 * sizeof(int32_t));
    for (Voice& voice : voices_) {
        if (voice.playing) addVoice(voice, sum, frames);
    }
    if (music_ && music_->sounding()) {
        music_->render(musicLeft_.data(), musicRight_.data(), frames);
        // Clamped before conversion: a float beyond int range has no defined conversion.
        const auto scaled = [](float value) {
            return static_cast<int32_t>(std::clamp(value * 32767.0f, -1048576.0f, 1048576.0f));
        };
        for (size_t i = 0; i < frames; ++i) {
            sum[2 * i] += scaled(musicLeft_[i]);
            sum[2 * i + 1] += scaled(musicRight_[i]);
        }
    }
    // Voices and music add up in int32, so the total is clamped into int16 range only here.
    for (size_t i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
}

void Mixer::addVoice(Voice& voice, int32_t* sum, size_t frames) {
    const uint8_t* data = voice.sound.bytes->data();
    const PcmFormat& format = voice.sound.format;
    size_t done;
    // Anything not 8-bit takes the 16-bit path, and anything not mono takes the stereo path.
    if (format.bits == 8) {
        done = format.channels == 1 ? addFrames<8, 1>(data, voice.frames, voice.position, voice.step, sum, frames)
                                    : addFrames<8, 2>(data, voice.frames, voice.position, voice.step, sum, frames);
    } else {
        done = format.channels == 1 ? addFrames<16, 1>(data, voice.frames, voice.position, voice.step, sum, frames)
                                    : addFrames<16, 2>(data, voice.frames, voice.position, voice.step, sum, frames);
    }
    if (done < frames) {
        // Played to the end: stopped, and rewound as a finished sound buffer is.
        voice.playing = false;
        voice.position = 0;
    }
}

}  // namespace platform::audio
