#pragma once
/// A stand-in for the menus until the main menu, level selection and shop exist: its buttons
/// choose a mode and open the loading screen, which loads that mode's mission scene with the
/// GameManager's current mission and gun. Bound by the menu scene's data. Main thread only.

#include "engine/core/component.h"

namespace mk {

class MissionLauncher : public Component {
public:
    std::string_view typeName() const override { return "MissionLauncher"; }

    /// Sniper mode, then the loading screen.
    void OnSniperButton();
    /// Assault mode, then the loading screen.
    void OnAssaultButton();
};

}  // namespace mk
