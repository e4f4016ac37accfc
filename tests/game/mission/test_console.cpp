// The console's status report and the kill test hook.
#include "engine/core/methods.h"
#include "engine/data/console.h"
#include "game/mission/mission_console.h"
#include "tests/game/mission/mission_fixture.h"

using namespace mk;
using mk::test::Mission;

namespace {

// Records the calls a kill makes and passes nothing on to the level, so a test that adds it can
// tell whether the kill itself lowered the enemy count.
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
    // One second off the 120 second limit gives the "01:59" expected below.
    seconds(1);
    const nlohmann::json s = missionStatus(engine);
    EXPECT_EQ(s["gameStatus"], "GAME_PLAY");
    EXPECT_EQ(s["GameMode"], "Sniper");
    EXPECT_EQ(s["currentLevel"], 1);
    EXPECT_EQ(s["selectedGun"], 1);
    EXPECT_EQ(s["mode"], 1);
    EXPECT_EQ(s["screen"], "GAME_PLAY");
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_EQ(s["countdown"], "01:59");
    EXPECT_EQ(s["countdownRunning"], true);
    EXPECT_EQ(s["enemies"], "3 / 3");
}

TEST_F(Console, KillLowersTheCountAndTheCounterAndRemovesTheEnemy) {
    build({{120, 2}});
    frames(2);
    std::string msg;
    ASSERT_TRUE(killEnemy(engine, "EnemiesGroup/Level1/Enemies/Enemy1", msg)) << msg;
    // These enemies carry no damage component, so the kill lowers the count itself: 2 becomes 1,
    // and the counter text follows with no frame in between.
    EXPECT_EQ(level()->RemainingEnemies(), 1);
    EXPECT_EQ(counter->text, "1 / 2");
    EXPECT_FALSE(killEnemy(engine, "EnemiesGroup/Level1/Enemies/Enemy1", msg)) << "already dead";
    EXPECT_NE(msg.find("not alive"), std::string::npos);
    // The dead enemy stays in the scene for a while, which is why the kill above failed with "not
    // alive". After this wait the object is gone, and the same path fails with "no object".
    seconds(1.25f);
    EXPECT_EQ(engine.findByPath("EnemiesGroup/Level1/Enemies/Enemy1"), nullptr);
    EXPECT_FALSE(killEnemy(engine, "EnemiesGroup/Level1/Enemies/Enemy1", msg));
    EXPECT_NE(msg.find("no object"), std::string::npos);
    ASSERT_TRUE(killEnemy(engine, "EnemiesGroup/Level1/Enemies/Enemy2", msg));
    // Success does not need to come at once: the status is read 2.25 seconds after the last enemy
    // falls.
    seconds(2.25f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
}

TEST_F(Console, KillGoesThroughTheDamageComponentWhenThereIsOne) {
    // The kill reaches Dead by its registered name, so the method must be in the registry before
    // killEnemy runs.
    MethodRegistry::global().add<DamageManager>("Dead", &DamageManager::Dead);
    build({{120, 2}});
    auto* dm = engine.findByPath("EnemiesGroup/Level1/Enemies/Enemy1")->addComponent<DamageManager>();
    frames(2);
    std::string msg;
    ASSERT_TRUE(killEnemy(engine, "EnemiesGroup/Level1/Enemies/Enemy1", msg));
    EXPECT_EQ(dm->deaths, 1);
    // Dead only records here, so a count still at 2 shows that the kill does not subtract as well.
    // If it did, an enemy with a damage component that reports its own death would be counted
    // twice.
    EXPECT_EQ(level()->RemainingEnemies(), 2) << "the damage component does the counting";
}

TEST_F(Console, KillWithoutAMissionSaysSo) {
    // The object exists, so the refusal has to come from the lack of a mission and not from a path
    // that finds nothing. It must also leave the object active.
    GameObject* lone = engine.createObject("Lone");
    std::string msg;
    EXPECT_FALSE(killEnemy(engine, "Lone", msg));
    EXPECT_NE(msg.find("no mission"), std::string::npos);
    EXPECT_TRUE(lone->activeSelf());
    EXPECT_TRUE(missionStatus(engine)["countdown"].is_null());
}

}  // namespace

namespace {

TEST_F(Console, TheCommandsAnswerThroughTheConsole) {
    game::registerMissionConsole();
    build({{120, 3}});
    frames(2);
    std::vector<nlohmann::json> out;
    // The mk:: is needed because plain Console names the fixture in this file. Each reply is
    // parsed as JSON and kept in order, so out[i] answers the i-th line.
    mk::Console console(engine, [&](const std::string& l) { out.push_back(nlohmann::json::parse(l)); });
    console.runLine("status gameStatus");
    console.runLine("kill EnemiesGroup/Level1/Enemies/Enemy2");
    // Depends on the kill one line earlier, which takes the counter from "3 / 3" to "2 / 3".
    console.runLine("expect status enemies == \"2 / 3\"");
    console.runLine("kill Nowhere");
    console.runLine("status nonsense");
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0]["value"], "GAME_PLAY");
    EXPECT_TRUE(out[1]["ok"].get<bool>()) << out[1].dump();
    EXPECT_TRUE(out[2]["ok"].get<bool>()) << out[2].dump();
    EXPECT_FALSE(out[3]["ok"].get<bool>());
    EXPECT_NE(out[3]["reason"].get<std::string>().find("no object"), std::string::npos);
    EXPECT_FALSE(out[4]["ok"].get<bool>());
    // The reason given for an unknown status field mentions countdown, which is a real one.
    EXPECT_NE(out[4]["reason"].get<std::string>().find("countdown"), std::string::npos);
}

}  // namespace
