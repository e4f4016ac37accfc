// The game's own scene files, built headless with the real registry: the splash leads to the
// menu, the menu brings the GameManager and the first-run defaults, and a mission scene started
// directly shows its HUD, counts down and can be paused, resumed and won through the console.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/data/console.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"
#include "game/assets/assets.h"
#include "game/combat/enemies/battlefield.h"
#include "game/game.h"
#include "game/mission/direct_start.h"
#include "game/mission/game_controller.h"
#include "game/mission/game_play_ui.h"
#include "game/mission/level.h"
#include "game/mission/timer.h"

using namespace mk;

namespace {

class SceneData : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::setForceSilent(true);  // headless: no sound card
        // Opened before the game is set up, so preferences start empty and stay in memory. The
        // defaults the menu test reads back must therefore have been written during that test.
        engine.prefs().openInMemory();
        game::setUpGame(engine, MK_CONTENT_DIR);
    }
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    std::string scene() { return engine.scenes().activeScene().name(); }
    // A missing object or Text component yields a message holding the path, so a failed comparison
    // names what wasn't found instead of crashing on a null pointer.
    std::string text(const char* path) {
        GameObject* g = engine.findByPath(path);
        Text* t = g ? g->getComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + std::string(path) + ">";
    }
    // A path that leads to no object also reads as inactive. Where a test expects false, check the
    // path's spelling as well, since a renamed object would still pass.
    bool active(const char* path) {
        GameObject* g = engine.findByPath(path);
        return g && g->activeInHierarchy();
    }
    /// Runs console lines as a script (letting frames run for the commands that need them);
    /// returns each reply.
    std::vector<nlohmann::json> run(std::vector<std::string> lines) {
        std::vector<nlohmann::json> out;
        // Each reply arrives through this callback as one line of JSON and is kept in order, so
        // callers can check the "ok" field of every reply.
        Console c(engine, [&](const std::string& l) { out.push_back(nlohmann::json::parse(l)); });
        c.pushLines(lines);
        c.endOfInput();
        // Commands may need frames to finish, so the engine is stepped between them. The cap of
        // 600 frames, ten seconds of game time, ends the loop if a command never completes.
        for (int i = 0; i < 600 && c.betweenFrames(); ++i) engine.frame(1.f / 60.f);
        return out;
    }
    Engine engine;
};

TEST_F(SceneData, TheSplashFillsItsBarAndOpensTheMenu) {
    engine.scenes().loadNow(0);
    ASSERT_EQ(scene(), "Splash");
    // At 60 frames a second the bar gains 0.3 per second, so 60 frames give 30 %. Adding up 1/60
    // steps can land just under a rounding edge, which is why 29 % is accepted too.
    frames(61);  // the text shows the fill of the frame before: 60 frames' worth, 0.3
    const std::string percent = text("Canvas/SplashLoader/Percent");
    EXPECT_TRUE(percent == "30 %" || percent == "29 %") << percent;
    // 61 + 149 makes 210 frames, exactly 3.5 s. The splash is still the active scene here, and the
    // two frames that follow let the load take effect.
    frames(149);  // 3.5 s
    EXPECT_EQ(text("Canvas/SplashLoader/Percent"), "100 %");
    EXPECT_EQ(scene(), "Splash");
    frames(2);
    EXPECT_EQ(scene(), "Menu");
    frames(2);
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    EXPECT_TRUE(gm->buttonSound) << "the click sound is wired";
    EXPECT_EQ(engine.prefs().getInt("GamePlayHealth"), 3);
    EXPECT_EQ(engine.prefs().getInt("LEVEL_Sniper"), 1);
    EXPECT_TRUE(active("Canvas/MainMenu"));
    EXPECT_FALSE(active("Canvas/Loading"));
}

