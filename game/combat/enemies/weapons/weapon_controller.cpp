#include "game/combat/enemies/weapons/weapon_controller.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/combat/enemies/weapons/fire_helpers.h"
#include "game/combat/enemies/weapons/weapon_launcher.h"
#include "game/core/game_manager.h"

namespace mk {

void WeaponController::LaunchWeapon(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(WeaponLists.size())) return;
    GameObject* entry = WeaponLists[static_cast<size_t>(index)].get();
    WeaponLauncher* launcher = entry ? entry->getComponent<WeaponLauncher>() : nullptr;
    if (!launcher) {
        if (!reported_)
            fire::reportOnce(reported_, *this,
                             "WeaponLists[" + std::to_string(index) + "] has no WeaponLauncher; nothing fires");
        return;
    }
    launcher->Shoot();
}

void WeaponController::fixedUpdate() {
    if (GameManager::status() != GAME_STATUS::GAME_PLAY) return;
    LaunchWeapon(CurrentWeapon);
}

}  // namespace mk
