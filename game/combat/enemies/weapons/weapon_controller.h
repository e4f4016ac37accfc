#pragma once
/// Pulls an enemy's trigger: each physics step while the game is being played (GAME_PLAY) it
/// fires the launcher of the entry CurrentWeapon of WeaponLists. Soldiers switch it on and off
/// by enabling the component (the firing position, a trigger volume); pausing, a lost mission or
/// a won one stop it at once. An entry that is empty or carries no WeaponLauncher gives one log
/// line and is skipped.
/// Telegraphed fire: with a WindUp, each time the controller is switched on it holds its fire
/// for that many seconds of game time and shows its Warning object (a red glint at the muzzle)
/// meanwhile, so the player sees who is about to shoot. Main thread only.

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
    float WindUp = 0.f;                        ///< seconds between switching on and the first shot
    Ref<GameObject> Warning;                   ///< shown during the wind-up (optional)

    /// Fires the launcher of entry index (nothing for an index outside the list).
    void LaunchWeapon(int32_t index);
    /// Fires the current launcher.
    void LaunchWeapon() { LaunchWeapon(CurrentWeapon); }

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    void showWarning(bool on);
    bool reported_ = false;
    double readyAt_ = 0;  // game time of the first shot after switching on
};

}  // namespace mk
