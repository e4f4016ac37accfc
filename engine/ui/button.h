#pragma once
/// A push button: onClick fires when a touch goes down and comes up over the button (the same
/// button), while it is interactable. The pressed look is the Selectable's.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace mk {

class Button : public Selectable {
public:
    std::string_view typeName() const override { return "Button"; }

    UiEvent<> onClick;

    /// Fires onClick now if the button is live and interactable (code and tests; touches go
    /// through the UI system).
    void press();

    void onPointerClick(const PointerEvent&) override { press(); }
};

}  // namespace mk
