// The first Sniper missions as a player meets them: guards walk their beats back and forth,
// and the first kill sends every other soldier running (the alert of missions 1 to 3).

#include <cmath>
#include <vector>

#include "tests/scenario/sniper_fixture.h"

namespace mk::test {
namespace {

TEST_F(SniperMission, GuardsWalkTheirBeatsBackAndForth) {
    ASSERT_TRUE(startMission(1));
    // The first guard on a beat (state 0): it walks between where it stands and its target.
    GameObject* g = nullptr;
    GameObject* enemies = level()->findChild("Enemies");
    for (int i = 0; enemies && i < enemies->childCount() && !g; ++i)
        if (auto* e = enemies->child(i)->getComponent<Enemy>(); e && e->state == 0) g = &e->gameObject();
    ASSERT_NE(g, nullptr) << "mission 1 has a guard on a beat";
    const float from = g->transform().position().z, to = g->getComponent<Enemy>()->targetPosition.z;
    const float lo = std::fmin(from, to), hi = std::fmax(from, to);
    float minZ = 1e9f, maxZ = -1e9f;
    int turns = 0;
    float last = g->transform().position().z, dir = 0;
    for (int i = 0; i < static_cast<int>(70.f / kDt); ++i) {
        engine.frame(kDt);
        const float z = g->transform().position().z;
        minZ = std::fmin(minZ, z);
        maxZ = std::fmax(maxZ, z);
        const float d = z - last;
        if (std::fabs(d) > 1e-4f) {
            if (dir != 0 && (d > 0) != (dir > 0)) ++turns;
            dir = d;
        }
        last = z;
    }
    EXPECT_GE(maxZ, hi - 1.f) << "reached the far end";
    EXPECT_LT(minZ, lo + 2.f) << "and came back to the start";
    EXPECT_GE(turns, 1);
    EXPECT_EQ(g->getComponent<Enemy>()->state, 0);
}

TEST_F(SniperMission, TheFirstKillSendsEveryOtherSoldierRunning) {
    for (int mission : {1, 3}) {
        ASSERT_TRUE(startMission(mission));
        GameObject* enemies = level()->findChild("Enemies");
        ASSERT_NE(enemies, nullptr);
        run(1.f);
        std::vector<Enemy*> others;
        std::vector<Vec3> before;
        for (int i = 1; i < enemies->childCount(); ++i) {
            auto* e = enemies->child(i)->getComponent<Enemy>();
            if (!e) continue;  // a vehicle
            others.push_back(e);
            before.push_back(e->transform().position());
        }
        int idle = 0;
        for (Enemy* e : others) idle += e->state == 1;
        EXPECT_GE(idle, 2) << "mission " << mission << " has men standing guard";

        auto* victim = enemies->child(0)->getComponent<DamageManager>();
        ASSERT_NE(victim, nullptr);
        victim->ApplyDamage(100, Vec3{}, 150.f, 0);  // a body shot for all its hp
        for (Enemy* e : others) EXPECT_EQ(e->state, 0) << "mission " << mission << ": " << e->name();
        run(2.f);
        for (size_t i = 0; i < others.size(); ++i)
            EXPECT_GT(distance(others[i]->transform().position(), before[i]), 1.5f)
                << "mission " << mission << ": " << others[i]->name() << " runs";
        GameObject* lv = level();
        EXPECT_EQ(lv->getComponent<Level>()->RemainingEnemies(), lv->getComponent<Level>()->TotalEnemies - 1);
    }
}

}  // namespace
}  // namespace mk::test
