#include "game/mission/level.h"

#include "engine/core/game_object.h"
#include "game/core/game_manager.h"
#include "game/mission/game_controller.h"

namespace mk {

void Level::awake() {
    GameObject* spawn = gameObject().findChild("PlayerSpawningPoint");
    playerSpawningPoint = spawn ? Ref<Transform>(&spawn->transform()) : Ref<Transform>();
    GameObject* enemies = gameObject().findChild("Enemies");
    const int32_t count = enemies ? enemies->childCount() : 0;
    TotalEnemies = count;
    setRemainingEnemies(count);
}

void Level::setRemainingEnemies(int32_t v) {
    remaining_ = v;
    if (v > 0) return;
    // Every write of 0 or less starts another win routine; the routines themselves make sure
    // only the first to finish its wait ends the mission.
    if (GameController* c = GameController::current()) startRoutine(c->CompleteLevel());
}

}  // namespace mk
