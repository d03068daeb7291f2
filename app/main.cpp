// playhost: runs a game folder made for the original engine.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/options.h"
#include "app/process.h"
#include "app/runtime_subsystems.h"
#include "platform/audio/pulled_output.h"
#include "platform/audio/synthesizer.h"
#include "platform/headless_backend.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr char kVersion[] = "playhost 0.1.0";

int fail(const std::string& message, int code) {
    std::cerr << "playhost: " << message << std::endl;
    return code;
}

// Where the run's mix goes: the sound device (or, without one, nowhere, as headless), and the
// recording beside it.
std::shared_ptr<platform::audio::AudioOutput> openAudio(const app::Options& options, platform::Backend& backend,
                                                        std::unique_ptr<platform::audio::WavWriter> recording) {
    // Headless runs skip the sound device entirely; windowed runs fall back to the pulled output
    // when it cannot be opened.
    if (!options.headless) {
        std::string error;
        if (auto device = platform::SdlAudioOutput::open(recording, error)) return device;
        std::cerr << "playhost: no sound device (" << error << "); the game plays on unheard" << std::endl;
    }
    // This output is driven by the backend's clock and still receives the recording.
    return std::make_shared<platform::audio::PulledOutput>(backend.clock(), std::move(recording));
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<app::Options> options = app::parseOptions(argc, argv, error);
    // Command-line mistakes exit with 2 and failures to open or run with 1; help and version exit
    // with 0 before anything is checked or opened.
    if (!options) return fail(error + " (see playhost --help)", 2);
    if (options->help) {
        std::cout << app::kUsage;
        return 0;
    }
    if (options->version) {
        std::cout << kVersion << std::endl;
        return 0;
    }
    // The SoundFont is checked before any file, clock or window is made, so a bad path fails
    // first.
    if (!options->soundFont.empty() && !platform::audio::isSoundFont(options->soundFont)) {
        return fail(options->soundFont + " is not a readable SoundFont (--soundfont)", 2);
    }
    // Scripted input is only handed to the headless backend, so a windowed run rejects it.
    if (!options->inputFile.empty() && !options->headless) return fail("--input needs --headless", 2);

    // With no input file this stays an empty ScriptedInput.
    platform::ScriptedInput input;
    if (!options->inputFile.empty()) {
        std::ifstream file(options->inputFile);
        if (!file) return fail("cannot read the input file " + options->inputFile, 2);
        std::stringstream text;
        text << file.rdbuf();
        std::optional<platform::ScriptedInput> parsed = platform::parseScriptedInput(text.str(), error);
        if (!parsed) return fail(options->inputFile + ": " + error, 2);
        input = std::move(*parsed);
    }

    std::unique_ptr<platform::audio::WavWriter> recording;
    if (!options->recordAudio.empty()) {
        recording = platform::audio::WavWriter::create(options->recordAudio, error);
        if (!recording) return fail(error + " (--record-audio)", 2);
    }

    std::unique_ptr<platform::Clock> clock;
    // The clock is chosen independently of the backend, so a windowed run can also use the virtual
    // clock.
    if (options->virtualClock) {
        clock = std::make_unique<platform::VirtualClock>();
    } else {
        clock = std::make_unique<platform::RealClock>();
    }

    std::unique_ptr<platform::Backend> backend;
    if (options->headless) {
        backend = std::make_unique<platform::HeadlessBackend>(std::move(clock), std::move(input), std::cerr);
    } else {
        backend = platform::SdlBackend::create(std::move(clock), error);
        // On failure create returns null and fills error, which the message quotes.
        if (!backend) return fail("cannot open a window (" + error + "); --headless runs without one", 1);
    }

    // The run works in the game folder; screenshot names are meant from where playhost was started.
    std::vector<app::Screenshot> screenshots = options->screenshots;
    for (app::Screenshot& shot : screenshots) shot.file = std::filesystem::absolute(shot.file).string();

    // ticks is 0 unless --ticks was given, which becomes no tick limit.
    const app::ProcessSetup setup{options->gameFolder, options->ticks, std::move(screenshots)};
    std::vector<std::string> soundFonts;
    if (!options->soundFont.empty()) soundFonts.push_back(options->soundFont);
    const app::Subsystems subsystems =
        app::runtimeSubsystems(*backend, openAudio(*options, *backend, std::move(recording)), soundFonts);
    // A negative result means the run could not be set up and error says why; any other value,
    // including 0 when another instance is already running, is the game's exit code and is passed
    // through.
    const int exitCode = app::runProcess(*backend, subsystems, setup, error);
    if (exitCode < 0) return fail(error, 1);
    return exitCode;
}
