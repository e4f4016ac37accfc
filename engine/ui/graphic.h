#pragma once
/// Base of the UI elements that draw: Image and Text.
///
/// `color` is the element's own colour (scene data, tweens through ColorTarget). At draw time it
/// is multiplied by the state tint a Selectable or Toggle sets (pressed look, toggle mark shown
/// or hidden) and by the alpha of the canvas groups above. `raycastTarget` graphics take
/// touches: a touch goes to the topmost raycast target under it (see UiSystem).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/tween_targets.h"
#include "engine/render/rect.h"

namespace mk {

class Renderer2D;
class RectTransform;

/// What a graphic needs to draw itself.
struct UiDrawContext {
    Renderer2D& out;
    float scaleFactor = 1.f;  ///< screen pixels per canvas unit
};

class Graphic : public Component, public ColorTarget {
public:
    std::string_view typeName() const override { return "Graphic"; }

    // --- fields (scene data) ---
    Color color = Color::white();
    /// Takes touches (blocks those below it).
    bool raycastTarget = true;

    /// The RectTransform on the same object (nullptr if none).
    RectTransform* rectTransform() const;

    /// Multiplier set by selectables and toggles (pressed look, mark shown); not scene data.
    Color stateTint() const { return stateTint_; }
    void setStateTint(Color c) { stateTint_ = c; }
    /// Alpha multiplier a Toggle sets on its mark (1 shown, 0 hidden); not scene data. A hidden
    /// graphic still takes touches, as its toggle should.
    float shownAlpha() const { return shownAlpha_; }
    void setShownAlpha(float a) { shownAlpha_ = a; }

    Color tweenColor() const override { return color; }
    void setTweenColor(Color c) override { color = c; }

    /// Adds this graphic's draws. screenRect is in screen pixels; tint is the final colour
    /// multiplier (state tint × canvas group alpha) to apply on top of `color`.
    virtual void draw(UiDrawContext& ctx, const Rect& screenRect, Color tint) = 0;

private:
    Color stateTint_ = Color::white();
    float shownAlpha_ = 1.f;
};

}  // namespace mk
