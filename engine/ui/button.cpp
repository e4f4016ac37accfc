/*
 * Fires onClick for touches and for code through one guarded path.
 */
#include "engine/ui/button.h"

namespace mk {

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

}  // namespace mk
