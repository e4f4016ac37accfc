// Every Assault mission holds what its briefing promises. The table below is written by hand
// from the 36 briefings: idle soldiers (standing guard, gun silent), shooters (standing and
// firing, or gliding into a firing position behind cover and firing from there: "shooters",
// "shooting", "attacking" and "idle shooting" soldiers), of those the hiding ones where the
// briefing names them, walking shooters, walkers who do not shoot, rocket launchers and cars.
// Each level is built from its template as the mission scene builds it and compared: the
// level's own count (TotalEnemies), what each enemy is by what it carries and does, the wave
// handler's groups, and the ground it is played on.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/damage/vehicle_damage.h"
#include "game/combat/enemies/assault_ground.h"
#include "game/combat/enemies/battlefield.h"
#include "game/combat/enemies/enemy.h"
#include "game/combat/enemies/weapons/shooter_links.h"
#include "game/combat/enemies/weapons/weapon_controller.h"
#include "game/combat/enemies/weapons/weapon_launcher.h"
#include "game/mission/level.h"
#include "game/mission/wave_handler.h"
#include "tests/game/mission/levels_fixture.h"

namespace mk::test {
namespace {

struct Briefing {
    int mission;
    int idle, shooters, hiding, walkShooters, walkers, rockets, cars;  // hiding -1: not named
};

// clang-format off
const Briefing kBriefings[] = {
    // "Look out for 4 idle enemies and 2 walking enemies. Kill them on the spot."
    {1, 4, 0, -1, 0, 2, 0, 0},
    // "You will face 2 Hiding and 3 walking enemies shooting at you..."
    {2, 0, 2, 2, 3, 0, 0, 0},
    // "Watch out for 1 idle and 3 shooting enemies..."
    {3, 1, 3, -1, 0, 0, 0, 0},
    // "...2 idle enemies, 1 moving shooting enemy, 1 rocket launcher, and 1 enemy car..."
    {4, 2, 0, -1, 1, 0, 1, 1},
    // "Watch out for 5 idle and 1 walking shooting enemy, 1 rocket launcher and 1 enemy car..."
    {5, 5, 0, -1, 1, 0, 1, 1},
    // "...5 idle shooting and 2 walking shooting enemies...an enemy rocket launcher..."
    {6, 0, 5, -1, 2, 0, 1, 0},
    // "...3 enemy shooters, 1 enemy rocket launcher and 2 enemy cars..."
    {7, 0, 3, -1, 0, 0, 1, 2},
    // "...3 idly shooting enemies, 1 enemy soldier shooting while walking, and one enemy car."
    {8, 0, 3, -1, 1, 0, 0, 1},
    // "Find and kill 3 idly shooting enemies, 1 enemy soldier shooting and walking and 1 enemy car."
    {9, 0, 3, -1, 1, 0, 0, 1},
    // "...4 idle shooting enemies, 1 enemy rocket launcher and 1 enemy car..."
    {10, 0, 4, -1, 0, 0, 1, 1},
    // "Watch out for 7 enemy shooters, 1 idle enemy and 1 rocket launcher..."
    {11, 1, 7, -1, 0, 0, 1, 0},
    // "...kill 4 of their soldiers, destroy 2 rocket launchers and 1 enemy car..."
    {12, 0, 4, -1, 0, 0, 2, 1},
    // "...11 enemy shooters, 2 rocket launchers, 1 enemy car and 1 walking shooting enemy soldier."
    {13, 0, 11, -1, 1, 0, 2, 1},
    // "...14 of their enemy shooters, and 1 rocket launcher."
    {14, 0, 14, -1, 0, 0, 1, 0},
    // "...7 enemy shooters, 2 enemy rocket launchers and 1 enemy car..."
    {15, 0, 7, -1, 0, 0, 2, 1},
    // "Find and kill 5 idle shooting enemies, 2 enemy cars and 1 enemy soldier shooting and walking."
    {16, 0, 5, -1, 1, 0, 0, 2},
    // "...6 attacking enemy soldiers, 2 enemy cars and 1 shooting and walking soldier..."
    {17, 0, 6, -1, 1, 0, 0, 2},
    // "...2 idle and 2 shooting enemies, 2 rocket launchers and 2 enemy cars..."
    {18, 2, 2, -1, 0, 0, 2, 2},
    // "...9 of their enemy shooters, 2 idle soldiers and 2 rocket launchers."
    {19, 2, 9, -1, 0, 0, 2, 0},
    // "...14 shooting enemy soldiers, 4 rocket launchers, 1 enemy car and 1 walking shooting enemy soldier."
    {20, 0, 14, -1, 1, 0, 4, 1},
    // "...8 enemy shooters, 2 walking shootets, 2 rocket launchers and 2 enemy cars..."
    {21, 0, 8, -1, 2, 0, 2, 2},
    // "...2 idle enemy soldiers, 6 shooting soldiers, 2 rocket launchers and 3 enemy cars..."
    {22, 2, 6, -1, 0, 0, 2, 3},
    // "...14 enemy shooters, 4 rocket launchers and 2 walking and shooting enemies..."
    {23, 0, 14, -1, 2, 0, 4, 0},
    // "Find and kill 7 enemy shooters.Destroy 3 enemy rocket launchers and 3 enemy cars..."
    {24, 0, 7, -1, 0, 0, 3, 3},
    // "...12 of their shooter soldiers and 3 enemy cars..."
    {25, 0, 12, -1, 0, 0, 0, 3},
    // "...15 shooting enemy soldiers, 2 walking shooters and 1 enemy car..."
    {26, 0, 15, -1, 2, 0, 0, 1},
    // "...14 enemy shooters, 3 rocket launchers and 1 enemy car..."
    {27, 0, 14, -1, 0, 0, 3, 1},
    // "...12 idle enemy shooters, 2 walking attackers, 3 rocket launchers and 1 enemy car..."
    {28, 0, 12, -1, 2, 0, 3, 1},
    // "...9 enemy shooter soldiers, 3 walking shooters and 3 enemy cars..."
    {29, 0, 9, -1, 3, 0, 0, 3},
    // "...5 idle enemy shooters, 2 walking attacking soldiers and 2 enemy cars..."
    {30, 0, 5, -1, 2, 0, 0, 2},
    // "...10 idle enemy attackers, 2 idle soldiers and 4 rocket launchers..."
    {31, 2, 10, -1, 0, 0, 4, 0},
    // "...6 idle enemy shooters, 2 walking shooters and 2 enemy cars..."
    {32, 0, 6, -1, 2, 0, 0, 2},
    // "Shoot down 14 idle enemy shooters and 2 walking shooters..."
    {33, 0, 14, -1, 2, 0, 0, 0},
    // "...9 idle enemy shooter soldiers, 2 walking shooters and 1 enemy car."
    {34, 0, 9, -1, 2, 0, 0, 1},
    // "...7 idle enemy shooter soldiers, 1 walking shooter soldier and 1 enemy car..."
    {35, 0, 7, -1, 1, 0, 0, 1},
    // "...11 idle enem shooters, 2 idle soldiers and 3 enemy rocket launchers..."
    {36, 2, 11, -1, 0, 0, 3, 0},
};
// clang-format on

class AssaultBriefings : public MissionLevels {
protected:
    AssaultBriefings() : MissionLevels("AssaultLevels") {}
};

// The first launcher below g (the soldier's rifle or rocket launcher), and whether its
// controller fires from the start.
const WeaponLauncher* gunOf(const GameObject& g, bool* firing) {
    const WeaponLauncher* found = nullptr;
    auto visit = [&](auto& self, const GameObject& o) -> void {
        if (found || (&o != &g && !o.activeSelf())) return;  // a wave's soldier waits inactive
        if (const auto* l = o.getComponent<WeaponLauncher>()) {
            found = l;
            const auto* c = o.getComponent<WeaponController>();
            *firing = c && c->enabled();
            return;
        }
        for (int i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    visit(visit, g);
    return found;
}

// What one level holds, as built.
struct Holds {
    int total = -1, idle = 0, shooters = 0, hiding = 0, walkShooters = 0, walkers = 0, rockets = 0, cars = 0,
        other = 0, waves = 0;
    float post = -1, spread = 0, lastWave = 0;
    int rifles = 0;
    std::string problems;
};

Holds inspect(GameObject& lv, int mission) {
    Holds h;
    std::ostringstream bad;
    if (auto* l = lv.getComponent<Level>()) h.total = l->TotalEnemies;
    // Its ground: one of the Assault layouts, or a place of the Sniper campaign.
    if (GameObject* w = lv.findChild("World")) {
        if (auto* g = w->getComponent<AssaultGround>()) h.post = g->post;
        if (auto* b = w->getComponent<Battlefield>()) h.post = b->post;
    }
    GameObject* enemies = lv.findChild("Enemies");
    GameObject* posts = lv.findChild("Posts");
    std::set<const GameObject*> waiting;  // enemies that start inactive
    for (int i = 0; enemies && i < enemies->childCount(); ++i) {
        GameObject* e = enemies->child(i);
        if (!e->activeSelf()) waiting.insert(e);
        if (e->getComponent<DamageManager1>()) {
            ++h.cars;
            continue;
        }
        const Enemy* en = e->getComponent<Enemy>();
        if (!e->getComponent<DamageManager>() || !en) {
            ++h.other;
            continue;
        }
        bool firing = false;
        const WeaponLauncher* gun = gunOf(*e, &firing);
        const bool rocket = gun && gun->Missile.name.find("Rocket") != std::string::npos;
        if (gun && !rocket) {
            h.spread += gun->Spread;
            ++h.rifles;
        }
        if (en->state == 3) {
            // Into a firing position: it must be there, under the level's "Posts".
            const auto* fp = e->getComponent<FiringPost>();
            if (!fp || !posts || !posts->findChild(fp->post))
                bad << " " << e->name() << " has no firing position to glide into;";
            if (rocket) ++h.rockets;
            else if (gun) ++h.shooters, ++h.hiding;
            else ++h.other;
        } else if (en->state == 1) {
            if (firing && !rocket) ++h.shooters;
            else if (!firing) ++h.idle;
            else ++h.other;
        } else if (en->state == 2 && firing && !rocket) {
            ++h.walkShooters;
        } else if (en->state == 0 && !firing) {
            ++h.walkers;
        } else {
            ++h.other;
        }
    }
    const WaveCheck w = checkWaves(lv, waiting, bad);
    h.waves += w.waves;
    h.lastWave = w.lastWave;
    if (w.thirdGroup && mission == 1) bad << " a third group would end the practice mission as it comes;";
    if (h.rifles) h.spread /= static_cast<float>(h.rifles);
    h.problems = bad.str();
    return h;
}

TEST_F(AssaultBriefings, EveryMissionHoldsWhatItsBriefingPromises) {
    ASSERT_EQ(std::size(kBriefings), 36u);
    for (const Briefing& b : kBriefings) {
        ASSERT_NE(levels(), nullptr);
        GameObject* lv = activeLevel(b.mission);
        if (!lv) continue;
        const Holds h = inspect(*lv, b.mission);
        std::ostringstream diff;
        auto cmp = [&](const char* what, int want, int got) {
            if (want != got) diff << " " << what << ": briefing " << want << ", level " << got << ";";
        };
        cmp("idle soldiers", b.idle, h.idle);
        cmp("shooters", b.shooters, h.shooters);
        if (b.hiding >= 0) cmp("hiding shooters", b.hiding, h.hiding);
        cmp("walking shooters", b.walkShooters, h.walkShooters);
        cmp("walkers", b.walkers, h.walkers);
        cmp("rocket launchers", b.rockets, h.rockets);
        cmp("cars", b.cars, h.cars);
        cmp("enemies the level counts (TotalEnemies)",
            b.idle + b.shooters + b.walkShooters + b.walkers + b.rockets + b.cars, h.total);
        cmp("enemies of no known kind", 0, h.other);
        if (h.waves < 1) diff << " no wave brings enemies in;";
        if (h.post < 30 || h.post > 150) diff << " the post stands " << h.post << " m from the fight, not 30 to 150;";
        EXPECT_TRUE(diff.str().empty() && h.problems.empty()) << "mission " << b.mission << ":" << diff.str() << h.problems;
        engine.destroy(lv);  // its ground is no longer needed
        engine.frame(1.f / 30.f);
    }
}

// The fight gets harder chapter by chapter: the rifles scatter less, the waves come sooner, and
// the time limit leaves fewer seconds per enemy, so the stars ask for a quicker clear.
TEST_F(AssaultBriefings, EnemyFireWavesAndTimeTightenThroughTheChapters) {
    float spread[3] = {}, firstWave[3] = {}, perEnemy[3] = {};
    for (int mission = 1; mission <= 36; ++mission) {
        ASSERT_NE(levels(), nullptr);
        GameObject* lv = levels()->findChild("Level " + std::to_string(mission));
        ASSERT_NE(lv, nullptr) << "mission " << mission;
        // Read inactive: the level's data without building its ground.
        const Holds h = inspect(*lv, mission);
        const int c = (mission - 1) / 12;
        int total = 0;
        if (GameObject* en = lv->findChild("Enemies")) total = en->childCount();
        ASSERT_GT(total, 0) << "mission " << mission;
        const float limit = lv->getComponent<Level>()->LevelTime;
        EXPECT_GT(limit, h.lastWave + 2.f * total) << "mission " << mission << " leaves time to win after the last wave";
        spread[c] += h.spread / 12;
        perEnemy[c] += (limit - h.lastWave) / total / 12;
        if (GameObject* wv = lv->findChild("Waves")) firstWave[c] += wv->getComponent<WaveHandler>()->WaitTimeGroup1 / 12;
    }
    for (int c = 1; c < 3; ++c) {
        EXPECT_LT(spread[c], spread[c - 1]) << "chapter " << c + 1 << "'s rifles are more accurate";
        EXPECT_LT(firstWave[c], firstWave[c - 1]) << "chapter " << c + 1 << "'s waves come sooner";
        EXPECT_LT(perEnemy[c], perEnemy[c - 1]) << "chapter " << c + 1 << " gives fewer seconds per enemy";
    }
}

}  // namespace
}  // namespace mk::test
