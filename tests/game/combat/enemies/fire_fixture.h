#pragma once
// A small headless fire fight: the real game's registrations, assets and templates, a game
// manager in GAME_PLAY with a screen manager and a game over screen, a floor, and helpers that
// build a launcher of the shipped templates and a player with a health bar.

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/slider.h"
#include "game/combat/damage/player_damage_manager.h"
#include "game/core/reuse_pool.h"
#include "game/combat/enemies/weapons/weapon_controller.h"
#include "game/combat/enemies/weapons/weapon_launcher.h"
#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"
#include "game/core/ui_screen.h"
#include "game/game.h"
#include "tests/support/quiet_game.h"

namespace mk::test {

class FireFight : public ::testing::Test {
protected:
    Engine engine;
    static constexpr float kDt = 1.f / 50.f;  // one physics step per frame
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    UIScreen* over = nullptr;

    void SetUp() override {
        Log::clear();
        setUpQuietGame(engine);
        gm = engine.createObject("GameManager")->addComponent<GameManager>();
        gm->gameStatus = GAME_STATUS::GAME_PLAY;
        gm->currentLevel = 3;
        GameObject* canvas = engine.createObject("Canvas");
        ui = canvas->addComponent<UIManager>();
        GameObject* o = engine.createObject("GameOver", canvas);
        o->setActive(false);
        over = o->addComponent<UIScreen>();
        over->Name = SCREEN_NAME::GAME_OVER;
        ui->UI_LIST = {Ref<UIScreen>(over)};
        GameObject* floor = engine.createObject("Floor");
        floor->setTag("scene");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>()->setSize({600, 1, 600});
        frame();
    }
    void TearDown() override { Log::resetEcho(); }

    void frame() { engine.frame(kDt); }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) frame();
    }

    /// A shooter (an object with a box collider) at pos facing +Z, carrying a launcher of
    /// projectile template missile and a controller that fires it.
    WeaponLauncher* shooter(Vec3 pos, const char* missile = "bullets/EnemyBullet") {
        GameObject* owner = engine.createObject("Shooter");
        owner->transform().setPosition(pos);
        owner->addComponent<BoxCollider>()->setSize({0.5f, 1.8f, 0.5f});
        GameObject* gun = engine.createObject("Gun", owner);
        gun->transform().setLocalPosition({0, 1.4f, 0.6f});
        auto* l = gun->addComponent<WeaponLauncher>();
        if (missile) l->Missile = {missile};
        l->Owner = Ref<GameObject>(owner);
        auto* c = gun->addComponent<WeaponController>();
        c->WeaponLists = {Ref<GameObject>(gun)};
        return l;
    }

    /// The player: a sphere around the view on layer 2, a health bar from 0 to max (full).
    PlayerDamageManager* player(Vec3 pos, float max = 1.f) {
        GameObject* p = engine.createObject("Player");
        p->setTag("Player");
        p->setLayer(2);
        p->transform().setPosition(pos);
        p->addComponent<SphereCollider>()->setRadius(1.1f);
        GameObject* barObj = engine.createObject("HealthBar");
        auto* bar = barObj->addComponent<Slider>();
        bar->minValue = 0;
        bar->maxValue = max;
        bar->setValue(max);
        GameObject* sheet = engine.createObject("DangerSheet");
        auto* pd = p->addComponent<PlayerDamageManager>();
        pd->healthCar = Ref<Slider>(bar);
        pd->dangerSheet = Ref<GameObject>(sheet);
        return pd;
    }

    /// Objects at the root named name that are out in the world: active, and handed out when
    /// the pool holds them (pooled projectiles and effects wait parked while not in use).
    int live(std::string_view name) {
        ReusePool& pool = ReusePool::of(engine);
        int n = 0;
        engine.forEachRoot([&](GameObject& r) {
            n += r.name() == name && r.activeInHierarchy() && (!pool.holds(&r) || pool.inUse(&r));
        });
        return n;
    }
};

}  // namespace mk::test
