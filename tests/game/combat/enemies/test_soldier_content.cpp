// The enemy content as the game loads it: the soldier template, the base, and Sniper missions
// 1-3 built from their files, with the soldiers standing, animated and patrolling on the ground.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/data/templates.h"
#include "engine/physics/physics_world.h"
#include "game/combat/enemies/enemy.h"
#include "game/combat/enemies/enemy_base.h"
#include "game/combat/enemies/enemy_model.h"
#include "game/game.h"
#include "game/mission/level.h"

namespace mk::test {
namespace {

class SoldierContent : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override {
        Log::clear();
        Log::setEcho(false);
        registerEngineComponents();
        game::registerAll();
        TemplateLibrary::of(engine).setContentDir(MK_CONTENT_DIR);
        PhysicsWorld::of(engine);
    }
    void TearDown() override { Log::resetEcho(); }
    GameObject* make(const char* name) {
        GameObject* g = Templates::instantiate(engine, name, {0, 0, 0}, Quat{});
        if (!g)
            for (const std::string& line : Log::last(5)) ADD_FAILURE() << name << ": " << line;
        return g;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) engine.frame(1.f / 30.f);
    }
};

TEST_F(SoldierContent, SoldierTemplateBuildsABodyWithZonesOnItsBones) {
    GameObject* s = make("Soldier");
    ASSERT_NE(s, nullptr);
    engine.frame(1.f / 30.f);
    ASSERT_NE(s->find("Hips/Spine/Chest/Neck/Head"), nullptr);
    EXPECT_EQ(s->find("Hips/Spine/Chest/Neck/Head/HeadZone") != nullptr, true) << "head zone follows the head";
    EXPECT_NE(s->find("Hips/Spine/Chest/BodyZone"), nullptr) << "body zone follows the chest";
    EXPECT_EQ(s->findChild("Soldier"), nullptr) << "no empty kit root left behind";
    auto* anim = s->getComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    for (const char* clip : {"Idle", "Walk", "Run", "ShootStraight"}) EXPECT_NE(anim->state(clip), nullptr) << clip;
    EXPECT_GT(anim->boundBoneCount(), 10);
    ASSERT_NE(s->getComponent<Enemy>(), nullptr);
    EXPECT_EQ(s->getComponent<Enemy>()->state, 1);
    EXPECT_EQ(s->layer(), 2) << "the capsule is out of the bullets' way";
    EXPECT_EQ(s->find("Hips/Spine/Chest/Neck/Head/HeadZone")->tag(), "Enemy");
}

TEST_F(SoldierContent, MissionsOneToThreeStandOnTheBaseAndMatchTheirBriefings) {
    GameObject* base = engine.createObject("EnemyBase");
    auto* eb = base->addComponent<EnemyBase>();
    eb->trees = 20;  // fewer trees: the test needs the ground, not the forest
    struct Case {
        const char* level;
        int enemies;
    };
    for (Case c : {Case{"Sniper1", 5}, Case{"Sniper2", 5}, Case{"Sniper3", 6}}) {
        GameObject* lv = make((std::string("levels/") + c.level).c_str());
        ASSERT_NE(lv, nullptr);
        auto* level = lv->getComponent<Level>();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->TotalEnemies, c.enemies) << c.level;
        EXPECT_GE(level->LevelTime, 90.f);
        GameObject* spawn = lv->findChild("PlayerSpawningPoint");
        ASSERT_NE(spawn, nullptr);
        const Vec3 post = spawn->transform().position();
        EXPECT_GT(post.y, eb->groundHeight(post.x, post.z) + 5.f) << "the post looks down on the base";
        run(2.f);
        GameObject* enemies = lv->findChild("Enemies");
        for (int i = 0; i < enemies->childCount(); ++i) {
            GameObject* s = enemies->child(i);
            const Vec3 p = s->transform().position();
            EXPECT_NEAR(p.y, eb->groundHeight(p.x, p.z), 0.35f) << c.level << "/" << s->name() << " stands on the ground";
            const float d = distance(p, post);
            EXPECT_GT(d, 100.f) << s->name();
            EXPECT_LT(d, 260.f) << s->name();
            auto* e = s->getComponent<Enemy>();
            EXPECT_NE(std::trunc(e->targetPosition.z), std::trunc(e->initialPosition.z))
                << s->name() << ": start and target must differ in whole metres of z, or the alert makes it jitter";
        }
        lv->setActive(false);
    }
}

}  // namespace
}  // namespace mk::test
