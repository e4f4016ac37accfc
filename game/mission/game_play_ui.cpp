/*
 * Finds the mission HUD's parts among its children, writes the enemy counter and turns the pause
 * button into stopped game time. The lookups run in awake, so the counter's text is known when
 * start writes the first count. A press of pause goes from OnPauseButton to the UIManager, which
 * shows the PAUSE screen; GamePause sets the time scale to 0 again when it is enabled and on its
 * first run, where it also starts the ad routine.
 */
#include "game/mission/game_play_ui.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/methods.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"
#include "game/mission/game_controller.h"
#include "game/mission/level.h"
#include "game/mission/timer.h"

namespace mk {

void GamePlayUI::awake() {
    UIScreen::awake();
    GameObject& g = gameObject();
    // Found by name, wherever they sit among the HUD's children (scene data may also name them).
    if (!ZoomFocusSign) ZoomFocusSign = Ref<GameObject>(g.findChild("ZoomFocusSign"));
    if (!BulletEffect) BulletEffect = Ref<GameObject>(g.findChild("BulletEffect"));
    GameObject* zoom = g.findChild("ZoomingSlider");
    ZoomSlider = Ref<Slider>(zoom ? zoom->getComponent<Slider>() : nullptr);
    GameObject* frame = g.findChild("EnemiesCountFrame");
    // A missing frame leaves this null and the counter reference empty; SetEnemyCounter then
    // writes nothing.
    GameObject* first = frame ? frame->child(0) : nullptr;
    EnemiesUI = Ref<Text>(first ? first->getComponent<Text>() : nullptr);
}

void GamePlayUI::start() {
    GameController* c = GameController::current();
    if (const Level* level = c ? c->currentLevel() : nullptr)
        SetEnemyCounter(level->RemainingEnemies(), level->TotalEnemies);
}

void GamePlayUI::lateUpdate() {
    GameObject* cross = Crosshair.get();
    if (!cross) return;
    const GameObject* scope = ZoomFocusSign.get();
    const bool scoped = scope && scope->activeSelf();
    // Equal values mean both show or both are hidden: with the scope up and the cross active, this
    // hides the cross. Otherwise setActive is not called.
    if (cross->activeSelf() == scoped) cross->setActive(!scoped);
}

void GamePlayUI::SetEnemyCounter(int32_t remaining, int32_t total) {
    if (Text* t = EnemiesUI.get()) t->text = std::to_string(remaining) + " / " + std::to_string(total);
}

GamePlayUI* GamePlayUI::current() {
    UIManager* ui = GameManager::UI.get();
    return ui ? ui->GetUI<GamePlayUI>(SCREEN_NAME::GAME_PLAY) : nullptr;
}

void GamePlayUI::OnPauseButton() {
    GameManager* gm = GameManager::Instance();
    // A second press finds PAUSE here and returns, so the sound and the screen change happen once
    // per pause.
    if (!gm || gm->gameStatus != GAME_STATUS::GAME_PLAY) return;
    if (Timer* t = Timer::current()) t->IsPause = true;
    GameManager::playButtonSound();
    gm->gameStatus = GAME_STATUS::PAUSE;
    if (UIManager* ui = GameManager::UI.get()) ui->Show(SCREEN_NAME::PAUSE);
    Engine& e = gameObject().engine();
    e.setTimeScale(0.f);
    char scale[32];
    std::snprintf(scale, sizeof scale, "%g", static_cast<double>(e.timeScale()));
    Log::info(std::string("Pause") + scale);
}

void GamePause::onEnable() {
    UIScreen::onEnable();
    gameObject().engine().setTimeScale(0.f);
}

void GamePause::start() {
    startRoutine(ad());
    gameObject().engine().setTimeScale(0.f);
}

Routine GamePause::ad() {
    co_await waitSeconds(1.0);
    // The ad manager sits above the mission; it is found and called by name, and a scene
    // without one shows nothing here.
    Engine& e = gameObject().engine();
    Component* ads = nullptr;
    e.forEachRoot([&](GameObject& root) {
        // The walk over the roots is not cut short; once a match is found, the remaining roots
        // return at once and the first match stays.
        if (ads) return;
        auto check = [&](GameObject& g) {
            for (auto& c : g.components())
                if (!ads && c->typeName() == "AdsManager") ads = c.get();
        };
        check(root);
        root.forEachDescendant(check);
    });
    if (ads) MethodRegistry::global().invoke(*ads, "ShowInterstitialVideoAd", {});
}

}  // namespace mk
