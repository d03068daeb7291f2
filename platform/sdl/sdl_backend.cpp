#include "platform/sdl/sdl_backend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <iostream>

#include "platform/sdl/sdl_keyboard.h"
#include "platform/shift_jis.h"

namespace platform {
namespace {

class SdlWindow final : public Window {
public:
    SdlWindow(const WindowDescription& description, SDL_Window* native, KeyState& keys)
        : Window(description.procedure),
          keyboard_(keys),
          native_(native),
          fullScreen_(description.fullScreen),
          requestedWidth_(description.width),
          requestedHeight_(description.height) {}
    ~SdlWindow() override { closeNative(); }

    SDL_Window* native() const { return native_; }

    void setTitle(std::string_view shiftJisTitle) override {
        if (native_) SDL_SetWindowTitle(native_, shiftJisToUtf8Lossy(shiftJisTitle).c_str());
    }

    void setMode(bool fullScreen, int32_t, int32_t, int32_t width, int32_t height) override {
        if (!native_) return;
        // The window manager places a window; the engine's own position only matters on the
        // original desktop, where the outer corner went to the screen origin.
        fullScreen_ = fullScreen;
        requestedWidth_ = width;
        requestedHeight_ = height;
        SDL_SetWindowFullscreen(native_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!fullScreen) SDL_SetWindowSize(native_, width, height);
    }

    // The client size the game sees. In full screen that is the size it asked for: its picture is
    // scaled to the desktop, and its coordinates stay those of the picture.
    uint32_t clientSize(int32_t width, int32_t height) const {
        return fullScreen_ ? makeLParam(requestedWidth_, requestedHeight_) : makeLParam(width, height);
    }

    void setVisible(bool visible) override {
        if (!native_) return;
        visible ? SDL_ShowWindow(native_) : SDL_HideWindow(native_);
    }

    bool isMinimised() override { return native_ && (SDL_GetWindowFlags(native_) & SDL_WINDOW_MINIMIZED); }
    bool isActive() override { return native_ && active_; }

    bool openRenderer() override {
        if (!native_) return false;
        closeRenderer();
        // Whatever SDL offers first (usually accelerated), else its software renderer.
        renderer_ = SDL_CreateRenderer(native_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(native_, -1, SDL_RENDERER_SOFTWARE);
        lost_ = false;
        vsync_ = false;
        return renderer_ != nullptr;
    }

    bool createPicture(int32_t width, int32_t height) override {
        if (!renderer_) return false;
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!picture_) return false;
        pictureWidth_ = width;
        pictureHeight_ = height;
        // The renderer scales the picture to the window keeping its aspect, with black borders, and
        // maps mouse positions back into picture coordinates; in window mode the scale is 1.
        SDL_RenderSetLogicalSize(renderer_, width, height);
        return true;
    }

    void closeRenderer() override {
        if (picture_) SDL_DestroyTexture(picture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        picture_ = nullptr;
        renderer_ = nullptr;
    }

    bool present(const Surface& backBuffer, bool waitForVerticalBlank) override {
        if (!picture_ || lost_) return false;
        if (waitForVerticalBlank != vsync_) {
            vsync_ = waitForVerticalBlank;
            SDL_RenderSetVSync(renderer_, vsync_ ? 1 : 0);
        }
        // Surface pixels are 0x00RRGGBB, SDL's RGB888.
        const SDL_Rect area{0, 0, std::min(backBuffer.width(), pictureWidth_),
                            std::min(backBuffer.height(), pictureHeight_)};
        SDL_UpdateTexture(picture_, &area, backBuffer.row(0), backBuffer.width() * static_cast<int>(sizeof(Pixel)));
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return true;
    }

    bool pictureLost() override { return picture_ && lost_; }

    bool restorePicture() override {
        // After a device reset the texture is gone; a new one of the same size replaces it.
        if (!createPicture(pictureWidth_, pictureHeight_)) return false;
        lost_ = false;
        return true;
    }

protected:
    void collectEvents() override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) translate(event);
    }

