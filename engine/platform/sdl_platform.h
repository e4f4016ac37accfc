#pragma once
/// The desktop platform: an SDL2 window with an OpenGL 3.3 core context.
///
/// Window: resizable, F11 toggles fullscreen (desktop resolution; on an X server without a window
/// manager a borderless window over the display), vsync on by default, and an
/// optional frame-rate cap the app's loop applies (targetFrameRate). Events become Input each
/// frame: the left mouse button is also touch 0; SDL touch fingers are touches with their own
/// ids (offset by 1 so they never clash with the mouse); a window resize updates the screen
/// size; losing focus releases every key and button. Closing the window asks the engine to quit.

#include <memory>
#include <functional>
#include <string>

#include "engine/platform/platform.h"

struct SDL_Window;

namespace mk {

struct WindowOptions {
    std::string title = "Marksman";
    int width = 1280, height = 720;  ///< pixels
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  ///< no visible window (offscreen tests still get a GL context)
    /// Called once the display is reached, before the window and its context are made (a
    /// software GL driver takes most of a tenth of a second for them): the app's start-up trace
    /// marks the moment. Not called when there is no display.
    std::function<void()> onDisplay;
};

class SdlPlatform : public Platform {
public:
    /// Opens the window and the GL context. On failure returns nullptr and sets error to one
    /// clear line ("no display", "OpenGL 3.3 is not available: ..."); never throws.
    static std::unique_ptr<SdlPlatform> create(const WindowOptions& options, std::string& error);
    ~SdlPlatform() override;
    /// The line for a display that cannot be opened: names DISPLAY and WAYLAND_DISPLAY as set
    /// ("cannot open the display \":1\" (DISPLAY)"), with SDL's reason when there is one.
    static std::string noDisplayMessage(const char* sdlError);

    bool headless() const override { return false; }
    bool hasGL() const override { return context_ != nullptr; }
    void setFullscreen(bool on) override;
    void setWindowSize(int w, int h) override;
    void swapBuffers() override;
    void setTitle(const std::string& title) override;
    void showError(const std::string& title, const std::string& text) override;
    /// Turns vsync on or off (may be refused by the driver; returns the state in force).
    bool setVsync(bool on);
    bool vsync() const { return vsync_; }
    /// The GL version string of the context.
    const std::string& glVersion() const { return glVersion_; }

protected:
    void pollEvents(Engine& engine) override;
    void openAllowedURL(const std::string& url) override;

private:
    SdlPlatform() = default;
    void refreshSize();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = true;
    // Fullscreen without a window manager: a borderless window over the display, and the
    // window it replaced.
    bool coveringWindow_ = false;
    struct { int x = 0, y = 0, w = 0, h = 0; } windowed_;
    std::string glVersion_;
};

}  // namespace mk
