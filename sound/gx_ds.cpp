/*
 * Keeps PCM data per slot and turns slots into mixer voices indexed by buffer number. readWave
 * parses a file into a slot's format and shared byte vector. makeBuffer checks that format against
 * what the mixer plays and installs a voice sharing those bytes. play, stop and release then act
 * on the voice under the output's lock, while soundBuffers and bufferSources record which buffers
 * exist and their slots.
 */
#include "sound/gx_ds.h"

#include <mutex>
#include <new>
#include <optional>

#include "platform/audio/pcm_sound.h"
#include "sound/wav_reader.h"

namespace sound {
namespace {

constexpr char kTooMany[] = "生成最大数を超えています。";
constexpr char kCannotCreate[] = "Create失敗";
constexpr char kBufferFailed[] = "バッファーCreate失敗";

bool inRange(int32_t index) {
    // Slots and buffers share one range, 0 … 29.
    return index >= 0 && index < kWaveSlotCount;
}

// The mixer's layout of a slot's format, when the mixer can play it.
std::optional<platform::audio::PcmFormat> mixerFormat(const WAVEFORMATEX& format, size_t dataSize) {
    const platform::audio::PcmFormat pcm{format.nSamplesPerSec, format.nChannels, format.wBitsPerSample};
    // Only uncompressed PCM the mixer can play is accepted. The block size must equal the mixer's
    // frame size, and the data must hold at least one whole frame.
    if (format.wFormatTag != kWaveFormatPcm || !platform::audio::playable(pcm)) return std::nullopt;
    if (format.nBlockAlign != pcm.frameBytes() || dataSize < pcm.frameBytes()) return std::nullopt;
    return pcm;
}

}  // namespace

GX_DS::GX_DS(platform::audio::AudioOutput* output) : output_(output) {
    bufferSources.fill(-1);
}

GX_DS::~GX_DS() {
    releaseAll();
}

bool GX_DS::initialize() {
    // Starting again first drops every voice and all loaded data.
    if (device_) releaseAll();
    errorText.clear();
    initialised = true;
    error = false;
    if (!output_) {
        errorText = kCannotCreate;
        error = true;
        return false;
    }
    device_ = true;
    return true;
}

bool GX_DS::readWave(int32_t slot, std::string_view name) {
    // Before initialize, the call succeeds with nothing loaded.
    if (!initialised) return true;
    if (error) return false;
    errorText.clear();
    if (!inRange(slot)) {
        errorText = kTooMany;
        return false;
    }
    platform::BinaryFile file = platform::BinaryFile::open((waveFolder + std::string(name)).c_str());
    if (!file.isOpen()) {
        errorText = std::string(name) + "がロード出来ませんでした。";
        return false;
    }
    std::optional<WaveFile> wave;
    try {
        wave = readWaveFile(file);
    } catch (const std::bad_alloc&) {
    }
    if (!wave) {
        errorText = std::string(name) + "のファイル内容が不正です。";
        return false;
    }
    formats[slot] = wave->format;
    dataSizes[slot] = static_cast<int32_t>(wave->data.size());
    // Voices made earlier from this slot keep the old bytes they share, and bufferSources still
    // names the slot.
    data[slot] = std::make_shared<const std::vector<uint8_t>>(std::move(wave->data));
    return true;
}

bool GX_DS::makeBuffer(int32_t buffer, int32_t slot) {
    if (!initialised) return true;
    if (error) return false;
    errorText.clear();
    if (!inRange(buffer) || !inRange(slot)) {
        errorText = kTooMany;
        return false;
    }
    if (!data[slot]) return false;
    // The old voice goes first, so a failed format check below leaves the buffer without one.
    releaseBuffer(buffer);
    const std::optional<platform::audio::PcmFormat> format = mixerFormat(formats[slot], data[slot]->size());
    if (!format) {
        errorText = kBufferFailed;
        return false;
    }
    {
        std::lock_guard lock(*output_);
        output_->mixer().setVoice(buffer, {*format, data[slot]});
    }
    soundBuffers[buffer] = true;
    bufferSources[buffer] = slot;
    return true;
}

void GX_DS::releaseBuffer(int32_t buffer) {
    // soundBuffers is set only after setVoice ran on a started device, so output_ is non-null
    // whenever the lock below is taken.
    if (!inRange(buffer) || !soundBuffers[buffer]) return;
    platform::audio::PcmSound released;  // freed after the lock
    {
        std::lock_guard lock(*output_);
        released = output_->mixer().clearVoice(buffer);
    }
    soundBuffers[buffer] = false;
    bufferSources[buffer] = -1;
}

void GX_DS::freeData(int32_t slot) {
    if (!inRange(slot)) return;
    data[slot].reset();
    dataSizes[slot] = 0;
    // Voices keep playing their shared copy; only the link back to the slot is cleared.
    for (int32_t& source : bufferSources) {
        if (source == slot) source = -1;
    }
}

void GX_DS::play(int32_t buffer) {
    if (!usable() || !inRange(buffer) || !soundBuffers[buffer]) return;
    std::lock_guard lock(*output_);
    output_->mixer().play(buffer);
}

void GX_DS::stop(int32_t buffer) {
    if (!usable() || !inRange(buffer) || !soundBuffers[buffer]) return;
    std::lock_guard lock(*output_);
    output_->mixer().stop(buffer);
}

void GX_DS::releaseAll() {
    for (int32_t buffer = 0; buffer < kWaveSlotCount; ++buffer) releaseBuffer(buffer);
    for (int32_t slot = 0; slot < kWaveSlotCount; ++slot) freeData(slot);
    device_ = false;
}

}  // namespace sound
