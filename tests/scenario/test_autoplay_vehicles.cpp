// The built-in marksman on the vehicle test mission (Sniper 4): it waits for the groups the
// waves release, shoots the car's driver and the tank until its bar is empty, and wins with the
// same result line.

#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/autoplay/autoplay.h"
#include "game/combat/damage/vehicle_damage.h"
#include "tests/scenario/sniper_fixture.h"

namespace mk::test {
namespace {

class VehicleMission : public SniperMission {
protected:
    void SetUp() override {
        SniperMission::SetUp();
        TemplateLibrary::of(engine).addSource("SniperLevels", R"({
          "name": "Levels",
          "components": {"GameController": {"levels": ["Level 1", "Level 2", "Level 3", "Level 4"]}},
          "children": [
            {"name": "EnemyBase", "tag": "scene", "components": {"EnemyBase": {"trees": 30, "atmosphere": false}}},
            {"name": "Level 1", "active": false, "components": {"Level": {}}},
            {"name": "Level 2", "active": false, "components": {"Level": {}}},
            {"name": "Level 3", "active": false, "components": {"Level": {}}},
            {"template": "levels/SniperVehicles", "name": "Level 4", "active": false}
          ]})");
    }
};

TEST_F(VehicleMission, AutoplayWaitsForTheWavesAndTakesOutTheCarsAndTheTank) {
    engine.random().seed(42);
    ASSERT_TRUE(startMission(4));
    std::string line;
    AutoplayConfig cfg;
    cfg.quitAtEnd = false;
    cfg.maxSeconds = 240.f;
    cfg.out = [&](const std::string& l) { line = l; };
    Autoplay& ap = Autoplay::start(engine, cfg);
    GameObject* enemies = level()->findChild("Enemies");
    // Seen by the marksman's own standard: every enemy is down at the end, and while the last
    // wave was still on its way (all placed enemies down, the second car not yet out) it held
    // its fire.
    int shotsWhileWaiting = -1;
    bool waited = false;
    for (int i = 0; i < 60 * 240 && !ap.done(); ++i) {
        engine.frame(1.f / 60.f);
        GameObject* car2 = enemies->find("Car2");
        int up = 0;
        for (int k = 0; k < enemies->childCount(); ++k) up += enemies->child(k)->activeInHierarchy();
        if (car2 && !car2->activeSelf() && up == 0) {
            // Each stretch with nobody up (before a wave comes) starts from the shots so far.
            if (shotsWhileWaiting < 0) shotsWhileWaiting = ap.result().shotsFired;
            waited = true;
            EXPECT_EQ(ap.result().shotsFired, shotsWhileWaiting) << "nothing to shoot at";
        } else {
            shotsWhileWaiting = -1;
        }
    }
    EXPECT_TRUE(waited) << "the placed enemies went down before the last wave came";
    ASSERT_TRUE(ap.done());
    std::printf("%s\n", line.c_str());
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["mission"], 4) << line;
    EXPECT_EQ(j["result"], "win") << line;
    EXPECT_EQ(level()->getComponent<Level>()->RemainingEnemies(), 0);
    EXPECT_GE(j["hits"].get<int>(), 7 + 5) << "four soldiers and two drivers, and six on the tank";
}

}  // namespace
}  // namespace mk::test
