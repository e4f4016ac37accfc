// Every Sniper mission holds what its briefing promises. The table below is written by hand
// from the 36 briefings (with the reading chosen where a briefing leaves counts open, as each
// level's note says): the place, the soldiers, cars and tanks (and tanks whose crew is the
// shot), and the number of waves. Each level is built from its template as the mission scene
// builds it and compared: the level's own count (TotalEnemies), the kinds of its enemies, the
// wave handler's groups, and the ground it is played on.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/damage/vehicle_damage.h"
#include "game/combat/enemies/battlefield.h"
#include "game/mission/level.h"
#include "game/mission/wave_handler.h"
#include "tests/game/mission/levels_fixture.h"

namespace mk::test {
namespace {

struct Briefing {
    int mission;
    const char* place;  // the Battlefield kind the briefing's place is built as
    int soldiers, cars, tanks, crewedTanks, waves;
};

// clang-format off
const Briefing kBriefings[] = {
    // "Practice mode: Shoot down 5 enemy soldiers guarding their area."
    {1, "base", 5, 0, 0, 0, 1},
    // "Find and shoot down 5 enemies hidden in the fields."
    {2, "fields", 5, 0, 0, 0, 1},
    // "Stop the enemy artillery before it leaves their base!" (the artillery: a tank, its crew
    // and escort on foot)
    {3, "base", 6, 0, 1, 0, 1},
    // "Kill Two Walking Enemies,..."
    {4, "base", 2, 0, 0, 0, 1},
    // "There has been a robbery at the bank.Kill the 3 escaping robbers..."
    {5, "bank", 3, 0, 0, 0, 1},
    // "Monitor the two approaching enemy cars on the bridge and shoot their drivers..."
    {6, "bridge", 0, 2, 0, 0, 1},
    // "...Shoot down 2 cars, 2 tanks and 9 enemy guards that will appear in 3 waves!"
    {7, "base", 9, 2, 2, 0, 3},
    // "Find and snipe 11 hidden enemies, 1 tank and 1 car in the forest..."
    {8, "forest", 11, 1, 1, 0, 1},
    // "4 enemies are on a bridge on guard duty for their car to pass..."
    {9, "bridge", 4, 1, 0, 0, 1},
    // "4 enemy guards are on lookout on the city crossroads for their ammo artillery to cross.
    // Kill them and the enemy soldiers in the car..." (the artillery: a tank)
    {10, "city", 4, 1, 1, 0, 1},
    // "The enemy army is carrying out a military raid.Take out the battalion..." (12 in 2 waves)
    {11, "base", 12, 0, 0, 0, 2},
    // "3 enemy tanks are crossing the tunnels in the mountains. Kill the enemies on them."
    {12, "tunnels", 0, 0, 3, 3, 1},
    // "Monitor the two approaching enemy cars on the bridge..."
    {13, "bridge", 0, 2, 0, 0, 1},
    // "8 enemies are on guard duty for 2 of their cars to pass at a city crossroads..."
    {14, "city", 8, 2, 0, 0, 1},
    // "You're standing on a bridge with 8 enemy cars approaching..."
    {15, "bridge", 0, 8, 0, 0, 1},
    // "9 prisoners have escaped from jail..."
    {16, "jail", 9, 0, 0, 0, 1},
    // "...the tunnels in the mountains.Take out the car followed by a tank."
    {17, "tunnels", 0, 1, 1, 0, 2},
    // "Kill the 9 terrorists before they enter the white house..."
    {18, "whitehouse", 9, 0, 0, 0, 1},
    // "9 terrorists are making an escape in 3 waves.Kill them before they cross the bridge!"
    {19, "bridge", 9, 0, 0, 0, 3},
    // "...forest hideout.Find and kill all 12 enemies and 2 tanks."
    {20, "forest", 12, 0, 2, 0, 1},
    // "...military hideout...Kill all 12 enemy soldiers, 3 cars and 3 tanks..."
    {21, "base", 12, 3, 3, 0, 1},
    // "...the city.The enemies will come in two waves, with one car and two tanks followed by
    // two more tanks."
    {22, "city", 0, 1, 4, 0, 2},
    // "Kill the battalion of 20 enemy soldiersthat comes in waves of two." (2 waves of 10)
    {23, "base", 20, 0, 0, 0, 2},
    // "The enemy has infiltrated the mountain tunnels.They will comes in 3 strong waves..."
    {24, "tunnels", 15, 1, 2, 0, 3},
    // "The enemy has infiltrated the mountain tunnels. They will comes in 3 strong waves..."
    {25, "tunnels", 18, 2, 3, 0, 3},
    // "4 enemies are on a bridge on guard duty for their 8 of their cars to pass in 3 waves..."
    {26, "bridge", 4, 8, 0, 0, 3},
    // "The enemy is hidden in the valley.Locate and kill 12 enemy soldiers and 2 tanks..."
    {27, "valley", 12, 0, 2, 0, 1},
    // "The White house is under attack!Stop the 20 robbers that come in waves of 3."
    {28, "whitehouse", 20, 0, 0, 0, 3},
    // "You're at the top of a building...10 soldiers crossing the bridge in three waves..."
    {29, "rooftop", 10, 0, 0, 0, 3},
    // "12 waves. 3 cars. 4 enemy guards...for 12 of their cars to pass in waves of 3..."
    // (12 cars, 4 waves of 3)
    {30, "city", 4, 12, 0, 0, 4},
    // "There has been a robbery at the museum.Kill the 12 escaping robbers..."
    {31, "museum", 12, 0, 0, 0, 1},
    // "8 enemy tanks and 3 enemy cars are moving across the city.Kill all the enemies."
    {32, "city", 0, 3, 8, 0, 1},
    // "Kill 12 enemy soldiers coming in 3 waves before they cross the river..."
    {33, "river", 12, 0, 0, 0, 3},
    // "...hidden in the valley.Locate and shoot down 4 tanks and 12 enemies that appear in 3 waves."
    {34, "valley", 12, 0, 4, 0, 3},
    // "...spread out in the forest.Find and kill 4 tanks and 16 enemy soldiers in 3 heavy waves."
    {35, "forest", 16, 0, 4, 0, 3},
    // "Find and shoot down the enemy soldiers in 4 enemy tanks hidden in the fields..."
    {36, "fields", 0, 0, 4, 4, 1},
};
// clang-format on

class SniperBriefings : public MissionLevels {
protected:
    SniperBriefings() : MissionLevels("SniperLevels") {}
};

// What one level holds, as built.
struct Holds {
    std::string place;
    int total = -1, soldiers = 0, cars = 0, tanks = 0, crewedTanks = 0, waves = 1, other = 0;
    std::string problems;
};

Holds inspect(GameObject& lv) {
    Holds h;
    std::ostringstream bad;
    if (auto* l = lv.getComponent<Level>()) h.total = l->TotalEnemies;
    if (GameObject* w = lv.findChild("World"))
        if (auto* b = w->getComponent<Battlefield>()) h.place = b->kind;
    GameObject* enemies = lv.findChild("Enemies");
    std::set<const GameObject*> waiting;  // enemies that start inactive
    for (int i = 0; enemies && i < enemies->childCount(); ++i) {
        GameObject* e = enemies->child(i);
        if (!e->activeSelf()) waiting.insert(e);
        if (e->getComponent<DamageManager>()) ++h.soldiers;
        else if (e->getComponent<DamageManager1>()) ++h.cars;
        else if (e->getComponent<DamageManager2>()) {
            ++h.tanks;
            if (GameObject* c = e->find("Turret/Crew/Commander"); c && c->activeSelf()) ++h.crewedTanks;
        } else ++h.other;
    }
    h.waves += checkWaves(lv, waiting, bad).waves;
    h.problems = bad.str();
    return h;
}

TEST_F(SniperBriefings, EveryMissionHoldsWhatItsBriefingPromises) {
    ASSERT_EQ(std::size(kBriefings), 36u);
    for (const Briefing& b : kBriefings) {
        ASSERT_NE(levels(), nullptr);
        GameObject* lv = activeLevel(b.mission);
        if (!lv) continue;
        const Holds h = inspect(*lv);
        std::ostringstream diff;
        auto cmp = [&](const char* what, int want, int got) {
            if (want != got) diff << " " << what << ": briefing " << want << ", level " << got << ";";
        };
        cmp("soldiers", b.soldiers, h.soldiers);
        cmp("cars", b.cars, h.cars);
        cmp("tanks", b.tanks, h.tanks);
        cmp("tanks with their crew to shoot", b.crewedTanks, h.crewedTanks);
        cmp("waves", b.waves, h.waves);
        cmp("enemies the level counts (TotalEnemies)", b.soldiers + b.cars + b.tanks, h.total);
        cmp("enemies of no known kind", 0, h.other);
        if (h.place != b.place) diff << " place: briefing " << b.place << ", level \"" << h.place << "\";";
        EXPECT_TRUE(diff.str().empty() && h.problems.empty()) << "mission " << b.mission << ":" << diff.str() << h.problems;
        engine.destroy(lv);  // its ground is no longer needed
        engine.frame(1.f / 30.f);
    }
}

TEST_F(SniperBriefings, RangesWindAndTimeGrowThroughTheChapters) {
    float lastPost[3] = {0, 0, 0};
    for (int chapter = 0; chapter < 3; ++chapter) {
        float minPost = 1e9f, maxPost = 0, wind = 0;
        for (int i = 1; i <= 12; ++i) {
            const int mission = chapter * 12 + i;
            ASSERT_NE(levels(), nullptr);
            GameObject* lv = levels()->findChild("Level " + std::to_string(mission));
            ASSERT_NE(lv, nullptr) << "mission " << mission;  // inactive: read, not built
            auto* bf = lv->find("World")->getComponent<Battlefield>();
            ASSERT_NE(bf, nullptr) << "mission " << mission;
            minPost = std::min(minPost, bf->post);
            maxPost = std::max(maxPost, bf->post);
            wind += bf->wind.length() / 12;
            EXPECT_GE(lv->getComponent<Level>()->LevelTime, 90.f) << "mission " << mission;
        }
        const float floor[] = {95, 170, 300};
        EXPECT_GE(minPost, floor[chapter]) << "chapter " << chapter + 1;
        EXPECT_GT(minPost, lastPost[0]) << "chapter " << chapter + 1 << " starts further out than the one before";
        lastPost[0] = maxPost;
        lastPost[1 + (chapter > 0)] = wind;
        if (chapter > 0) EXPECT_GT(wind, lastPost[1]) << "chapter " << chapter + 1 << " is windier";
        lastPost[1] = wind;
    }
}

}  // namespace
}  // namespace mk::test
