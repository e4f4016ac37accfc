#pragma once
/// Pulls an enemy's trigger: each physics step while the game is being played (GAME_PLAY) it
/// fires the launcher of the entry CurrentWeapon of WeaponLists. Soldiers switch it on and off
/// by enabling the component (the firing position, a trigger volume); pausing, a lost mission or
/// a won one stop it at once. An entry that is empty or carries no WeaponLauncher gives one log
/// line and is skipped. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class WeaponLauncher;

class WeaponController : public Component {
public:
    std::string_view typeName() const override { return "WeaponController"; }

    std::vector<Ref<GameObject>> WeaponLists;  ///< objects that each carry a launcher
    int32_t CurrentWeapon = 0;                 ///< the entry that fires

    /// Fires the launcher of entry index (nothing for an index outside the list).
    void LaunchWeapon(int32_t index);
    /// Fires the current launcher.
    void LaunchWeapon() { LaunchWeapon(CurrentWeapon); }

    void fixedUpdate() override;

private:
    bool reported_ = false;
};

}  // namespace mk
