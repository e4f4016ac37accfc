// The built-in marksman wins every Sniper mission headless with a fixed seed, through the real
// input path, and reports one JSON line per mission. One test per mission, each on a fresh
// engine as a fresh start of the game would be, so they can run side by side.

#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/autoplay/autoplay.h"
#include "tests/scenario/sniper_fixture.h"

namespace mk::test {
namespace {

class SniperCampaign : public SniperMission, public ::testing::WithParamInterface<int> {};

TEST_P(SniperCampaign, TheMarksmanWinsTheMission) {
    {
        const int mission = GetParam();
        engine.random().seed(42);
        ASSERT_TRUE(startMission(mission));
        std::string line;
        AutoplayConfig cfg;
        cfg.quitAtEnd = false;
        cfg.maxSeconds = 900.f;
        cfg.out = [&](const std::string& l) { line = l; };
        Autoplay& ap = Autoplay::start(engine, cfg);
        for (int i = 0; i < 60 * 900 && !ap.done(); ++i) engine.frame(1.f / 60.f);
        ASSERT_TRUE(ap.done()) << "mission " << mission;
        std::printf("%s\n", line.c_str());
        const auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j["mission"], mission) << line;
        EXPECT_EQ(j["result"], "win") << "mission " << mission << ": " << line;
        if (j["result"] != "win")
            if (GameObject* en = level() ? level()->findChild("Enemies") : nullptr)
                for (int i = 0; i < en->childCount(); ++i)
                    if (en->child(i)->activeInHierarchy())
                        ADD_FAILURE() << "still up: " << en->child(i)->name() << " at "
                                      << en->child(i)->transform().position().x << ", "
                                      << en->child(i)->transform().position().z;
        // Won with time to spare, yet not so much that the limit means nothing.
        EXPECT_GE(j["stars"].get<int>(), 3) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, SniperCampaign, ::testing::Range(1, 37),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

}  // namespace
}  // namespace mk::test
