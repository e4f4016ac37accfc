#pragma once
/// The platform the game runs on: a window with a GL context (SdlPlatform) or nothing at all
/// (HeadlessPlatform). It is an EngineSystem that runs first in each frame: its beginFrame turns
/// the window's events into the Input state.
///
/// The Input instance belongs to the platform. Game code and the UI reach it with
/// `Input::current()` (the current engine's platform's input) or `Platform::of(engine).input()`.
/// If an engine has no platform when one is first asked for, a HeadlessPlatform is added, so
/// tests need no setup.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/platform/input.h"

namespace mk {

/// Runs before every other system in each hook.
inline constexpr int kPlatformOrder = -1000;

class Platform : public EngineSystem {
public:
    ~Platform() override = default;

    /// The engine's platform; adds a HeadlessPlatform when there is none.
    static Platform& of(Engine& engine);

    Input& input() { return input_; }
    const Input& input() const { return input_; }

    /// True when there is no window and no GL (tests, --headless, no display).
    virtual bool headless() const = 0;
    /// True when a GL 3.3 core context is current on the main thread.
    virtual bool hasGL() const { return false; }

    /// Hands an https:// or market:// address to the system's opener (no shell involved).
    /// Other schemes are refused and logged. Headless: logs the address instead. Returns true
    /// when the address was accepted.
    bool openURL(std::string_view url);
    /// The scheme check alone (https:// or market://, case-insensitive, no control characters).
    static bool urlAllowed(std::string_view url);
    /// The last address accepted by openURL (tests read it; empty when none).
    const std::string& lastOpenedURL() const { return lastURL_; }

    virtual void setFullscreen(bool on) { fullscreen_ = on; }
    /// Asks for a window of w x h pixels (values below 1 become 1). Headless: the screen size.
    virtual void setWindowSize(int w, int h) = 0;
    bool fullscreen() const { return fullscreen_; }
    /// Frames per second the loop aims at (the app's loop sleeps to keep it); 0 or less: as fast
    /// as vsync (or the machine) allows. Game code sets it as it would set a target frame rate.
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    /// Shows the finished frame (no-op headless).
    virtual void swapBuffers() {}
    /// Window title (no-op headless).
    virtual void setTitle(const std::string&) {}
    /// Shows an error to the player in a message box and waits until it is closed (no-op
    /// headless). For the one message before the game stops.
    virtual void showError(const std::string& title, const std::string& text) {}

    int order() const override { return kPlatformOrder; }
    void beginFrame(Engine&) override;

protected:
    /// Drains the window's events into input_ (called after input_.beginFrame()).
    virtual void pollEvents(Engine&) {}
    /// Really opens an address that passed the check.
    virtual void openAllowedURL(const std::string& url);

    Input input_;
    bool fullscreen_ = false;
    int targetFrameRate_ = 0;

private:
    std::string lastURL_;
};

/// No window and no GL. Input comes only from its writing API (the automation console, tests).
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(int width = 1280, int height = 720) { setScreenSize(width, height); }
    bool headless() const override { return true; }
    /// Screen size in pixels (values below 1 become 1).
    void setScreenSize(int w, int h);
    void setWindowSize(int w, int h) override { setScreenSize(w, h); }
};

}  // namespace mk
