/*
 * Turns the enabled state of a component into trigger pulls. onEnable() sets the time at which
 * firing may begin, and fixedUpdate() then calls the current launcher on each step; the launcher
 * itself limits the rate of fire.
 */
#include "game/combat/enemies/weapons/weapon_controller.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/combat/enemies/weapons/fire_helpers.h"
#include "game/combat/enemies/weapons/weapon_launcher.h"
#include "game/core/game_manager.h"

namespace mk {

void WeaponController::LaunchWeapon(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(WeaponLists.size())) return;
    GameObject* entry = WeaponLists[static_cast<size_t>(index)].get();
    WeaponLauncher* launcher = entry ? entry->getComponent<WeaponLauncher>() : nullptr;
    // One flag serves the whole list, so after the first faulty entry further ones are skipped
    // silently.
    if (!launcher) {
        if (!reported_)
            fire::reportOnce(reported_, *this,
                             "WeaponLists[" + std::to_string(index) + "] has no WeaponLauncher; nothing fires");
        return;
    }
    launcher->Shoot();
}

void WeaponController::showWarning(bool on) {
    if (GameObject* w = Warning.get(); w && w->activeSelf() != on) w->setActive(on);
}

void WeaponController::onEnable() {
    // Switched on at 12 s with WindUp 0.75, it first pulls the trigger at 12.75 s; switching it
    // off and on starts the wait afresh.
    readyAt_ = gameObject().engine().time().time + WindUp;
    showWarning(WindUp > 0);
}

// Needed when it is switched off during the wind-up, before fixedUpdate() has hidden the warning.
void WeaponController::onDisable() { showWarning(false); }

void WeaponController::fixedUpdate() {
    if (GameManager::status() != GAME_STATUS::GAME_PLAY) return;
    if (gameObject().engine().time().time < readyAt_) return;  // winding up, the glint showing
    showWarning(false);
    LaunchWeapon(CurrentWeapon);
}

}  // namespace mk
