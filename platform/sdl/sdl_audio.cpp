/*
 * Opens the SDL audio device with a callback that runs pull on SDL's audio thread. pull mixes each
 * requested buffer and, when recording, appends the same samples to mixedNotWritten_. update swaps
 * that buffer out under the device lock and writes it to the recording. The destructor closes the
 * device first, so no callback runs while the last samples are written.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

namespace platform {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::unique_ptr<audio::WavWriter>& recording, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    // A lambda without captures converts to the plain function pointer SDL expects; userdata
    // carries the output back in.
    wanted.callback = [](void* self, Uint8* stream, int bytes) { pull(self, stream, bytes); };
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    // Only a frequency change is allowed, so samples stay signed 16-bit stereo, which pull relies
    // on when it divides the byte count by 4 per frame.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (output->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    output->mixer_.emplace(static_cast<uint32_t>(obtained.freq));
    if (recording) {
        recording->setRate(static_cast<uint32_t>(obtained.freq));
        // freq × 2 channels × 2 seconds of samples: 176400 at 44100 Hz.
        output->mixedNotWritten_.reserve(static_cast<size_t>(obtained.freq) * 2 * 2);  // two seconds
        output->recording_ = std::move(recording);
    }
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    if (recording_) recording_->write(mixedNotWritten_.data(), mixedNotWritten_.size() / 2);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::lock() {
    SDL_LockAudioDevice(device_);
}

void SdlAudioOutput::unlock() {
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::update() {
    if (!recording_) return;
    std::vector<int16_t> mixed;
    // The fresh buffer gets the old capacity, so after the swap the callback keeps appending
    // without reallocating, and the file write happens outside the lock.
    mixed.reserve(mixedNotWritten_.capacity());
    lock();
    mixed.swap(mixedNotWritten_);
    unlock();
    recording_->write(mixed.data(), mixed.size() / 2);
}

void SdlAudioOutput::close() {
    SDL_PauseAudioDevice(device_, 1);
}

void SdlAudioOutput::pull(void* self, uint8_t* stream, int bytes) {
    auto& output = *static_cast<SdlAudioOutput*>(self);
    auto* frames = reinterpret_cast<int16_t*>(stream);
    const auto count = static_cast<size_t>(bytes) / 4;
    output.mixer_->mix(frames, count);
    // Appends count × 2 samples, one per channel, exactly what the mixer just wrote.
    if (output.recording_) output.mixedNotWritten_.insert(output.mixedNotWritten_.end(), frames, frames + count * 2);
}

}  // namespace platform
