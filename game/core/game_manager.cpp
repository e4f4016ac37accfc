/*
 * Turns status and mode values into names, hands an earned ad reward to the screen that pays it,
 * and lets callers use the surviving manager without holding it. The static helpers ask Instance()
 * on each call and do nothing, or give BEGIN, when there is no manager.
 */
#include "game/core/game_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/methods.h"
#include "game/core/ui_manager.h"

namespace mk {

std::string_view statusName(GAME_STATUS s) {
    // Indexed by the enum's value, so the order must follow GAME_STATUS: 4 gives "GAME_PLAY",
    // while 6 or -1 fails the range test below and gives "?".
    static constexpr std::string_view names[] = {"BEGIN", "GAME_OVER", "SUCCESS",
                                                 "PAUSE", "GAME_PLAY", "SELECTION"};
    const int i = static_cast<int>(s);
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "?";
}

std::string_view modeName(GAME_MODE m) {
    switch (m) {
        case GAME_MODE::Sniper: return "Sniper";
        case GAME_MODE::Assault: return "Assault";
    }
    // Reached only by a number cast to GAME_MODE that is neither 0 nor 1.
    return "?";
}

void GameManager::OnRewardedVideoAdCompleted() {
    UIManager* ui = UI.get();
    if (!ui) return;
    // The paying screens (the shop, the game over screen) sit above the core; they are called
    // by name, and a scene without them pays nothing.
    if (gameStatus == GAME_STATUS::SELECTION) {
        if (UIScreen* shop = ui->GetUI(SCREEN_NAME::SELECTION_MENU))
            MethodRegistry::global().invoke(*shop, "OnRewardedVideoCompletedShop", {});
    } else {
        if (UIScreen* over = ui->GetUI(SCREEN_NAME::GAME_OVER))
            MethodRegistry::global().invoke(*over, "OnRewardedVideoAdCompletedGameOverStop", {});
    }
}

void GameManager::playButtonSound() {
    GameManager* gm = Instance();
    if (!gm) return;
    if (AudioSource* s = gm->buttonSound.get()) s->play();
}

GAME_STATUS GameManager::status() {
    GameManager* gm = Instance();
    return gm ? gm->gameStatus : GAME_STATUS::BEGIN;
}

void GameManager::setStatus(GAME_STATUS s) {
    if (GameManager* gm = Instance()) gm->gameStatus = s;
}

}  // namespace mk
