// The built-in marksman wins every Sniper mission headless with a fixed seed, through the real
// input path, and reports one JSON line per mission. One test per chapter, so they can run side
// by side.

#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/autoplay/autoplay.h"
#include "tests/scenario/sniper_fixture.h"

namespace mk::test {
namespace {

class SniperCampaign : public SniperMission, public ::testing::WithParamInterface<int> {};

TEST_P(SniperCampaign, TheMarksmanWinsEveryMissionOfTheChapter) {
    const int chapter = GetParam();
    for (int mission = chapter * 12 - 11; mission <= chapter * 12; ++mission) {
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
        // Won with time to spare, yet not so much that the limit means nothing.
        EXPECT_GE(j["stars"].get<int>(), 3) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Chapters, SniperCampaign, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Chapter" + std::to_string(info.param); });

}  // namespace
}  // namespace mk::test
