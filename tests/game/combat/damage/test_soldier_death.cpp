// A soldier's hits and death: points by zone, the exact kill, the ragdoll posed like him, the
// count and HUD, the mission's end, the alert of the first Sniper missions, and the guards
// against counting one death twice.
#include "game/combat/enemies/enemy.h"
#include "game/core/reuse_pool.h"
#include "tests/game/combat/damage/damage_fixture.h"

using namespace mk;
using mk::test::Damage;

namespace {

struct ZoneCase {
    int32_t suffix;
    int32_t damage;
    bool dies;
    int32_t points;     // paid with a shot distance of 0 (multiplier 1, factor 1)
    const char* body;   // dead body chosen, "" when alive
};

TEST_F(Damage, HitsByZonePayAndPickTheDeadBody) {
    const ZoneCase cases[] = {
        {0, 100, true, 10, "Body0"},  // body kill
        {2, 100, true, 50, "Body2"},  // head kill pays 5 × Score
        {1, 250, true, 10, "Body1"},
        {2, 99, false, 0, ""},        // one point short: alive, nothing paid
    };
    buildSoldiers(4);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ZoneCase& c = cases[i];
        SCOPED_TRACE(i);
        const int32_t before = score->Score;
        DamageManager* dm = soldiers[i];
        dm->ApplyDamage(c.damage, {0, 0, 5}, 0.f, c.suffix);
        EXPECT_EQ(dm->isDead(), c.dies);
        EXPECT_EQ(score->Score - before, c.points);
        if (c.dies) {
            EXPECT_EQ(dm->lastDeadBody()->name(), c.body);
        }
        EXPECT_EQ(dm->gameObject().activeSelf(), !c.dies);
    }
}

TEST_F(Damage, AShotForExactlyTheRemainingHpKills) {
    buildSoldiers(2);
    DamageManager* dm = soldiers[0];
    dm->ApplyDamage(60, {}, 120.f, 0);
    EXPECT_FALSE(dm->isDead());
    EXPECT_EQ(dm->hp, 40);
    dm->ApplyDamage(40, {}, 120.f, 0);
    EXPECT_EQ(dm->hp, 0);
    EXPECT_TRUE(dm->isDead());
    EXPECT_FLOAT_EQ(dm->distancedamage, 120.f);
    // 120 m: (12 + 1) × 10 × 1.
    EXPECT_EQ(score->Score, 130);
}

