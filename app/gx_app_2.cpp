/*
 * Runs the engine's lifetime on top of the window shell. startUp makes the devices through the
 * factories, shows a loading screen and starts the input sampling thread; mainLoop starts the game
 * and alternates logic ticks with drawn frames; shutDown waits for that thread and releases the
 * devices. Time is kept in a bank of milliseconds: each frame deposits the active time it took,
 * and runLogicTicks spends it in 50 ms ticks, so a slow frame is followed by several ticks.
 * inputLock is handed to the sampling loop too, and the game thread holds it whenever it resets or
 * reads the input state.
 */
#include "app/gx_app_2.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <iostream>
#include <system_error>

#include "model/folder_prefixes.h"
#include "platform/game_files.h"
#include "render3d/math/matrices.h"

namespace app {

using platform::Message;
using platform::MessageType;

namespace {

constexpr char kBanner[] = "DADI-ZAZADUV 1.00 07/06/12 Update";
constexpr char kPadPlugin[] = "input.so";
constexpr uint32_t kWhite = 0x00FFFFFF;

std::string currentFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

}  // namespace

GX_APP_2::GX_APP_2(platform::Backend& backend, Subsystems subsystems)
    : GX_APP(backend), subsystems_(std::move(subsystems)) {}

void GX_APP_2::initMembers() {
    banner.fill(0);
    std::strncpy(banner.data(), kBanner, banner.size() - 1);
    display.reset();
    sound.reset();
    music.reset();
    padLibrary.unload();
    padReader = nullptr;
    diagnosticsFlag = 0;
    mouseX = mouseY = 0;
    leftButton = rightButton = 0;
    cursorShown = 0;
    input.reset();
    // Floating-point exceptions are masked by default on this platform: arithmetic on bad values
    // yields infinities and NaNs instead of faults, as the engine expects.
}

void GX_APP_2::startUp() {
    // The working folder is the game folder by now, because runProcess enters it before calling
    // run.
    baseFolder = currentFolder() + "/";

    display = subsystems_.makeDisplay();
    display->prepare(colourDepth);
    display->setWindow(window.get(), fullScreen != 1, clientWidth, clientHeight);
    display->setAlphaFlag(true);
    if (display->hasDevice3D()) display->applyAlphaState();

    applyWindowMode(false);
    window->showCursor(cursorShown != 0);

    // After this failure run still goes on to mainLoop, which returns at once because running is
    // clear, and then to shutDown.
    if (!display->createDisplay() || !display->okFlag()) {
        if (!display->windowed()) display->flipToGdi();
        backend.showMessageBox(window.get(), "エラー", "DirectDrawの初期化に失敗しました。");
        running = 0;
        return;
    }

    // The loading screen.
    display->beginFrame();
    display->setFont(20, 0, 400);
    display->putText(-1, {0, 0, 640, 480}, "-Now Loading-", kWhite);
    display->setFont(14, 0, 400);
    const auto bannerLength = static_cast<int32_t>(std::strlen(banner.data()));
    // Right-aligns the banner at 7 pixels per character: a 20-character banner starts at x = 640 -
    // 140 = 500.
    display->putText(-1, {640 - 7 * bannerLength, 460, 640, 480}, banner.data(), kWhite);
    display->present(true);
    // ticksRun is still 0 here, which is how a tick-0 screenshot captures the loading screen.
    screenshots.afterPresent(*display, ticksRun);

    display->setProjection(render3d::kFieldOfView, render3d::kAspect, render3d::kNearPlane, render3d::kFarPlane);

    sound = subsystems_.makeSound();
    sound->initialise();
    sound->setWaveFolder((baseFolder + "wave\\").substr(0, 256));

    music = subsystems_.makeMusic();
    std::string musicError;
    if (!music->initialise(*sound, baseFolder + "midi", musicError))
        display->showError(musicError, "DirectMusic Error!");

    // The plug-in is looked at only when the settings enable the pad; otherwise padReader stays
    // null.
    if (usePad != 0 && padLibrary.load(kPadPlugin)) {
        // Native code from the game folder: the player should know it runs.
        std::cerr << "playhost: pad plug-in " << platform::resolveGamePath(kPadPlugin) << " loaded" << std::endl;
        padReader = reinterpret_cast<engine::PadReader>(padLibrary.symbol("GetInput"));
    }

    input = subsystems_.makeInput(padReader, usePad != 0);
    try {
        samplingThread = backend.clock().startThread([this] {
            input->samplingLoop(inputLock, [this] { return running != 0; });
            samplingDone_ = true;
        });
        // On the virtual clock the thread takes its first sample now, before anything else moves.
        backend.clock().sleepMs(0);
    } catch (const std::system_error&) {
        display->showError("スレッドが生成できませんでした。", "初期化失敗");
        running = 0;
    }
    // The thread may already be sampling, so the assignments are read under the same lock.
    std::lock_guard lock(inputLock);
    input->readAssignments();
}

bool GX_APP_2::mainLoop() {
    if (!running) return false;

    // The folder prefixes of model loading start empty (the texture table's is the display's).
    model::clearFolderPrefixes();
    display->setTextureFolder("");
    fillTexture = display->findOrLoadTexture("system\\texure\\fill.bmp");
    display->setRampTexture(fillTexture);

    vsyncFlag = 1;
    game->configure();

    // The bank starts at 20 ms, so the first frame runs no tick; that frame adds at least 30 ms
    // (logic plus padded drawing), reaching 50, and the second frame runs the first tick.
    timeBank = 20;
    tickTime = now();
    {
        std::lock_guard lock(inputLock);
        input->resetRing();
        // Read again after resetRing, which may have waited for the lock, so the first tick is
        // timed from the reset.
        tickTime = now();
    }
    input->setPaused(false);
    game->gameStart();

    while (running) {
        if (window->isMinimised() || !window->isActive()) {
            pumpMessage();  // inactive time is not caught up: neither the bank nor the tick time moves
        } else {
            frameStep();
        }
    }

    input->setPaused(true);
    if (music->playing()) music->stop();
    game->gameEnd();
    return true;
}

void GX_APP_2::frameStep() {
    logicDuration = now();  // the frame's start, until the logic has run
    runLogicTicks();
    logicDuration = now() - logicDuration;
    // A tick may end the game; then nothing is drawn and the bank stays as it is.
    if (!running) return;

    // When beginFrame fails, drawing and its 30 ms pacing wait are skipped, and only the logic
    // time goes into the bank.
    if (display->beginFrame()) drawFrame();
    timeBank += logicDuration;

    if (tickLimit != 0 && ticksRun >= tickLimit) running = 0;
}

void GX_APP_2::runLogicTicks() {
    std::lock_guard lock(inputLock);
    input->beginTicks();
    // The limit also caps catch-up: with tickLimit 3, ticksRun 1 and 150 ms banked, only two ticks
    // run and 50 ms stays in the bank.
    while (timeBank >= kTickMs && (tickLimit == 0 || ticksRun < tickLimit)) {
        input->takeTickState();
        game->logicTick();
        ++ticksRun;
        input->advanceReadPosition(tickTime);
        timeBank -= kTickMs;
        // Within one batch each tick gets an evenly spaced time, 50 ms apart; after the batch
        // tickTime is set back to the clock.
        tickTime += kTickMs;
        music->tick();
    }
    input->endTicks();
    tickTime = now();
}

void GX_APP_2::drawFrame() {
    drawStart = now();
    if (display->hasDepthBuffer()) display->clearDepth();
    display->beginScene();
    // A camera whose position is its target has no view: the previous matrix stays.
    render3d::buildLookAtMatrix(viewMatrix, cameraPosition, cameraTarget, {0.0f, 1.0f, 0.0f});
    display->setView(viewMatrix);
    game->drawScene();
    display->endScene();
    game->drawOverlay();
    display->present(vsyncFlag != 0);
    screenshots.afterPresent(*display, ticksRun);
    pumpMessage();
    while (now() - drawStart + logicDuration < kMinimumFrameMs) pumpMessage();
    // Drawing time, including that wait, goes into the bank; frameStep adds the logic time after
    // this returns.
    timeBank += now() - drawStart;
}

void GX_APP_2::shutDown() {
    window->setVisible(false);
    pumpMessage();

    platform::removeGameFile(baseFolder + "wave\\temp.wav");
    platform::removeGameFile(baseFolder + "midi\\temp.mid");

    if (samplingThread.joinable()) {
        // The thread ends by itself once the running flag is clear; time must pass for it to notice.
        while (!samplingDone_) backend.clock().sleepMs(1);
        samplingThread.join();
    }

    display.reset();
    sound.reset();
    music.reset();
    padLibrary.unload();
    padReader = nullptr;
}

bool GX_APP_2::onMessage(const Message& message) {
    switch (message.type) {
        case MessageType::Destroy:
            running = 0;
            window->postQuitMessage(0);
            return true;
        case MessageType::Paint:
            // Paint can arrive before startUp has made the display, hence the null check.
            if (display && display->windowed()) display->present(true);
            return true;
        case MessageType::ActivateApp:
            return true;
        case MessageType::NcMouseMove:
            // The cursor is shown over the window frame and hidden again over the client area by
            // MouseMove.
            if (!cursorShown) {
                window->showCursor(true);
                cursorShown = 1;
            }
            return true;
        case MessageType::MouseMove:
            mouseX = platform::lParamX(message.lParam);
            mouseY = platform::lParamY(message.lParam);
            if (cursorShown) {
                window->showCursor(false);
                cursorShown = 0;
            }
            return true;
        case MessageType::LButtonDown:
        case MessageType::RButtonDown:
        case MessageType::LButtonUp:
        case MessageType::RButtonUp: {
            mouseX = platform::lParamX(message.lParam);
            mouseY = platform::lParamY(message.lParam);
            const uint8_t down = message.type == MessageType::LButtonDown || message.type == MessageType::RButtonDown;
            const bool left = message.type == MessageType::LButtonDown || message.type == MessageType::LButtonUp;
            (left ? leftButton : rightButton) = down;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace app
