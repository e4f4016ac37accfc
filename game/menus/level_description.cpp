#include "game/menus/level_description.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/menus/level_selection.h"
#include "game/menus/menu_calls.h"

namespace mk {

namespace {

constexpr int32_t kLastLevel = kChapters * kMissionsPerChapter;

GAME_MODE currentMode() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GameMode : GAME_MODE::Sniper;
}

int32_t currentMission() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->currentLevel : 0;
}

}  // namespace

void LevelDescriptionScreen::onEnable() {
    const int32_t n = currentMission();
    Text* t = missionTitle.get();
    if (!t || n < 1 || n > kLastLevel) return;
    t->text = std::string(currentMode() == GAME_MODE::Assault ? "ASSAULT" : "SNIPER") + "  \u00b7  MISSION " +
              std::to_string(n);
}

void LevelDescriptionScreen::start() { askAdsManager(gameObject().engine(), "ShowInterstitialVideoAd"); }

void LevelDescriptionScreen::OnStartButton() {
    GameManager::playButtonSound();
    showScreen(SCREEN_NAME::LOADING);
}

void LevelDesText::onEnable() {
    if (GameObject* next = NextButton.get()) next->setActive(false);
    Text* t = gameObject().getComponent<Text>();
    const int32_t n = currentMission();
    const auto& texts = currentMode() == GAME_MODE::Assault ? AssaultTexts : SniperTexts;
    if (t && n >= 1 && n <= kLastLevel && static_cast<size_t>(n) <= texts.size())
        t->text = texts[static_cast<size_t>(n - 1)];
    typeOwnText();
}

void LevelDesText::finished() {
    if (GameObject* next = NextButton.get()) next->setActive(true);
}

}  // namespace mk
