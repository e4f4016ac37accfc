// The console's status report and the kill test hook.
#include "engine/core/methods.h"
#include "game/mission/mission_console.h"
#include "tests/game/mission/mission_fixture.h"

using namespace mk;
using mk::test::Mission;

namespace {

struct DamageManager : Component {
    std::string_view typeName() const override { return "DamageManager"; }
    int deaths = 0, zone = -1;
    void Dead(int suffix) {
        ++deaths;
        zone = suffix;
    }
};

using Console = Mission;

TEST_F(Console, StatusNamesTheStateAScenarioChecks) {
    build({{120, 3}});
    frames(1);
    seconds(1);
    const std::string s = missionStatusReport(engine);
    for (const char* want : {"gameStatus GAME_PLAY\n", "GameMode Sniper\n", "currentLevel 1\n",
                             "selectedGun 1\n", "mode 1\n", "screen GAME_PLAY\n", "timeScale 1\n",
                             "countdown 01:59 (119, running)\n", "enemies 3 / 3\n"})
        EXPECT_NE(s.find(want), std::string::npos) << want << " in\n" << s;
}

TEST_F(Console, KillLowersTheCountAndTheCounterAndRemovesTheEnemy) {
    build({{120, 2}});
    frames(2);
    std::string msg;
    ASSERT_TRUE(killEnemy(engine, "EnemiesGroup/Level1/Enemies/Enemy1", msg)) << msg;
    EXPECT_EQ(level()->RemainingEnemies(), 1);
    EXPECT_EQ(counter->text, "1 / 2");
    EXPECT_FALSE(killEnemy(engine, "EnemiesGroup/Level1/Enemies/Enemy1", msg)) << "already dead";
    EXPECT_NE(msg.find("not alive"), std::string::npos);
    seconds(1.25f);
    EXPECT_EQ(engine.findByPath("EnemiesGroup/Level1/Enemies/Enemy1"), nullptr);
    EXPECT_FALSE(killEnemy(engine, "EnemiesGroup/Level1/Enemies/Enemy1", msg));
    EXPECT_NE(msg.find("no object"), std::string::npos);
    ASSERT_TRUE(killEnemy(engine, "EnemiesGroup/Level1/Enemies/Enemy2", msg));
    seconds(2.25f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
}

TEST_F(Console, KillGoesThroughTheDamageComponentWhenThereIsOne) {
    MethodRegistry::global().add<DamageManager>("Dead", &DamageManager::Dead);
    build({{120, 2}});
    auto* dm = engine.findByPath("EnemiesGroup/Level1/Enemies/Enemy1")->addComponent<DamageManager>();
    frames(2);
    std::string msg;
    ASSERT_TRUE(killEnemy(engine, "EnemiesGroup/Level1/Enemies/Enemy1", msg));
    EXPECT_EQ(dm->deaths, 1);
    EXPECT_EQ(level()->RemainingEnemies(), 2) << "the damage component does the counting";
}

TEST_F(Console, KillWithoutAMissionSaysSo) {
    GameObject* lone = engine.createObject("Lone");
    std::string msg;
    EXPECT_FALSE(killEnemy(engine, "Lone", msg));
    EXPECT_NE(msg.find("no mission"), std::string::npos);
    EXPECT_TRUE(lone->activeSelf());
    EXPECT_NE(missionStatusReport(engine).find("countdown none"), std::string::npos);
}

}  // namespace
