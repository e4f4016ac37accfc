#pragma once
/// The mission being played, as the result and game over screens reach it through the seams of
/// game/core: its Level (through the scene's level controller) and its countdown. Either is
/// nullptr when the scene has none. Main thread only.

#include "game/core/game_manager.h"
#include "game/core/mission_seams.h"
#include "game/mission/level.h"
#include "game/mission/timer.h"

namespace mk {

inline Level* levelInPlay() {
    const MissionControl* c = GameManager::CONTROLLER.get();
    return c ? dynamic_cast<Level*>(c->levelInPlay()) : nullptr;
}

inline Timer* timerInPlay() { return dynamic_cast<Timer*>(GameManager::TIMER.get()); }

}  // namespace mk
