#pragma once
/// Input state for one frame: touches, the pointer, keys. Filled by the platform at the start of
/// each frame (SDL events, or the automation console on the headless platform); read by
/// everything else. Main thread only.
///
/// Positions are in pixels with the origin at the BOTTOM-LEFT corner of the screen, x to the
/// right and y up (as touch positions on the phone platforms are reported). Code that needs a
/// position measured from the top-left corner converts with `fromTopLeft`.
/// On the desktop the left mouse button acts as touch id 0.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace mk {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       ///< pixels, bottom-left origin
    Vec2 deltaPosition;  ///< movement since the last frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    /// The input of the current engine's platform (a headless platform is added to the engine
    /// if it has none). Game code and the UI read input through this.
    static Input& current();

    // --- reading (game code) ---
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_[static_cast<size_t>(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }

    Vec2 mousePosition() const { return mouse_; }
    /// Button 0 left, 1 right, 2 middle.
    bool mouseButton(int b) const { return b >= 0 && b < 3 && buttons_[b]; }
    bool mouseButtonDown(int b) const { return b >= 0 && b < 3 && buttonsDown_[b]; }
    bool mouseButtonUp(int b) const { return b >= 0 && b < 3 && buttonsUp_[b]; }
    /// True in the frame in which any pointer (mouse button or touch) went down.
    bool pointerWentDown() const { return pointerDown_; }
    /// Wheel steps this frame (positive away from the user).
    float scrollDelta() const { return scroll_; }

    /// Keys by lower-case name: "space", "r", "escape", "left shift", "f11", "return"...
    bool key(std::string_view name) const { return held_.count(std::string(name)) > 0; }
    bool keyDown(std::string_view name) const { return down_.count(std::string(name)) > 0; }
    bool keyUp(std::string_view name) const { return up_.count(std::string(name)) > 0; }
    /// The keys that went down this frame, sorted by name (binding a key to an action).
    std::vector<std::string> keysDown() const {
        std::vector<std::string> out(down_.begin(), down_.end());
        std::sort(out.begin(), out.end());
        return out;
    }
    /// The "Jump" button: space on the desktop.
    bool jumpDown() const { return keyDown("space"); }

    /// False while the window has lost the keyboard focus or the app is in the background
    /// (a phone's home button, another window in front).
    bool hasFocus() const { return focused_; }

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    /// Converts between bottom-left and top-left origins (the same formula both ways).
    Vec2 fromTopLeft(Vec2 p) const { return {p.x, static_cast<float>(height_) - p.y}; }

    // --- writing (the platform, the console) ---
    /// Starts a new frame: touches that ended go away, the rest become stationary, the
    /// went-down/up flags clear.
    void beginFrame();
    void setScreenSize(int w, int h) { width_ = w; height_ = h; }
    void touchBegan(int id, Vec2 pos);
    void touchMoved(int id, Vec2 pos);
    void touchEnded(int id, Vec2 pos, bool canceled = false);
    void mouseMoved(Vec2 pos);
    void mouseButtonChanged(int b, bool pressed);
    void scrolled(float steps) { scroll_ += steps; }
    void keyChanged(std::string_view name, bool pressed);
    /// Releases everything (window lost focus).
    void releaseAll();
    /// The window lost (false) or got back (true) the focus; losing it releases everything.
    void setFocus(bool focused);

private:
    Touch* find(int id);
    std::vector<Touch> touches_;
    Vec2 mouse_;
    bool buttons_[3] = {}, buttonsDown_[3] = {}, buttonsUp_[3] = {};
    bool pointerDown_ = false;
    float scroll_ = 0;
    std::unordered_set<std::string> held_, down_, up_;
    int width_ = 1280, height_ = 720;
    bool focused_ = true;
};

}  // namespace mk
