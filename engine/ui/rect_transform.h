#pragma once
/// The rectangle of a UI element, as a component next to the object's Transform.
///
/// Layout (all in canvas units, see Canvas; origin at the BOTTOM-LEFT, x right, y up):
///  - the parent's rectangle P (the canvas itself for a top element);
///  - anchor corners: P.min + P.size * anchorMin and P.min + P.size * anchorMax;
///  - size = (anchor corners apart) + sizeDelta;
///  - the pivot point = the point between the anchor corners given by `pivot`, plus
///    anchoredPosition; the rectangle sits so that its own `pivot` point lies there.
/// So anchors 0..1 with sizeDelta 0 stretch over the parent, and equal anchors pin an element of
/// size sizeDelta to a point of the parent (a corner, an edge centre...).
///
/// anchoredPosition is the Transform's local position (x, y): moving the Transform locally (a
/// tween, a script) moves the element from its anchored place, and the anchors keep working
/// after a resize because the anchor point is recomputed from the parent every time. The
/// Transform's local scale (x, y) scales the element and its children about its pivot. Local
/// rotation is not applied to UI elements (drawn axis-aligned).
/// World positions of the Transform are NOT screen pixels; use screenPosition/setScreenPosition
/// to place an element at a screen point (e.g. at a touch).
///
/// Rectangles are computed on demand from the parent chain, so they always reflect the current
/// screen size and values. Objects without a RectTransform under a canvas take their parent's
/// rectangle. Main thread only.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace mk {

class Canvas;
class GameObject;

/// Maps an element's layout space to canvas units: canvas = offset + scale * p (per axis).
struct UiFrame {
    Rect layout;            ///< the element's rectangle in its layout space
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    Canvas* canvas = nullptr;  ///< the root canvas above (nullptr: not under a canvas)

    /// The element's rectangle in canvas units.
    Rect canvasRect() const {
        return {offset.x + scale.x * layout.x, offset.y + scale.y * layout.y,
                scale.x * layout.width, scale.y * layout.height};
    }
};

class RectTransform : public Component {
public:
    std::string_view typeName() const override { return "RectTransform"; }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    /// Fractions of the parent rectangle (0..1 expected; other values extrapolate).
    void setAnchorMin(Vec2 a) { anchorMin_ = a; }
    void setAnchorMax(Vec2 a) { anchorMax_ = a; }
    void setAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; }
    /// Fraction of the element's own rectangle that stays put (0.5, 0.5 = its centre).
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    /// Canvas units added to the size the anchors give.
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
    /// Offset of the pivot from the anchor point, canvas units (the Transform's local x, y).
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    /// Stretches over the parent: anchors 0..1, sizeDelta 0, anchoredPosition 0.
    void stretch();
    /// Pins to one point of the parent (anchors = point, pivot = point) with a size.
    void pin(Vec2 anchorAndPivot, Vec2 size, Vec2 position = {0, 0});

    /// The element's rectangle in canvas units (after local scales up the chain).
    Rect canvasRect() const;
    /// The element's rectangle in screen pixels (bottom-left origin, as Input).
    Rect screenRect() const;
    /// Size in canvas units before scaling (the layout size).
    Vec2 size() const;
    /// The pivot point in screen pixels; setting it moves anchoredPosition accordingly.
    Vec2 screenPosition() const;
    void setScreenPosition(Vec2 screenPixels);
    /// The root canvas above (or on) this object, or nullptr.
    Canvas* canvas() const;

    /// Layout of obj from its canvas down (O(depth)). Objects not under a canvas get a frame
    /// with canvas == nullptr and an empty rectangle.
    static UiFrame frameOf(const GameObject& obj);
    /// The frame of child inside a parent frame (what drawing does walking down the tree).
    static UiFrame childFrame(const UiFrame& parent, const GameObject& child);

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace mk
