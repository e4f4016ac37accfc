/*
 * Opens an SDL window with a GL context and feeds its events into the shared Input state. create
 * builds things in a fixed order (video subsystem, attributes, window, context, version check),
 * and the destructor undoes whatever part was reached. After that, pollEvents drains SDL's queue
 * each frame, converting positions to bottom-left pixels with the size that refreshSize last
 * stored. Whatever changes the window's size therefore has to end in refreshSize, or pointer
 * positions and the picture would disagree.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/platform/gl_attributes.h"
#include "engine/platform/window_manager.h"

namespace mk {

namespace {

// Copies SDL's name before changing it, because the returned text belongs to SDL. A key without a
// name gives an empty string.
std::string lowerKeyName(SDL_Keycode key) {
    std::string n = SDL_GetKeyName(key);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

// Maps to Input's numbering. Other buttons give -1, which Input::mouseButtonChanged ignores.
int mouseButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

// An empty variable counts as unset. With DISPLAY ":1" and WAYLAND_DISPLAY "wayland-0" the line
// reads: cannot open the display ":1" (DISPLAY) or "wayland-0" (WAYLAND_DISPLAY), followed by
// SDL's reason if there is one.
std::string SdlPlatform::noDisplayMessage(const char* sdlError) {
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string named;
    if (x && *x) named = std::string("\"") + x + "\" (DISPLAY)";
    if (wayland && *wayland) named += (named.empty() ? "" : " or ") + std::string("\"") + wayland + "\" (WAYLAND_DISPLAY)";
    std::string m = named.empty() ? "no display could be opened" : "cannot open the display " + named;
    if (sdlError && *sdlError) m += std::string(": ") + sdlError;
    return m;
}

std::unique_ptr<SdlPlatform> SdlPlatform::create(const WindowOptions& o, std::string& error) {
#if defined(__linux__)
    // Probing for a display that is not there makes the libraries print their own complaints;
    // one line of ours says it better.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = noDisplayMessage(SDL_GetError());
        return nullptr;
    }
    // When the named display cannot be reached SDL falls back to its offscreen or dummy driver:
    // that is no window for a player, so it counts as no display unless SDL_VIDEODRIVER asked
    // for it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // The second comparison ignores case, so an explicit request for one of these drivers is
    // honoured however it is spelled.
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        // No platform object exists yet whose destructor would balance the init, so it is done by
        // hand here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = noDisplayMessage(nullptr);
        return nullptr;
    }
    if (o.onDisplay) o.onDisplay();
    // From here on the object answers for the video subsystem: each early return below destroys
    // it, and its destructor frees the window and context if they were made, then quits the
    // subsystem.
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    setGameGLAttributes();
    Uint32 flags = kGameWindowFlags;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    p->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width, o.height, flags);
    if (!p->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    p->context_ = SDL_GL_CreateContext(p->window_);
    if (!p->context_) {
        error = std::string("OpenGL 3.3 core is not available: ") + SDL_GetError();
        return nullptr;
    }
    using GetString = const unsigned char* (*)(unsigned);
    // Fetched through SDL, so this needs no GL loader. It has to follow SDL_GL_CreateContext,
    // which also makes the new context current.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlVersion = 0x1F02;
    const unsigned char* v = getString ? getString(kGlVersion) : nullptr;
    p->glVersion_ = v ? reinterpret_cast<const char*>(v) : "";
    int major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    // Folds the version into one number: 3.2 gives 32 and is refused, 3.3 gives 33 and 4.1 gives
    // 41, which both pass.
    if (major * 10 + minor < 33) {
        error = "OpenGL 3.3 core is not available (got " + p->glVersion_ + ")";
        return nullptr;
    }
    p->setVsync(o.vsync);
    // Done before the fullscreen switch, which returns without refreshing the size when it fails;
    // Input would then keep its default size.
    p->refreshSize();
    if (o.fullscreen) p->setFullscreen(true);
    Log::info("window " + std::to_string(p->input_.screenWidth()) + "x" +
              std::to_string(p->input_.screenHeight()) + ", GL " + p->glVersion_);
    return p;
}

// The context goes before the window it was made for, and the subsystem last. Either pointer may
// be null after a failed create.
SdlPlatform::~SdlPlatform() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The result is the state in force, not the one asked for: when both intervals are refused it is
// false, and a refused switch to interval 0 is reported as vsync still on.
bool SdlPlatform::setVsync(bool on) {
    // Adaptive vsync first, then plain, as drivers allow.
    if (on) vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else vsync_ = SDL_GL_SetSwapInterval(0) != 0;
    return vsync_;
}

// Takes one of three routes: cover the display by hand, undo such a cover, or ask SDL. A failed
// route returns before fullscreen_ changes, so the flag keeps describing the window as it is.
void SdlPlatform::setFullscreen(bool on) {
    // Skipping a repeated request also protects windowed_: covering twice would save the
    // display-sized window as the one to restore.
    if (!window_ || on == fullscreen_) return;
    if (on && !windowManagerRuns(window_)) {
        // Nobody would honour the desktop-fullscreen request: cover the display with a
        // borderless window instead, and remember the window to give back.
        SDL_Rect screen;
        // SDL gives a negative index when it cannot tell the display; the first display is used
        // then.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) {
            Log::warn(std::string("fullscreen toggle failed: ") + SDL_GetError());
            return;
        }
        // Saved before the border, position and size change, since these are the values that
        // leaving fullscreen puts back.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        coveringWindow_ = true;
    } else if (!on && coveringWindow_) {
        // Chosen by the flag, not by asking for a window manager again, so a cover made by hand is
        // undone by hand even if a manager has started since.
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        coveringWindow_ = false;
    } else if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warn(std::string("fullscreen toggle failed: ") + SDL_GetError());
        return;
    }
    // All three successful routes meet here, so the new drawable size reaches Input whichever was
    // taken.
    fullscreen_ = on;
    refreshSize();
}

void SdlPlatform::setWindowSize(int w, int h) {
    if (!window_) return;
    // This sets the window's size in SDL's window units. On a high-DPI display the drawable can be
    // larger, which is why the size is read back instead of storing w and h.
    SDL_SetWindowSize(window_, std::max(1, w), std::max(1, h));
    refreshSize();
}

void SdlPlatform::swapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void SdlPlatform::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlPlatform::showError(const std::string& title, const std::string& text) {
    // SDL accepts a null parent window, so this also works without a window.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_) != 0)
        Log::warn(std::string("could not show the message box: ") + SDL_GetError());
}

// Stores the drawable size in pixels, not the window size. Sizes below 1 become 1, so later
// divisions by the screen size never meet zero.
void SdlPlatform::refreshSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    input_.setScreenSize(w > 0 ? w : 1, h > 0 ? h : 1);
}

void SdlPlatform::openAllowedURL(const std::string& url) {
    // SDL_OpenURL hands the address to the desktop's opener directly, without a shell.
    if (SDL_OpenURL(url.c_str()) != 0) Log::warn("could not open " + url + ": " + SDL_GetError());
    else Log::info("opened " + url);
}

// Runs after Input::beginFrame and empties the whole queue, so several events of one kind can land
// in the same frame; Input adds up their movement and wheel steps.
void SdlPlatform::pollEvents(Engine& engine) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Pixels per window unit. A 1280x720 window with a 2560x1440 drawable gives 2 on both axes, so
    // the mouse at (100, 50) becomes (200, 100) from the top left and (200, 1340) from the bottom
    // left.
    const float sx = static_cast<float>(input_.screenWidth()) / static_cast<float>(ww > 0 ? ww : 1);
    const float sy = static_cast<float>(input_.screenHeight()) / static_cast<float>(wh > 0 ? wh : 1);
    // Window coordinates (top-left, points) to input pixels (bottom-left).
    auto toPixels = [&](float x, float y) { return input_.fromTopLeft({x * sx, y * sy}); };
    // SDL reports fingers as fractions of the window, so they scale by the screen size directly:
    // (0.25, 0.25) at 1280x720 becomes (320, 540).
    auto fingerPixels = [&](float nx, float ny) {
        return input_.fromTopLeft({nx * static_cast<float>(input_.screenWidth()),
                                   ny * static_cast<float>(input_.screenHeight())});
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: engine.quit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refreshSize();
                // Minimizing may bring both events. Input::setFocus releases only on the change
                // from focused to unfocused, so the second does nothing more.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    input_.setFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_.setFocus(true);
                break;
            // A phone's app going to the background and coming back.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: input_.setFocus(false); break;
            case SDL_APP_DIDENTERFOREGROUND: input_.setFocus(true); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                // Without the repeat test, holding F11 would flip the mode over and over.
                if (down && !e.key.repeat && e.key.keysym.sym == SDLK_F11) setFullscreen(!fullscreen_);
                // Repeats may pass through here: Input::keyChanged drops a press of a key already
                // held.
                input_.keyChanged(lowerKeyName(e.key.keysym.sym), down);
                break;
            }
            case SDL_MOUSEMOTION:
                // Touches also arrive as synthetic mouse events; they are handled as touches.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input_.mouseMoved(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID) {
                    // The position goes first, because a left press or release takes touch 0's
                    // position from the stored mouse position.
                    input_.mouseMoved(toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                    input_.mouseButtonChanged(mouseButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_MOUSEWHEEL: input_.scrolled(static_cast<float>(e.wheel.y)); break;
            // Finger ids are offset by one: id 0 is the mouse.
            case SDL_FINGERDOWN:
                input_.touchBegan(static_cast<int>(e.tfinger.fingerId) + 1, fingerPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                input_.touchMoved(static_cast<int>(e.tfinger.fingerId) + 1, fingerPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                input_.touchEnded(static_cast<int>(e.tfinger.fingerId) + 1, fingerPixels(e.tfinger.x, e.tfinger.y));
                break;
            default: break;
        }
    }
}

}  // namespace mk