TEST_F(Damage, TheLastKillCompletesTheMissionAndTheCounterReadsZero) {
    buildSoldiers(2);
    EXPECT_EQ(counter->text, "2 / 2");
    soldiers[0]->ApplyDamage(500, {}, 10.f, 0);
    EXPECT_EQ(counter->text, "1 / 2");
    soldiers[1]->ApplyDamage(500, {}, 10.f, 2);
    EXPECT_EQ(level()->RemainingEnemies(), 0);
    EXPECT_EQ(counter->text, "0 / 2");
    seconds(1.f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);  // the win routine waits 2 s
    seconds(1.5f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
    EXPECT_TRUE(on(result));
}

TEST_F(Damage, TheDeadBodyTakesTheSoldiersPoseAndBothAreRemovedOnTime) {
    buildSoldiers(1);
    DamageManager* dm = soldiers[0];
    Transform& st = dm->transform();
    st.setPosition({4, 0, 30});
    st.setEulerAngles({0, 120, 0});
    Ref<GameObject> soldier = &dm->gameObject();
    const Transform& spine = *st.find("Hips/Spine");

    dm->Dead(0);
    Ref<GameObject> body = dm->lastDeadBody();
    ASSERT_TRUE(body);
    EXPECT_LT(distance(body->transform().position(), st.position()), 1e-4f);
    const Transform* bodySpine = body->transform().find("Hips/Spine");
    EXPECT_LT(distance(bodySpine->position(), spine.position()), 1e-4f);
    EXPECT_GT(std::fabs(dot(bodySpine->rotation(), spine.rotation())), 0.9999f);
    // A part the soldier does not have keeps the template's own local pose.
    EXPECT_LT(distance(body->transform().find("Extra")->localPosition(), Vec3{}), 1e-6f);
    EXPECT_FALSE(soldier->activeSelf());

    seconds(1.25f);
    EXPECT_FALSE(soldier);
    EXPECT_TRUE(body);
    seconds(4.f);
    EXPECT_FALSE(body && ReusePool::of(engine).inUse(body.get())) << "the body left play";
}

struct AlertCase {
    GAME_MODE mode;
    int32_t mission;
    bool othersRun;
};

TEST_F(Damage, AKillInTheFirstThreeSniperMissionsMakesEveryoneRun) {
    const AlertCase cases[] = {
        {GAME_MODE::Sniper, 1, true}, {GAME_MODE::Sniper, 3, true},
        {GAME_MODE::Sniper, 4, false}, {GAME_MODE::Assault, 1, false}};
    for (const AlertCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + c.mission);
        restart();
        soldiers.clear();
        gm->GameMode = c.mode;
        // The mission number decides; the scene only has one level, entry 0, so it is placed
        // at the mission's index.
        std::vector<LevelSpec> specs(static_cast<size_t>(c.mission), LevelSpec{120, 3});
        gm->currentLevel = c.mission;
        build(specs);
        GameObject* lvl = levels.back()->gameObject().findChild("Enemies")->parent();
        controller->gameObject().setTag("Untagged");
        lvl->setTag("EnemiesGroup");
        std::vector<Enemy*> enemies;
        GameObject* group = lvl->findChild("Enemies");
        for (int i = 0; i < group->childCount(); ++i) {
            auto* e = group->child(i)->addComponent<Enemy>();
            e->state = 1;
            enemies.push_back(e);
        }
        auto* dm = group->child(0)->addComponent<DamageManager>();
        frames(2);
        for (Enemy* e : enemies) e->state = 1;
        dm->ApplyDamage(100, {}, 0.f, 0);
        EXPECT_EQ(enemies[1]->state == 0, c.othersRun);
        EXPECT_EQ(enemies[2]->state == 0, c.othersRun);
    }
}

TEST_F(Damage, AZoneWithoutADeadBodyIsCountedAndPaidOnce) {
    buildSoldiers(3, {"Body0", "Body1"});
    DamageManager* dm = soldiers[0];
    dm->ApplyDamage(100, {}, 0.f, 7);
    EXPECT_TRUE(dm->isDead());
    ASSERT_TRUE(dm->lastDeadBody());  // a random body of the list, at once
    EXPECT_EQ(level()->RemainingEnemies(), 2);
    EXPECT_EQ(score->Score, 10);
    frames(3);
    EXPECT_EQ(level()->RemainingEnemies(), 2);
    EXPECT_EQ(score->Score, 10);
}

TEST_F(Damage, ASecondHitOrABlastOnADeadSoldierCountsNothing) {
    buildSoldiers(3);
    DamageManager* dm = soldiers[0];
    dm->ApplyDamage(100, {}, 0.f, 2);  // head, and in the same ray the body
    dm->ApplyDamage(100, {}, 0.f, 0);
    dm->DeadByBlast();
    EXPECT_EQ(level()->RemainingEnemies(), 2);
    EXPECT_EQ(score->Score, 50);

    soldiers[1]->DeadByBlast();  // a blast always pays 5 × Score, with body 0
    EXPECT_EQ(score->Score, 100);
    EXPECT_EQ(soldiers[1]->lastDeadBody()->name(), "Body0");
    EXPECT_EQ(level()->RemainingEnemies(), 1);
}

TEST_F(Damage, ASoldierWithoutDeadBodiesStillDies) {
    buildSoldiers(2, {});
    soldiers[0]->ApplyDamage(100, {}, 0.f, 0);
    EXPECT_TRUE(soldiers[0]->isDead());
    EXPECT_EQ(level()->RemainingEnemies(), 1);
    frames(3);
    EXPECT_EQ(score->Score, 10);
}

TEST_F(Damage, HealthSetToZeroWithoutAHitDiesInTheNextFrame) {
    buildSoldiers(2);
    soldiers[0]->hp = 0;
    frames(1);
    EXPECT_TRUE(soldiers[0]->isDead());
    EXPECT_EQ(level()->RemainingEnemies(), 1);
}

}  // namespace
