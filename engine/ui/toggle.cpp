/*
 * Mirrors an on/off state into its mark's alpha, at once in setIsOn and again in refresh, which
 * also picks up setIsOnWithoutNotify.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace mk {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->setShownAlpha(isOn_ ? 1.f : 0.f);
    // Fired last, so listeners read the new state.
    onValueChanged.invoke(isOn_);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isActiveAndEnabled() && isInteractable()) setIsOn(!isOn_);
}

void Toggle::refresh() {
    Selectable::refresh();
    if (Graphic* g = graphic.get()) g->setShownAlpha(isOn_ ? 1.f : 0.f);
}

}  // namespace mk
