/*
 * Both buttons share one helper, which stores the mode on the GameManager before the loading
 * screen is shown; without a manager only the click sounds.
 */
#include "game/mission/mission_launcher.h"

#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"

namespace mk {

static void launch(GAME_MODE mode) {
    GameManager::playButtonSound();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->GameMode = mode;
    if (UIManager* ui = GameManager::UI.get()) ui->Show(SCREEN_NAME::LOADING);
}

void MissionLauncher::OnSniperButton() { launch(GAME_MODE::Sniper); }

void MissionLauncher::OnAssaultButton() { launch(GAME_MODE::Assault); }

}  // namespace mk