    void applyCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    void closeNative() override {
        closeRenderer();  // the renderer belongs to the native window and must go first
        if (native_) SDL_DestroyWindow(native_);
        native_ = nullptr;
    }

private:
    void translate(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                post({MessageType::Close});
                break;
            case SDL_WINDOWEVENT:
                translateWindowEvent(event.window);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                lost_ = true;
                break;
            case SDL_MOUSEMOTION:
                post({MessageType::MouseMove, 0, makeLParam(event.motion.x, event.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                translateButton(event.button);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                keyboard_.handle(event.key);
                break;
            default:
                break;
        }
    }

    void translateWindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_CLOSE:
                post({MessageType::Close});
                break;
            case SDL_WINDOWEVENT_MOVED:
                post({MessageType::Move, 0, makeLParam(event.data1, event.data2)});
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                post({MessageType::Size, 0, clientSize(event.data1, event.data2)});
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                post({MessageType::Paint});
                break;
            case SDL_WINDOWEVENT_LEAVE:
                post({MessageType::NcMouseMove});
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                active_ = true;
                post({MessageType::ActivateApp, 1});
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                active_ = false;
                post({MessageType::ActivateApp, 0});
                break;
            default:
                break;
        }
    }

    void translateButton(const SDL_MouseButtonEvent& event) {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        MessageType type;
        if (event.button == SDL_BUTTON_LEFT) {
            type = down ? MessageType::LButtonDown : MessageType::LButtonUp;
        } else if (event.button == SDL_BUTTON_RIGHT) {
            type = down ? MessageType::RButtonDown : MessageType::RButtonUp;
        } else {
            return;
        }
        post({type, 0, makeLParam(event.x, event.y)});
    }

    SdlKeyboard keyboard_;
    SDL_Window* native_;
    bool fullScreen_;
    int32_t requestedWidth_, requestedHeight_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    bool vsync_ = false;
    bool lost_ = false;
    // A window that has just been shown is the active one, as on the original desktop; a desktop
    // without a window manager may never send a focus event.
    bool active_ = true;
};

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(std::unique_ptr<Clock> clock, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(clock)));
}

SdlBackend::~SdlBackend() {
    pads_.reset();
    SDL_Quit();
}

PadAccess* SdlBackend::openPads() {
    if (pads_) return pads_.get();
    std::string error;
    pads_ = SdlPads::open(error);
    if (!pads_) std::cerr << "playhost: no game pads (" << error << ")" << std::endl;
    return pads_.get();
}

std::unique_ptr<Window> SdlBackend::createWindow(const WindowDescription& description) {
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (description.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* native = SDL_CreateWindow(shiftJisToUtf8Lossy(description.title).c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, description.width, description.height, flags);
    if (!native) return nullptr;
    auto window = std::make_unique<SdlWindow>(description, native, keys_);
    int width = 0, height = 0, x = 0, y = 0;
    SDL_GetWindowSize(native, &width, &height);
    SDL_GetWindowPosition(native, &x, &y);
    window->sendMessage({MessageType::Size, 0, window->clientSize(width, height)});
    window->sendMessage({MessageType::Move, 0, makeLParam(x, y)});
    return window;
}

void SdlBackend::showMessageBox(Window* owner, std::string_view caption, std::string_view text) {
    SDL_Window* parent = owner ? static_cast<SdlWindow*>(owner)->native() : nullptr;
    const std::string captionText(caption), bodyText(text);
    // A full-screen window would hide the box: it steps back to a window while the box is up.
    const bool fullScreen = parent && (SDL_GetWindowFlags(parent) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (fullScreen) SDL_SetWindowFullscreen(parent, 0);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, captionText.c_str(), bodyText.c_str(), parent) != 0) {
        // No desktop to show it on (for example SDL's offscreen driver): the player still learns why.
        std::cerr << "message box: " << captionText << ": " << bodyText << std::endl;
    }
    if (fullScreen) SDL_SetWindowFullscreen(parent, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace platform
