/*
 * Finds the current scene's level and HUD through GameManager's weak references, giving nullptr
 * when a link on the way is absent.
 */
#include "game/core/mission_seams.h"

#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"

namespace mk {

EnemyTally* EnemyTally::inPlay() {
    MissionControl* c = GameManager::CONTROLLER.get();
    return c ? c->levelInPlay() : nullptr;
}

MissionHud* MissionHud::current() {
    UIManager* ui = GameManager::UI.get();
    return ui ? ui->GetUI<MissionHud>(SCREEN_NAME::GAME_PLAY) : nullptr;
}

}  // namespace mk
