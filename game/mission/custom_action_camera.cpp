#include "game/mission/custom_action_camera.h"

#include "engine/core/engine.h"
#include "game/core/game_manager.h"

namespace mk {

void CustomActionCamera::update() {
    if (GameManager::status() != GAME_STATUS::GAME_PLAY) return;
    GameObject* group = gameObject().engine().findWithTag("EnemiesGroup");
    GameObject* enemies = group ? group->findChild("Enemies") : nullptr;
    if (!enemies) return;
    // Dead enemies still count while they wait to be removed.
    const int32_t count = enemies->childCount();
    TotalEnemies = count;
    RemainingEnemies = count;
    if (GameObject* cam = ActionCam.get()) cam->setActive(count <= 1);
}

}  // namespace mk
