#pragma once
/// Base of the UI controls that take touches: Button, Slider, Toggle.
///
/// The UI system (UiSystem) routes touches to the topmost raycast-target graphic and from there
/// to the nearest enabled Selectable on that object or its parents, then calls the pointer
/// hooks below. A Selectable that is not interactable (its own flag, or a canvas group above
/// with interactable off) still receives the press, which stops there, but does nothing.
///
/// Look: with ColorTint the target graphic (default: the Graphic on the same object) is tinted
/// normalColor, pressedColor while a finger that went down on it is held over it, or
/// disabledColor when not interactable; the change is immediate. SpriteSwap shows pressedSprite
/// / disabledSprite on a target Image instead. There is no hover look (touch first).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace mk {

class Graphic;

/// A touch as the UI sees it (screen pixels, bottom-left origin).
struct PointerEvent {
    int fingerId = 0;
    Vec2 position;
    Vec2 pressPosition;
};

class Selectable : public Component {
public:
    enum class Transition : uint8_t { None, ColorTint, SpriteSwap };
    struct ColorBlock {
        Color normalColor = Color::white();
        Color pressedColor{0.784f, 0.784f, 0.784f, 1.f};
        Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
        float colorMultiplier = 1.f;
    };

    std::string_view typeName() const override { return "Selectable"; }

    // --- fields (scene data) ---
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Sprite pressedSprite, disabledSprite;
    /// The graphic the transition acts on; empty: the Graphic on this object.
    Ref<Graphic> targetGraphic;

    /// interactable, and no canvas group above forbids it.
    bool isInteractable() const;
    /// A finger that went down on this control is held over it.
    bool isPressed() const { return pointerDown_ && pointerInside_; }
    Graphic* resolvedTargetGraphic() const;

    // --- called by the UI system (main thread, from its input step) ---
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    /// Press and release over the same control, while interactable.
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    void setPointerState(bool down, bool inside) {
        pointerDown_ = down;
        pointerInside_ = inside;
    }
    /// Brings the look (and, for sliders, the handle and fill) up to date; the UI system calls
    /// it before drawing the control.
    virtual void refresh();

    void onDisable() override;

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace mk
