#pragma once
/// The Level of the mission being played (through the scene's level controller), or nullptr.
/// Main thread only.

#include "game/core/game_manager.h"
#include "game/core/mission_seams.h"
#include "game/mission/level.h"

namespace mk {

inline Level* levelInPlay() {
    const MissionControl* c = GameManager::CONTROLLER.get();
    return c ? dynamic_cast<Level*>(c->levelInPlay()) : nullptr;
}

}  // namespace mk
