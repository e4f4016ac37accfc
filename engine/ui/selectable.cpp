/*
 * Chooses how a control looks from its usable and pressed state. refresh() reads both afresh and
 * writes a tint or an override sprite to the target graphic, which uses them when it draws.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace mk {

bool Selectable::isInteractable() const {
    return interactable && groupStateOf(gameObject()).interactable;
}

Graphic* Selectable::resolvedTargetGraphic() const {
    // An explicitly set target wins over the Graphic on the same object; the result can still be
    // null.
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

void Selectable::refresh() {
    Graphic* g = resolvedTargetGraphic();
    if (!g) return;
    const bool usable = isInteractable();
    switch (transition) {
        case Transition::None:
            g->setStateTint(Color::white());
            break;
        case Transition::ColorTint: {
            // Disabled is tested first, so a control disabled while held shows the disabled look.
            const Color c = !usable ? colors.disabledColor : isPressed() ? colors.pressedColor : colors.normalColor;
            g->setStateTint(c * colors.colorMultiplier);
            break;
        }
        case Transition::SpriteSwap:
            // Clears a tint left from an earlier ColorTint. An empty sprite below likewise drops
            // the override and brings the image's own sprite back.
            g->setStateTint(Color::white());
            if (auto* img = dynamic_cast<Image*>(g))
                img->setOverrideSprite(!usable ? disabledSprite : isPressed() ? pressedSprite : Sprite{});
            break;
    }
}

void Selectable::onDisable() {
    // A control switched off mid-press must not come back looking pressed.
    pointerDown_ = pointerInside_ = false;
}

}  // namespace mk
