// Enemy fire in the shipped missions: the soldiers of Sniper 2 and 3 fire from their positions
// and on the walk, their rounds reach the player's health bar and mark where they came from, the
// rocket launcher's rockets home on the player, mission 1 stays practice, and a pause stops every
// gun.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "game/combat/damage/hit_direction_marker.h"
#include "game/combat/damage/player_damage_manager.h"
#include "game/autoplay/autoplay.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/enemies/weapons/movers.h"
#include "game/core/reuse_pool.h"
#include "game/combat/enemies/weapons/weapon_controller.h"
#include "game/combat/enemies/weapons/weapon_launcher.h"
#include "game/core/ui_manager.h"
#include "game/mission/game_play_ui.h"
#include "game/mission/mission_console.h"
#include "tests/scenario/sniper_fixture.h"

namespace mk::test {
namespace {

class EnemyFire : public SniperMission {
protected:
    PlayerDamageManager* health() {
        GameObject* p = engine.find("Player");
        return p ? p->getComponent<PlayerDamageManager>() : nullptr;
    }
    std::vector<WeaponLauncher*> launchers() {
        std::vector<WeaponLauncher*> out;
        if (GameObject* lv = level()) out = lv->getComponentsInChildren<WeaponLauncher>();
        return out;
    }
    int shots() {
        int n = 0;
        for (WeaponLauncher* l : launchers()) n += l->shotsFired();
        return n;
    }
};

TEST_F(EnemyFire, SoldiersInTheirFiringPositionsHurtThePlayerThroughRealRounds) {
    ASSERT_TRUE(startMission(2));
    PlayerDamageManager* pd = health();
    ASSERT_NE(pd, nullptr);
    ASSERT_NE(pd->healthCar.get(), nullptr) << "the HUD's health bar is the player's bar";
    ASSERT_NE(pd->hitMarker.get(), nullptr);
    const float full = pd->healthMax();
    EXPECT_FLOAT_EQ(pd->health(), full);
    float lowest = full;
    bool marked = false;
    for (int i = 0; i < static_cast<int>(40.f / kDt) && pd->hits() < 2; ++i) {
        engine.frame(kDt);
        lowest = std::min(lowest, pd->health());
        marked |= pd->hitMarker->showing();
    }
    EXPECT_GE(pd->hits(), 2) << "rounds reached the player";
    EXPECT_LT(lowest, full - 0.3f) << "and took health off the bar";
    EXPECT_TRUE(marked) << "the HUD showed where they came from";
    EXPECT_GE(shots(), pd->hits()) << "every hit was a round the soldiers fired";
    EXPECT_EQ(GameManager::Instance()->gameStatus, GAME_STATUS::GAME_PLAY);
    // What the console's `status playerHealth` and `status playerHealthMax` answer.
    const nlohmann::json status = missionStatus(engine);
    EXPECT_FLOAT_EQ(status["playerHealth"].get<float>(), pd->health());
    EXPECT_FLOAT_EQ(status["playerHealthMax"].get<float>(), full);
}

TEST_F(EnemyFire, TheRocketLauncherFiresRocketsThatHomeOnThePlayer) {
    ASSERT_TRUE(startMission(3));
    GameObject* launcher = soldier("Escort1");
    ASSERT_NE(launcher, nullptr);
    auto* l = launcher->find("Launcher")->getComponent<WeaponLauncher>();
    GameObject* aim = engine.find("Player")->findChild("AimPoint");
    ASSERT_NE(aim, nullptr);
    MoverMissile* rocket = nullptr;
    for (int i = 0; i < static_cast<int>(15.f / kDt) && !rocket; ++i) {
        engine.frame(kDt);
        engine.forEachRoot([&](GameObject& r) {
            if (r.name() == "EnemyRocket" && ReusePool::of(engine).inUse(&r) && r.compareTag("RPG"))
                if (auto* m = r.getComponent<MoverMissile>(); m && m->locked) rocket = m;
        });
    }
    ASSERT_NE(rocket, nullptr) << "a rocket flew and locked on (" << l->shotsFired() << " fired)";
    EXPECT_EQ(rocket->Target.get(), aim);
}

TEST_F(EnemyFire, ThePracticeMissionHasNoShooters) {
    ASSERT_TRUE(startMission(1));
    run(15.f);
    EXPECT_EQ(shots(), 0);
    EXPECT_EQ(health()->hits(), 0);
    // Untouched, the HUD shows neither the danger overlay nor a hit mark (one of each).
    GameObject* hud = engine.findByPath("Canvas/Hud");
    ASSERT_NE(hud, nullptr);
    int sheets = 0, markers = 0;
    for (int i = 0; i < hud->childCount(); ++i) {
        GameObject* c = hud->child(i);
        if (c->name() == "DangerSheet") {
            ++sheets;
            EXPECT_FALSE(c->activeSelf());
        }
        if (c->name() == "HitMarker") {
            ++markers;
            GameObject* arrow = c->findChild("Arrow");
            ASSERT_NE(arrow, nullptr);
            EXPECT_FALSE(arrow->activeSelf());
        }
    }
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(markers, 1);
}

TEST_F(EnemyFire, APauseStopsEveryGun) {
    ASSERT_TRUE(startMission(3));
    run(8.f);  // the shooters are in position
    const int before = shots();
    EXPECT_GT(before, 0);
    GameManager::Instance()->gameStatus = GAME_STATUS::PAUSE;  // the status alone, time running
    run(3.f);
    EXPECT_EQ(shots(), before);
    GameManager::Instance()->gameStatus = GAME_STATUS::GAME_PLAY;
    GamePlayUI* hud = GamePlayUI::current();
    ASSERT_NE(hud, nullptr);
    hud->OnPauseButton();  // the pause button: PAUSE and time stands still
    run(3.f);
    EXPECT_EQ(shots(), before);
    if (auto* pause = GameManager::UI->GetUI<UIScreen>(SCREEN_NAME::PAUSE)) pause->OnResumeButton();
    run(3.f);
    EXPECT_GT(shots(), before) << "they fire again once resumed";
}


TEST_F(EnemyFire, TheMarksmanTakesTheSoldiersShootingAtHimFirst) {
    ASSERT_TRUE(startMission(2));
    AutoplayConfig cfg;
    cfg.quitAtEnd = false;
    cfg.out = [](const std::string&) {};
    Autoplay::start(engine, cfg);
    GameObject* enemies = level()->findChild("Enemies");
    std::vector<std::string> order;
    std::vector<bool> armed;
    // The nearest soldiers glide to their posts before they shoot; the walker far off shoots
    // from the start.
    for (int i = 0; i < static_cast<int>(60.f / kDt) && order.empty(); ++i) {
        // Who is shooting right now, looked at before the frame that may kill him.
        std::vector<bool> firing;
        for (int k = 0; k < enemies->childCount(); ++k) {
            bool on = false;
            for (auto* c : enemies->child(k)->getComponentsInChildren<WeaponController>()) on = on || c->isActiveAndEnabled();
            firing.push_back(on);
        }
        engine.frame(kDt);
        for (int k = 0; k < enemies->childCount(); ++k) {
            auto* d = enemies->child(k)->getComponent<DamageManager>();
            if (d && d->isDead() && std::find(order.begin(), order.end(), d->name()) == order.end()) {
                order.push_back(d->name());
                armed.push_back(firing[k]);
            }
        }
    }
    ASSERT_EQ(order.size(), 1u);
    EXPECT_TRUE(armed[0]) << order[0] << " was not shooting";
}

}  // namespace
}  // namespace mk::test
