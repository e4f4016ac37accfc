#include "game/menus/level_selection.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "engine/tween/param_tween.h"
#include "game/core/app_constants.h"
#include "game/core/game_manager.h"
#include "game/menus/menu_calls.h"

namespace mk {

namespace {

constexpr int32_t kLastLevel = kChapters * kMissionsPerChapter;

void setShown(const Ref<GameObject>& r, bool on) {
    if (GameObject* g = r.get()) g->setActive(on);
}

bool shown(const std::vector<Ref<GameObject>>& list, size_t i) {
    GameObject* g = i < list.size() ? list[i].get() : nullptr;
    return g && g->activeSelf();
}

GameObject* entry(const std::vector<Ref<GameObject>>& list, int32_t number) {
    if (number < 1 || static_cast<size_t>(number) > list.size()) return nullptr;
    return list[static_cast<size_t>(number - 1)].get();
}

void scaleTo(GameObject* button, Vec3 scale) {
    if (!button) return;
    TweenParams params;
    params.set("scale", scale).set("time", 1.f).set("easetype", "easeOutExpo");
    ParamTween::scaleTo(*button, params);
}

GAME_MODE currentMode() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GameMode : GAME_MODE::Sniper;
}

}  // namespace

int32_t unlockedLevel(Engine& engine, GAME_MODE mode) {
    const std::string_view key = mode == GAME_MODE::Assault ? AppConstants::LEVEL_Assault : AppConstants::LEVEL_Sniper;
    return std::clamp(engine.prefs().getInt(key), int32_t{1}, kLastLevel + 1);
}

void LevelSelection::awake() {
    UIScreen::awake();
    GameManager* gm = GameManager::Instance();
    if (gm && gm->gameStatus != GAME_STATUS::SELECTION) gm->GameMode = GAME_MODE::Sniper;
}

void LevelSelection::onEnable() {
    UIScreen::onEnable();
    hideGrids();
    const GAME_MODE mode = currentMode();
    setShown(SniperTitle, mode != GAME_MODE::Assault);
    setShown(AssaultTitle, mode == GAME_MODE::Assault);
    const int32_t progress = unlockedLevel(gameObject().engine(), mode);
    if (!ChaptersLocks.empty()) setShown(ChaptersLocks[0], progress < kMissionsPerChapter + 1);
    if (ChaptersLocks.size() > 1) setShown(ChaptersLocks[1], progress < 2 * kMissionsPerChapter + 1);
}

void LevelSelection::onDisable() {
    if (!ScreenObjects.empty()) setShown(ScreenObjects[0], true);
    for (size_t i = 1; i < ScreenObjects.size() && i < 3; ++i) setShown(ScreenObjects[i], false);
    setPlayShown(false);
}

void LevelSelection::hideGrids() {
    for (auto& g : SniperChapters) setShown(g, false);
    for (auto& g : AssaultChapters) setShown(g, false);
}

void LevelSelection::setPlayShown(bool on) { setShown(playButton, on); }

void LevelSelection::openChapter(int c) {
    if (c < 1 || c > kChapters) return;
    // A chapter opens when either mode has reached it; inside, each mission keeps its own
    // mode's lock, so a chapter opened through the other mode shows only locked missions.
    Engine& e = gameObject().engine();
    const int32_t best = std::max(unlockedLevel(e, GAME_MODE::Sniper), unlockedLevel(e, GAME_MODE::Assault));
    if (best <= (c - 1) * kMissionsPerChapter) return;
    if (!ScreenObjects.empty()) setShown(ScreenObjects[0], false);
    const bool sniper = currentMode() == GAME_MODE::Sniper;
    if (ScreenObjects.size() > (sniper ? 1u : 2u)) setShown(ScreenObjects[sniper ? 1 : 2], true);
    const auto& grids = sniper ? SniperChapters : AssaultChapters;
    for (size_t i = 0; i < grids.size() && i < 3; ++i) setShown(grids[i], static_cast<int>(i) == c - 1);
}

void LevelSelection::chooseLevel(int level, GAME_MODE mode) {
    GameManager::playButtonSound();
    const auto& buttons = mode == GAME_MODE::Assault ? levelsAssault : levelsSniper;
    const bool open = level >= 1 && level <= kLastLevel && unlockedLevel(gameObject().engine(), mode) >= level;
    if (!open) {
        setPlayShown(false);
        if (previousLevel != 0) scaleTo(entry(buttons, previousLevel), kNormalScale);
        return;
    }
    if (GameManager* gm = GameManager::Instance()) gm->currentLevel = level;
    if (previousLevel != 0) scaleTo(entry(buttons, previousLevel), kNormalScale);
    scaleTo(entry(buttons, level), kSelectedScale);
    previousLevel = level;
    setPlayShown(true);
}

void LevelSelection::OnPlayButton() {
    GameManager::playButtonSound();
    // On to the weapon shop; a menu scene without one goes straight to the loading screen
    // with the first gun.
    if (hasScreen(SCREEN_NAME::SELECTION_MENU)) {
        showScreen(SCREEN_NAME::SELECTION_MENU);
        return;
    }
    if (GameManager* gm = GameManager::Instance()) gm->selectedGun = 1;
    showScreen(SCREEN_NAME::LOADING);
}

void LevelSelection::OnBackButton() {
    GameManager::playButtonSound();
    if (ScreenObjects.empty() || shown(ScreenObjects, 0)) {
        setPlayShown(false);
        showScreen(SCREEN_NAME::MAIN_MENU);
        gameObject().setActive(false);
    } else {
        setPlayShown(false);
        setShown(ScreenObjects[0], true);
        hideGrids();
    }
    askAdsManager(gameObject().engine(), "ShowInterstitialMobileAd");
}

int32_t levelFromName(const GameObject& button) {
    const std::string& n = button.name();
    int32_t v = 0;
    auto [end, err] = std::from_chars(n.data(), n.data() + n.size(), v);
    return err == std::errc() && end == n.data() + n.size() ? v : 0;
}

void refreshLock(GameObject& button, int32_t level, GAME_MODE mode) {
    if (GameObject* lock = button.child(1)) lock->setActive(unlockedLevel(button.engine(), mode) < level);
}

void LevelItem::awake() {
    level = levelFromName(gameObject());
    refreshLock(gameObject(), level, GAME_MODE::Sniper);
}

void LevelItem::onEnable() { refreshLock(gameObject(), level, GAME_MODE::Sniper); }

void LevelItemsAssault::awake() { level = levelFromName(gameObject()); }

void LevelItemsAssault::start() { refreshLock(gameObject(), level, GAME_MODE::Assault); }

}  // namespace mk
