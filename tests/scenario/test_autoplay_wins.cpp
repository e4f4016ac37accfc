// The built-in marksman wins Sniper missions 1 to 3 headless with a fixed seed, through the
// real input path (look drags, the zoom slider, the shoot button), and reports one JSON line;
// its last kill is filmed by the bullet-follow shot.

#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/autoplay/autoplay.h"
#include "tests/scenario/sniper_fixture.h"

namespace mk::test {
namespace {

TEST_F(SniperMission, AutoplayWinsMissionsOneToThree) {
    for (int mission : {1, 2, 3}) {
        engine.random().seed(42);
        ASSERT_TRUE(startMission(mission));
        std::string line;
        AutoplayConfig cfg;
        cfg.quitAtEnd = false;
        cfg.maxSeconds = 200.f;
        cfg.out = [&](const std::string& l) { line = l; };
        // The marksman joins the frame loop as --autoplay does: its input goes in right after
        // the platform's, at the start of each frame.
        Autoplay& ap = Autoplay::start(engine, cfg);
        // The last enemy's shot is the bullet-follow shot: 0.05 at once, not an impact still.
        bool followShot = false;
        for (int i = 0; i < 60 * 200 && !ap.done(); ++i) {
            engine.frame(1.f / 60.f);
            const Level* l = level() ? level()->getComponent<Level>() : nullptr;
            if (l && l->RemainingEnemies() == 1 && engine.timeScale() == 0.05f) followShot = true;
        }
        EXPECT_TRUE(followShot) << "mission " << mission;
        ASSERT_TRUE(ap.done()) << "mission " << mission;
        std::printf("%s\n", line.c_str());
        const auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j["mission"], mission) << line;
        EXPECT_EQ(j["result"], "win") << line;
        EXPECT_GE(j["stars"].get<int>(), 4) << line;
        GameObject* lv = engine.findByPath("Levels/Level " + std::to_string(mission));
        ASSERT_NE(lv, nullptr);
        EXPECT_GE(j["hits"].get<int>(), lv->getComponent<Level>()->TotalEnemies) << "every soldier was hit";
        EXPECT_LE(j["shotsFired"].get<int>(), 3 * j["hits"].get<int>() + 3) << "a marksman, not a spray: " << line;
        EXPECT_GT(j["healthLeft"].get<float>(), 0.f) << "alive at the end: " << line;
    }
}

}  // namespace
}  // namespace mk::test
