#pragma once
// A mission scene built in code: the game manager, the HUD with its child layout and the
// countdown, the pause, game over and result screens, the player and a controller with levels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/player.h"
#include "game/core/ui_manager.h"
#include "game/mission/game_controller.h"
#include "game/mission/game_play_ui.h"
#include "game/mission/level.h"
#include "game/mission/timer.h"

namespace mk::test {

/// Counts the switches of a stand-in for the player's input component (found by type name).
struct FPSInputControllerMobile : Component {
    std::string_view typeName() const override { return "FPSInputControllerMobile"; }
};

class Mission : public ::testing::Test {
protected:
    struct LevelSpec {
        float time;
        int enemies;
    };

    /// Frame length: exact in binary, so whole seconds of game time are whole frames.
    static constexpr float kDt = 0.25f;

    void SetUp() override {
        auto empty = [](Engine&, Scene&, const std::shared_ptr<void>&) { return true; };
        for (const char* n : {"Splash", "Menu", "GameSniper", "GameAssault"})
            engine.scenes().addScene(n, empty);
        engine.scenes().loadNow(2);
        gm = engine.createObject("GameManager")->addComponent<GameManager>();
        gm->gameStatus = GAME_STATUS::GAME_PLAY;
    }

    /// A fresh mission scene for the next case of a table (the game manager survives the load).
    void restart() {
        engine.scenes().loadScene(2);
        engine.frame(kDt);
        engine.setTimeScale(1.f);
        levels.clear();
        gm->currentLevel = 1;
        gm->mode = 1;
        gm->levelStars = 0;
        gm->levelRemainingTime = 0;
        gm->gameStatus = GAME_STATUS::GAME_PLAY;
    }

    /// Builds the scene (call after setting the GameManager's fields and the level specs).
    void build(std::vector<LevelSpec> specs = {{120, 3}}) {
        GameObject* canvas = engine.createObject("Canvas");
        ui = canvas->addComponent<UIManager>();

        GameObject* hudObj = engine.createObject("Hud", canvas);
        hudObj->setActive(false);
        for (const std::string& name : leadingHudChildren) engine.createObject(name, hudObj);
        engine.createObject("BulletEffect", hudObj);
        scope = engine.createObject("ZoomFocusSign", hudObj);
        engine.createObject("ZoomingSlider", hudObj)->addComponent<Slider>();
        GameObject* frame = engine.createObject("EnemiesCountFrame", hudObj);
        counter = engine.createObject("Count", frame)->addComponent<Text>();
        GameObject* timerObj = engine.createObject("Timer", hudObj);
        clock = timerObj->addComponent<Text>();
        timer = timerObj->addComponent<Timer>();
        hud = hudObj->addComponent<GamePlayUI>();
        hud->Name = SCREEN_NAME::GAME_PLAY;

        pause = screen<GamePause>(canvas, "Pause", SCREEN_NAME::PAUSE);
        over = screen<UIScreen>(canvas, "GameOver", SCREEN_NAME::GAME_OVER);
        result = screen<UIScreen>(canvas, "LevelComplete", SCREEN_NAME::LEVEL_COMPLETE);
        ui->UI_LIST = {Ref<UIScreen>(hud), Ref<UIScreen>(pause), Ref<UIScreen>(over), Ref<UIScreen>(result)};

        GameObject* playerObj = engine.createObject("Player");
        player = playerObj->addComponent<Player>();
        input = playerObj->addComponent<FPSInputControllerMobile>();

        GameObject* group = engine.createObject("EnemiesGroup");
        group->setTag("EnemiesGroup");
        controller = group->addComponent<GameController>();
        for (size_t i = 0; i < specs.size(); ++i) {
            GameObject* l = engine.createObject("Level" + std::to_string(i + 1), group);
            l->setActive(false);
            GameObject* spawn = engine.createObject("PlayerSpawningPoint", l);
            spawn->transform().setLocalPosition({float(i) + 1, 2, 3});
            spawn->transform().setLocalEulerAngles({0, 90, 0});
            GameObject* enemies = engine.createObject("Enemies", l);
            for (int e = 0; e < specs[i].enemies; ++e)
                engine.createObject("Enemy" + std::to_string(e + 1), enemies);
            auto* level = l->addComponent<Level>();
            level->LevelTime = specs[i].time;
            levels.push_back(level);
            controller->levels.emplace_back(level);
        }
    }

    template <class S>
    S* screen(GameObject* parent, const char* name, SCREEN_NAME n) {
        GameObject* g = engine.createObject(name, parent);
        g->setActive(false);
        auto* s = g->addComponent<S>();
        s->Name = n;
        return s;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kDt);
    }
    /// Runs whole seconds of frames (at time scale 1).
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

    static bool on(const Component* c) { return c->gameObject().activeSelf(); }
    Level* level() { return controller->currentLevel(); }
    /// A kill as the damage handling reports it.
    void kill() {
        Level* l = level();
        l->setRemainingEnemies(l->RemainingEnemies() - 1);
        hud->SetEnemyCounter(l->RemainingEnemies(), l->TotalEnemies);
    }

    Engine engine;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    /// HUD children build() places before the bullet effect and the scope overlay.
    std::vector<std::string> leadingHudChildren;
    GamePlayUI* hud = nullptr;
    GameObject* scope = nullptr;
    Text* counter = nullptr;
    Text* clock = nullptr;
    Timer* timer = nullptr;
    GamePause* pause = nullptr;
    UIScreen* over = nullptr;
    UIScreen* result = nullptr;
    Player* player = nullptr;
    FPSInputControllerMobile* input = nullptr;
    GameController* controller = nullptr;
    std::vector<Level*> levels;
};

}  // namespace mk::test
