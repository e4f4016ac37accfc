// The built-in marksman plays the whole Assault campaign headless with a fixed seed, one mission
// per test on a fresh engine, on the real GameAssault scene as it ships (every level, its ground,
// its waves and its enemy fire), started as --scene GameAssault --mode assault --level N
// --autoplay does, with the gun a player has bought by then: every mission is won, with the
// player alive at the end (the lowest the health bar fell is printed). A mission that is not won
// names what was still up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/data_scenes.h"
#include "engine/ui/slider.h"
#include "game/autoplay/autoplay.h"
#include "game/combat/damage/player_damage_manager.h"
#include "game/core/game_manager.h"
#include "game/core/player.h"
#include "game/game.h"
#include "game/mission/direct_start.h"
#include "game/mission/level.h"
#include "tests/support/quiet_game.h"

namespace mk::test {
namespace {

class AssaultCampaign : public ::testing::TestWithParam<int> {
protected:
    Engine engine;
    void SetUp() override {
        setUpQuietGame(engine);
    }
    void TearDown() override { Log::resetEcho(); }

    GameObject* level(int n) {
        GameObject* g = engine.findByPath("Levels/Level " + std::to_string(n));
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    // What is still up in a level: the enemies that are active, by name and place.
    std::string standing(GameObject& lv) {
        std::ostringstream s;
        GameObject* enemies = lv.findChild("Enemies");
        for (int i = 0; enemies && i < enemies->childCount(); ++i) {
            const GameObject* e = enemies->child(i);
            const Vec3 p = e->transform().position();
            s << " " << e->name() << (e->activeSelf() ? "" : " (not released)") << " at (" << p.x << ", " << p.y
              << ", " << p.z << ");";
        }
        return s.str();
    }
};

TEST_P(AssaultCampaign, TheMarksmanWinsTheMissionAndSurvivesTheEnemyFire) {
    const int mission = GetParam();
    engine.random().seed(42);
    std::string why;
    constexpr int kGunOfChapter[] = {1, 4, 5};
    const int gun = kGunOfChapter[(mission - 1) / 12];
    ASSERT_TRUE(game::prepareDirectStart(engine, {"GameAssault", "assault", mission, gun}, why)) << why;
    engine.scenes().loadNow(engine.scenes().buildIndexOf("GameAssault"));
    engine.frame(1.f / 60.f);
    GameObject* lv = level(mission);
    ASSERT_NE(lv, nullptr) << "mission " << mission << " did not start";
    std::string line;
    AutoplayConfig cfg;
    cfg.quitAtEnd = false;
    cfg.maxSeconds = 400.f;
    cfg.out = [&](const std::string& l) { line = l; };
    Autoplay& ap = Autoplay::start(engine, cfg);
    float lowest = 1e9f;
    const Slider* bar = nullptr;
    if (Player* p = GameManager::player.get())
        if (auto* pd = p->gameObject().getComponent<PlayerDamageManager>()) bar = pd->healthCar.get();
    ASSERT_NE(bar, nullptr) << "the player has a health bar";
    for (int i = 0; i < 60 * 400 && !ap.done(); ++i) {
        engine.frame(1.f / 60.f);
        lowest = std::min(lowest, bar->value());
    }
    ASSERT_TRUE(ap.done());
    std::printf("%s lowest health %.2f\n", line.c_str(), static_cast<double>(lowest));
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["mission"], mission) << line;
    EXPECT_EQ(j["result"], "win") << line << "; still there:" << standing(*lv);
    EXPECT_GT(j["healthLeft"].get<float>(), 0.f) << "alive at the end: " << line;
}

INSTANTIATE_TEST_SUITE_P(Missions, AssaultCampaign, ::testing::Range(1, 37),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

}  // namespace
}  // namespace mk::test
