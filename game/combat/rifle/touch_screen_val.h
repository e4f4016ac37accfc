#pragma once
/// A touch area of the screen that turns finger drags into look input (a plain object, not a
/// component). Its rectangle is in screen pixels measured from the top-left corner; the
/// results are pixels with y growing downward. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace mk {

class Texture;

class TouchScreenVal {
public:
    enum class Anchor { Top, Middle, Bottom, TopLeft, TopRight, MiddleLeft, MiddleRight, BottomLeft, BottomRight };

    Anchor anchor = Anchor::TopLeft;
    Rect rect{};                      ///< the area, pixels from the top-left corner
    bool pressed = false;             ///< a touch is inside the area
    Vec2 lastPosition{};              ///< the reference point of the drag (top-left origin)
    Vec2 knob{};                      ///< where the drawn knob is (top-left origin)
    std::shared_ptr<Texture> buttonImage;  ///< drawn at the knob when set

    TouchScreenVal() = default;
    TouchScreenVal(Anchor a, Rect r) : anchor(a), rect(r) {}

    /// The area as the screen sees it (the anchor places the rectangle's offsets).
    Rect screenRect() const;
    /// True when a point (top-left origin) lies inside the area.
    bool contains(Vec2 topLeftPoint) const;

    /// For every current touch inside the area: a touch that began sets the reference point;
    /// any other yields the movement from the reference point to the finger and, with fixdrag,
    /// moves the reference halfway toward the finger. Returns the last such movement, or zero.
    /// A finger first seen inside the area without having begun there (it slid in, or began
    /// while nobody asked) counts as beginning, so the view never jumps by a stale distance.
    Vec2 OnDragDirection(bool fixdrag);
    /// Eases the knob toward the area's centre (3 × frame time of the way) and draws the button
    /// image there in the GUI pass: half the area's width wide, 1.5 × while pressed.
    void Draw();

    /// Press, release and plain direction queries beside the drag (the game does not use them).
    bool OnTouchPress();
    bool OnTouchRelease();
    Vec2 OnTouchDirection();

private:
    struct Finger {
        int id;
        Vec2 reference;
    };
    std::vector<Finger> fingers_;  // fingers inside the area, with their reference points
    std::vector<Finger> seen_;     // this frame's list while it is built
};

}  // namespace mk
