#pragma once
// A mission scene built in code for the result screens, the game over screen and the ad
// manager: the game manager (and, when asked, the ad manager) surviving in the persistent
// scene, a screen manager with a HUD, the countdown, the game over screen with a health bar
// and the mode's result screen with its panels and texts, the player, and a controller with
// one level of a given time limit and enemy count.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/app_constants.h"
#include "game/core/game_manager.h"
#include "game/core/player.h"
#include "game/core/ui_manager.h"
#include "game/game.h"
#include "game/mission/game_controller.h"
#include "game/mission/level.h"
#include "game/mission/timer.h"
#include "game/results/ads_manager.h"
#include "game/results/game_over.h"
#include "game/results/level_complete.h"
#include "game/results/result_widgets.h"

namespace mk::test {

/// The player's input component, found by its type name.
struct FPSInputControllerMobile : Component {
    std::string_view typeName() const override { return "FPSInputControllerMobile"; }
};

class Results : public ::testing::Test {
protected:
    /// Frame length: exact in binary, so whole seconds of game time are whole frames.
    static constexpr float kDt = 0.25f;

    void SetUp() override {
        game::registerAll();  // the screens' methods, called by name
        Log::clear();
        Log::setEcho(false);
        auto empty = [](Engine&, Scene&, const std::shared_ptr<void>&) { return true; };
        for (const char* n : {"Splash", "Menu", "GameSniper", "GameAssault"}) engine.scenes().addScene(n, empty);
        engine.scenes().loadNow(2);
        AudioSystem::install(engine, true);
        gm = engine.createObject("GameManager")->addComponent<GameManager>();
        gm->gameStatus = GAME_STATUS::GAME_PLAY;
    }
    void TearDown() override { Log::resetEcho(); }

    /// The ad manager with quick simulated networks (runs its first run on the next frame).
    AdsManager* addAds(float loadDelay = 1.f) {
        GameObject* g = engine.createObject("AdsManager");
        auto* a = g->addComponent<AdsManager>();
        a->simLoadDelay = loadDelay;
        a->simInterstitialSeconds = 2;
        a->simRewardedSeconds = 4;
        return a;
    }

    /// The mission scene: a level of `time` seconds and `enemies` enemies, the Sniper result
    /// screen or the Assault one. The mission starts on the next frame.
    void build(float time = 120, int enemies = 3, bool assault = false) {
        GameObject* canvas = engine.createObject("Canvas");
        ui = canvas->addComponent<UIManager>();

        GameObject* hudObj = engine.createObject("Hud", canvas);
        hudObj->setActive(false);
        hud = hudObj->addComponent<UIScreen>();
        hud->Name = SCREEN_NAME::GAME_PLAY;
        timer = engine.createObject("Timer", hudObj)->addComponent<Timer>();
        health = engine.createObject("HealthBar", hudObj)->addComponent<Slider>();
        health->minValue = 0;
        health->maxValue = 100;
        health->setValue(100);

        GameObject* overObj = engine.createObject("GameOver", canvas);
        overObj->setActive(false);
        over = overObj->addComponent<GameOver>();
        over->Name = SCREEN_NAME::GAME_OVER;
        over->healthSlider = Ref<Slider>(health);

        GameObject* resObj = engine.createObject("LevelComplete", canvas);
        resObj->setActive(false);
        des = engine.createObject("Des", resObj);
        mainScreen = engine.createObject("MainScreen", resObj);
        mainScreen->setActive(false);
        timeText = engine.createObject("Time", mainScreen)->addComponent<Text>();
        scoreText = engine.createObject("Score", mainScreen)->addComponent<Text>();
        GameObject* coinsObj = engine.createObject("Coins", mainScreen);
        coinsText = coinsObj->addComponent<Text>();
        coinsObj->addComponent<CountUpText>();
        if (assault)
            result = resObj->addComponent<LevelCompleteAssault>();
        else
            result = resObj->addComponent<LevelComplete>();
        result->Name = SCREEN_NAME::LEVEL_COMPLETE;
        result->Des = Ref<GameObject>(des);
        result->MainScreen = Ref<GameObject>(mainScreen);
        result->completionTime = Ref<Text>(timeText);
        result->scoreUI = Ref<Text>(scoreText);
        result->coinsUI = Ref<Text>(coinsText);
        ui->UI_LIST = {Ref<UIScreen>(hud), Ref<UIScreen>(over), Ref<UIScreen>(result)};

        GameObject* playerObj = engine.createObject("Player");
        playerObj->addComponent<Player>();
        input = playerObj->addComponent<FPSInputControllerMobile>();

        GameObject* group = engine.createObject("EnemiesGroup");
        controller = group->addComponent<GameController>();
        GameObject* l = engine.createObject("Level1", group);
        l->setActive(false);
        engine.createObject("PlayerSpawningPoint", l);
        GameObject* list = engine.createObject("Enemies", l);
        for (int e = 0; e < enemies; ++e) engine.createObject("Enemy" + std::to_string(e + 1), list);
        level = l->addComponent<Level>();
        level->LevelTime = time;
        controller->levels.emplace_back(level);
    }

    /// The win as the level controller ends it: stars and seconds left, SUCCESS, the screen.
    void showWin(int32_t stars, int32_t secondsLeft, float remaining) {
        timer->RemainingTime = remaining;
        gm->levelStars = stars;
        gm->levelRemainingTime = secondsLeft;
        gm->gameStatus = GAME_STATUS::SUCCESS;
        ui->Show(SCREEN_NAME::LEVEL_COMPLETE);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kDt);
    }
    /// Whole seconds of frames (game time at time scale 1; real time always).
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

    int pref(std::string_view key) { return engine.prefs().getInt(key); }
    void setPref(std::string_view key, int v) { engine.prefs().setInt(key, v); }
    static std::string stars(int n) { return AppConstants::key(AppConstants::LEVEL_STARS, n); }
    static std::string left(int n) { return AppConstants::key(AppConstants::LEVEL_REMAINING_TIME, n); }

    Engine engine;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    UIScreen* hud = nullptr;
    Timer* timer = nullptr;
    Slider* health = nullptr;
    GameOver* over = nullptr;
    LevelCompleteScreen* result = nullptr;
    GameObject* des = nullptr;
    GameObject* mainScreen = nullptr;
    Text* timeText = nullptr;
    Text* scoreText = nullptr;
    Text* coinsText = nullptr;
    FPSInputControllerMobile* input = nullptr;
    GameController* controller = nullptr;
    Level* level = nullptr;
};

}  // namespace mk::test
