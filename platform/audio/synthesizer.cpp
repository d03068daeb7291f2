#include "platform/audio/synthesizer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace platform::audio {
namespace {

constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;
constexpr int kPolyphony = 96;

// FluidSynth's messages (a preset missing from a SoundFont, a file that is not one) are not the
// player's concern: the music device says in its own words what failed.
void quietenLog() {
    fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

}  // namespace

std::unique_ptr<Synthesizer> Synthesizer::create(uint32_t rate) {
    quietenLog();
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    // Voices beyond this steal the oldest released ones. A note of a stereo preset takes two, so
    // this is 48 stereo notes at once; it bounds the synthesizer's time per second of music (about
    // 6 % of a core for dense 16-channel music on FluidR3_GM instead of 10 % or more).
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth) {
        delete_fluid_settings(settings);
        return nullptr;
    }
    return std::unique_ptr<Synthesizer>(new Synthesizer(settings, synth));
}

Synthesizer::Synthesizer(fluid_settings_t* settings, fluid_synth_t* synth) : settings_(settings), synth_(synth) {
    for (int controller = 0; controller < 128; ++controller) {
        int value = 0;
        fluid_synth_get_cc(synth_, 0, controller, &value);
        controllerDefaults_[controller] = static_cast<uint8_t>(value);
    }
}

Synthesizer::~Synthesizer() {
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
}

bool Synthesizer::loadSoundFont(const std::string& path) {
    if (!isSoundFont(path)) return false;
    // Without selecting presets on the channels: that would read the samples of the default ones.
    const int id = fluid_synth_sfload(synth_, path.c_str(), 0);
    if (id == FLUID_FAILED) return false;
    soundFont_ = id;
    return true;
}

void Synthesizer::pinPreset(uint8_t channel, uint8_t bank, uint8_t program) {
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth_, soundFont_);
    if (!font) return;
    const bool drums = channel == kDrumChannel;
    int chosenBank = drums ? kDrumBank : bank;
    int chosenProgram = program;
    if (!fluid_sfont_get_preset(font, chosenBank, chosenProgram)) {
        chosenBank = drums ? kDrumBank : 0;
        if (drums || !fluid_sfont_get_preset(font, 0, program)) chosenProgram = 0;
    }
    const std::pair<int, int> preset{chosenBank, chosenProgram};
    if (std::find(pinned_.begin(), pinned_.end(), preset) != pinned_.end()) return;
    if (fluid_synth_pin_preset(synth_, soundFont_, chosenBank, chosenProgram) == FLUID_OK) pinned_.push_back(preset);
}

void Synthesizer::unpinAll() {
    for (const auto& [bank, program] : pinned_) fluid_synth_unpin_preset(synth_, soundFont_, bank, program);
    pinned_.clear();
}

void Synthesizer::channelMessage(uint8_t status, uint8_t data1, uint8_t data2) {
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth_, channel, data1);
            break;
        case 0x90:
            fluid_synth_noteon(synth_, channel, data1, data2);  // velocity 0 is a note off
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth_, channel, data1, data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth_, channel, data1, data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth_, channel, data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth_, channel, data1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth_, channel, data1 | data2 << 7);
            break;
        default:
            break;
    }
}

void Synthesizer::systemExclusive(const uint8_t* data, size_t size) {
    if (size == 0 || size > 65536) return;
    fluid_synth_sysex(synth_, reinterpret_cast<const char*>(data), static_cast<int>(size), nullptr, nullptr, nullptr,
                      0);
}

void Synthesizer::render(float* left, float* right, size_t frames) {
    fluid_synth_write_float(synth_, static_cast<int>(frames), left, 0, 1, right, 0, 1);
}

bool isSoundFont(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const auto size = static_cast<uint64_t>(file.tellg());
    file.seekg(0);
    unsigned char header[12] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    const uint64_t riffSize = header[4] | header[5] << 8 | header[6] << 16 | static_cast<uint64_t>(header[7]) << 24;
    return std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "sfbk", 4) == 0 && riffSize + 8 == size;
}

std::vector<std::string> installedSoundFonts() {
    return {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"};
}

}  // namespace platform::audio
