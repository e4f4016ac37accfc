#include "game/menus/main_menu.h"

#include "engine/core/engine.h"
#include "game/core/game_manager.h"
#include "game/menus/menu_calls.h"
#include "game/menus/store_links.h"

namespace mk {

void MainMenu::OnPlayButton() {
    GameManager::playButtonSound();
    showScreen(SCREEN_NAME::LEVEL_SELECTION);
}

void MainMenu::OnModeSelectionButton() {
    GameManager::playButtonSound();
    if (GameObject* m = modeSelectionObject.get()) m->setActive(true);
}

void MainMenu::OnMoreGamesbutton() {
    GameManager::playButtonSound();
    openStoreLink(gameObject().engine(), StoreLink::Developer);
}

void MainMenu::OnRateUsButton() {
    GameManager::playButtonSound();
    openStoreLink(gameObject().engine(), StoreLink::Game);
}

void MainMenu::OnSettingsButton() {
    GameManager::playButtonSound();
    if (GameObject* s = settingsObject.get()) s->setActive(!s->activeInHierarchy());
    askAdsManager(gameObject().engine(), "ShowInterstitialVideoAd");
}

void ModeSelectionUI::choose(GAME_MODE mode) {
    GameManager::playButtonSound();
    if (GameManager* gm = GameManager::Instance()) gm->GameMode = mode;
    // The mode is in place before the level selection's activation reads it for the locks.
    showScreen(SCREEN_NAME::LEVEL_SELECTION);
    if (GameObject* s = LevelsSniper.get()) s->setActive(mode == GAME_MODE::Sniper);
    if (GameObject* a = LevelsAssault.get()) a->setActive(mode == GAME_MODE::Assault);
    gameObject().setActive(false);
}

void ModeSelectionUI::OnSniperMissionsButtons() { choose(GAME_MODE::Sniper); }

void ModeSelectionUI::OnAssaultMissionsButtons() { choose(GAME_MODE::Assault); }

void ModeSelectionUI::OnBackButton() {
    GameManager::playButtonSound();
    showScreen(SCREEN_NAME::MAIN_MENU);
    gameObject().setActive(false);
    askAdsManager(gameObject().engine(), "ShowInterstitialMobileAd");
}

void CrossPromo::CrossPromoAD() { openStoreLink(gameObject().engine(), StoreLink::CrossPromo); }

}  // namespace mk