TEST_F(SceneData, ADirectStartPlaysTheMissionOnTheHud) {
    std::string why;
    // The four values are the scene, the mode, the mission and the gun: mission 2 selects "Level
    // 2" and gun 3 shows up as selectedGun. This has to run before the scene loads, since the
    // mission is set up in its first frames.
    ASSERT_TRUE(game::prepareDirectStart(engine, {"GameSniper", "sniper", 2, 3}, why)) << why;
    engine.scenes().loadNow(engine.scenes().buildIndexOf("GameSniper"));
    frames(2);
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->selectedGun, 3);
    EXPECT_TRUE(active("Canvas/Hud"));
    EXPECT_FALSE(active("Canvas/Pause"));
    EXPECT_FALSE(active("Canvas/Hud/ZoomFocusSign")) << "the scope shows only while zoomed";
    EXPECT_TRUE(active("Levels/Level 2"));
    EXPECT_FALSE(active("Levels/Level 1"));
    EXPECT_EQ(text("Canvas/Hud/EnemiesCountFrame/Count"), "5 / 5");
    // Two frames in, the countdown hasn't written its text yet, so the placeholder still shows.
    // One second later the 90 s have become 01:29.
    EXPECT_EQ(text("Canvas/Hud/TimerFrame/Timer"), "--:--");
    frames(60);
    EXPECT_EQ(text("Canvas/Hud/TimerFrame/Timer"), "01:29");  // mission 2 gives 90 s
    auto* ground = engine.findByPath("Levels/Level 2/World")->getComponent<Battlefield>();
    ASSERT_TRUE(ground);
    EXPECT_EQ(engine.findByPath("Player")->transform().position(), ground->postPoint())
        << "placed on the mission's post";

    auto r = run({"click Canvas/Hud/PauseButton", "expect status gameStatus == PAUSE",
                  "expect status screen == PAUSE"});
    for (auto& j : r) EXPECT_TRUE(j["ok"].get<bool>()) << j.dump();
    // Two seconds of frames would move a running clock on to about 01:27, so an unchanged text
    // shows that the pause holds the countdown.
    frames(120);
    EXPECT_EQ(text("Canvas/Hud/TimerFrame/Timer"), "01:29") << "paused";
    r = run({"click Canvas/Pause/Panel/Resume", "expect status gameStatus == GAME_PLAY",
             "expect timescale == 1"});
    for (auto& j : r) EXPECT_TRUE(j["ok"].get<bool>()) << j.dump();
    EXPECT_TRUE(active("Canvas/Hud"));

    // The paths are gathered before the first kill, so the loop over the children doesn't depend
    // on what a kill does to the hierarchy. Each path is quoted because names such as "Level 2"
    // contain a space.
    std::vector<std::string> kills;
    GameObject* enemies = engine.findByPath("Levels/Level 2/Enemies");
    ASSERT_TRUE(enemies);
    ASSERT_EQ(enemies->childCount(), 5);
    for (int i = 0; i < enemies->childCount(); ++i)
        kills.push_back("kill \"" + enemies->child(i)->path() + "\"");
    r = run(kills);
    for (auto& j : r) EXPECT_TRUE(j["ok"].get<bool>()) << j.dump();
    EXPECT_EQ(text("Canvas/Hud/EnemiesCountFrame/Count"), "0 / 5");
    // 130 frames are about 2.17 s, just past the two-second wait between the last kill and the
    // result.
    frames(130);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
    // Eight stars need more than 70 % of the limit, here more than 63 of the 90 seconds, and only
    // a few seconds of play have passed.
    EXPECT_EQ(gm->levelStars, 8);
    EXPECT_TRUE(active("Canvas/LevelComplete"));
}

TEST_F(SceneData, ALevelTheSceneDoesNotHaveStartsNothing) {
    std::string why;
    // The start options are accepted although the scene has no mission 37. The missing level only
    // comes to light once the scene runs, and it is then reported in the log.
    ASSERT_TRUE(game::prepareDirectStart(engine, {"GameSniper", "", 37, 0}, why)) << why;
    Log::clear();
    engine.scenes().loadNow(engine.scenes().buildIndexOf("GameSniper"));
    // Two seconds of frames give a wrongly started countdown time to replace the placeholder text,
    // so the checks below would catch it.
    frames(120);
    EXPECT_TRUE(active("Canvas/Hud"));
    EXPECT_EQ(text("Canvas/Hud/TimerFrame/Timer"), "--:--");
    EXPECT_TRUE(Log::contains("mission 37 has no level"));
    EXPECT_FALSE(Timer::current()->running());
}

TEST_F(SceneData, ContradictoryDirectStartOptionsAreRefused) {
    struct Case {
        game::DirectStart start;
        const char* says;
    };
    // In order: a mode that contradicts the scene, a gun outside 1 to 5, a mission number with the
    // menu scene, and a mode given without a mission scene. Only a fragment of each message is
    // compared, so the wording around it may change.
    const Case cases[] = {{{"GameSniper", "assault", 1, 1}, "does not match"},
                          {{"GameAssault", "", 1, 9}, "1 to 5"},
                          {{"Menu", "", 3, 0}, "with --scene GameSniper"},
                          {{"", "sniper", 0, 0}, "with --scene GameSniper"}};
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(game::prepareDirectStart(engine, c.start, why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    std::string why;
    EXPECT_TRUE(game::prepareDirectStart(engine, {"Menu", "", 0, 0}, why));
    EXPECT_EQ(GameManager::Instance(), nullptr) << "a plain start leaves the GameManager to the menu";
}

}  // namespace
