// The menu scene as a player meets it: the first screen, the mode choice, the level selection's
// locks at their boundaries, choosing a mission, the top bar, the store links, and a mission
// started from the main menu with `press` alone.

#include <fstream>

#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "game/combat/rifle/gun.h"
#include "game/combat/rifle/gun_handdle.h"
#include "game/menus/level_selection.h"
#include "tests/game/menus/menu_fixture.h"

namespace mk::test {
namespace {

const std::string kLevels = "Canvas/LevelSelection/";

TEST_F(MenuScene, AFreshStartOpensTheMainMenuAndAResultReturnsToTheLevelSelection) {
    openMenu();
    EXPECT_EQ(screens(), nlohmann::json({"MAIN_MENU"}));
    const auto listed = run({"buttons"})[0]["value"];
    EXPECT_NE(listed.dump().find("\"PLAY\""), std::string::npos) << listed.dump();
    EXPECT_EQ(listed.dump().find("LevelSelection"), std::string::npos) << "hidden screens list nothing";

    // Back from a won mission: the result screen set SELECTION before loading the menu. The
    // mode just played stays: after an Assault win the Assault missions show, not Sniper's.
    gm().GameMode = GAME_MODE::Assault;
    gm().gameStatus = GAME_STATUS::SELECTION;
    openMenu();
    EXPECT_EQ(screens(), nlohmann::json({"LEVEL_SELECTION"}));
    EXPECT_EQ(gm().GameMode, GAME_MODE::Assault) << "CONTINUE after an Assault mission led to the Sniper missions";
    EXPECT_TRUE(active(kLevels + "ChapterPanel"));
    EXPECT_TRUE(active(kLevels + "Header/AssaultTitle"));
    EXPECT_FALSE(active(kLevels + "Header/SniperTitle"));
    ok({"press \"chapter 1\"", "frames 1"});
    EXPECT_TRUE(active(kLevels + "AssaultGrids/Chapter1"));
    EXPECT_FALSE(active(kLevels + "SniperGrids"));

    // Any other way into the menu starts the level selection in Sniper mode again.
    gm().gameStatus = GAME_STATUS::GAME_OVER;
    openMenu();
    EXPECT_EQ(screens(), nlohmann::json({"MAIN_MENU"}));
    EXPECT_EQ(gm().GameMode, GAME_MODE::Sniper) << "a new level selection starts in Sniper mode";
    gm().gameStatus = GAME_STATUS::SELECTION;
    openMenu();
    EXPECT_TRUE(active(kLevels + "Header/SniperTitle"));
    EXPECT_FALSE(active(kLevels + "Header/AssaultTitle"));
}

TEST_F(MenuScene, TheModeIsChosenBeforeTheLevelSelectionAndHoldsUntilChangedAgain) {
    openMenu();
    ok({"press PLAY", "expect screen contains MODE_SELECTION", "press assault",
        "expect screen == [\"LEVEL_SELECTION\"]", "expect status GameMode == Assault"});
    EXPECT_TRUE(active(kLevels + "Header/AssaultTitle"));
    EXPECT_FALSE(active(kLevels + "Header/SniperTitle"));
    ok({"press \"CHAPTER 1\""});
    EXPECT_TRUE(active(kLevels + "AssaultGrids/Chapter1"));
    EXPECT_FALSE(active(kLevels + "SniperGrids"));
    // Back twice: the grid, then the main menu; the mode stays Assault.
    ok({"press back", "expect screen == [\"LEVEL_SELECTION\"]", "press back", "expect screen == [\"MAIN_MENU\"]",
        "expect status GameMode == Assault"});
    ok({"press play", "press back", "expect screen == [\"MAIN_MENU\"]"});
}

struct LockCase {
    int stored;  // the mode's "LEVEL_" value
    int other;   // the other mode's
    int open;    // missions that should be open
};

TEST_F(MenuScene, ChapterAndMissionLocksFollowTheStoredProgressInBothModes) {
    const LockCase cases[] = {{12, 1, 12}, {13, 1, 13}, {24, 1, 24}, {25, 1, 25}, {36, 1, 36},
                              {37, 1, 37}, {1000, 1, 37}, {0, 1, 1}, {-5, 1, 1}, {1, 13, 1}};
    openMenu();  // the first run writes the defaults; the cases overwrite them
    for (const char* mode : {"Sniper", "Assault"}) {
        const std::string other = std::string(mode) == "Sniper" ? "Assault" : "Sniper";
        for (const LockCase& c : cases) {
            SCOPED_TRACE(std::string(mode) + " stored " + std::to_string(c.stored) + ", " + other + " " +
                         std::to_string(c.other));
            engine.prefs().setInt(std::string("LEVEL_") + mode, c.stored);
            engine.prefs().setInt("LEVEL_" + other, c.other);
            openMenu();
            ok({"press play", std::string("press ") + mode});
            EXPECT_EQ(active(kLevels + "ChapterPanel/Chapter2/Lock"), c.open < 13);
            EXPECT_EQ(active(kLevels + "ChapterPanel/Chapter3/Lock"), c.open < 25);
            const int reached = std::max(c.open, c.other);
            for (int chapter = 1; chapter <= 3; ++chapter) {
                run({"press \"chapter " + std::to_string(chapter) + "\""});
                const std::string grid = kLevels + mode + "Grids/Chapter" + std::to_string(chapter);
                const bool opens = reached > (chapter - 1) * 12;
                ASSERT_EQ(active(grid), opens) << "chapter " << chapter;
                if (!opens) continue;
                for (int n = (chapter - 1) * 12 + 1; n <= chapter * 12; ++n)
                    EXPECT_EQ(active(grid + "/" + std::to_string(n) + "/Lock"), n > c.open) << "mission " << n;
                ok({"press back"});
            }
        }
    }
}

TEST_F(MenuScene, AnOpenMissionIsChosenAndEnlargedALockedOneCannotBe) {
    openMenu();
    engine.prefs().setInt("LEVEL_Sniper", 5);
    ok({"press play", "press sniper", "press \"chapter 1\"", "press 3", "wait 1.2"});
    const std::string grid = kLevels + "SniperGrids/Chapter1/";
    EXPECT_EQ(gm().currentLevel, 3);
    EXPECT_TRUE(active(kLevels + "Play"));
    auto scale = [&](int n) { return engine.findByPath(grid + std::to_string(n))->transform().localScale(); };
    EXPECT_NEAR(scale(3).x, LevelSelection::kSelectedScale.x, 1e-3f);
    EXPECT_NEAR(scale(1).x, LevelSelection::kNormalScale.x, 1e-3f);

    ok({"press 9", "wait 1.2"});
    EXPECT_EQ(gm().currentLevel, 3) << "a locked mission is not chosen";
    EXPECT_FALSE(active(kLevels + "Play"));
    EXPECT_NEAR(scale(3).x, LevelSelection::kNormalScale.x, 1e-3f) << "the chosen button shrinks back";
    const auto r = run({"press play"});
    EXPECT_FALSE(r[0]["ok"].get<bool>()) << "Play is gone: " << r[0].dump();

    ok({"press 4", "wait 1.2", "press 2", "wait 1.2"});
    EXPECT_EQ(gm().currentLevel, 2);
    EXPECT_NEAR(scale(2).y, LevelSelection::kSelectedScale.y, 1e-3f);
    EXPECT_NEAR(scale(4).y, LevelSelection::kNormalScale.y, 1e-3f);
}

TEST_F(MenuScene, TheTopBarShowsTheStoredScoreCoinsAndPlayHealth) {
    openMenu();
    EXPECT_EQ(text("Canvas/MainMenu/TopBar/Health/Value"), "3");
    EXPECT_EQ(text("Canvas/MainMenu/TopBar/Coins/Value"), "0");
    // The score is stars times seconds left summed, so its badge says SCORE rather than
    // showing a star; the tap counter under the coins shows its count from the start.
    EXPECT_EQ(text("Canvas/MainMenu/TopBar/Score/Caption"), "SCORE");
    EXPECT_EQ(engine.findByPath("Canvas/MainMenu/TopBar/Score/Icon"), nullptr);
    EXPECT_EQ(text("Canvas/MainMenu/TopBar/Taps"), "{5}");
    engine.prefs().setInt("SCORES", 4321);
    engine.prefs().setInt("TOTAL_STARS", 12500);
    engine.prefs().setInt("GamePlayHealth", 4);
    ok({"press play", "press sniper"});
    EXPECT_EQ(text("Canvas/MainMenu/TopBar/Taps"), "{7}") << "two taps counted, on PLAY and SNIPER";
    EXPECT_EQ(text(kLevels + "Header/TopBar/Score/Value"), "4321");
    EXPECT_EQ(text(kLevels + "Header/TopBar/Coins/Value"), "12500");
    EXPECT_EQ(text(kLevels + "Header/TopBar/Health/Value"), "4");
    ok({"press back"});
    EXPECT_EQ(text("Canvas/MainMenu/TopBar/Coins/Value"), "12500") << "refreshed when the main menu shows again";
}

TEST_F(MenuScene, EachStoreLinkOpensItsConfiguredAddress) {
    std::ifstream f(std::string(MK_CONTENT_DIR) + "/settings/StoreLinks.json");
    const auto links = nlohmann::json::parse(f);
    openMenu();
    const Platform& p = Platform::of(engine);
    const std::pair<const char*, const char*> buttons[] = {
        {"RATE US", "gameStoreLink"}, {"MORE GAMES", "developerLink"}, {"CONVOY STRIKE", "crossPromoLink"}};
    for (auto [label, key] : buttons) {
        ok({std::string("press \"") + label + "\""});
        EXPECT_EQ(p.lastOpenedURL(), links[key].get<std::string>()) << label;
    }
    EXPECT_EQ(screens(), nlohmann::json({"MAIN_MENU"})) << "the menu stays";
}

// Main menu to a loaded mission of the chosen mode and number, as a tester would: reading
// labels and pressing them, through the weapon shop (one case buys the second gun) and the
// briefing, whose start appears once the orders are typed.
TEST_F(MenuScene, PressingThroughTheMenusStartsTheChosenMission) {
    struct Case {
        const char* mode;
        const char* scene;
        int mission;
        int coins;  // enough for gun 2 when 10000 or more
        int gun;
        const char* rifle;
    };
    for (const Case& c : {Case{"ASSAULT", "GameAssault", 2, 12000, 2, "AssaultGun2"},
                          Case{"SNIPER", "GameSniper", 3, 0, 1, "SniperGun1"}}) {
        SCOPED_TRACE(c.scene);
        openMenu();
        engine.prefs().setInt("LEVEL_Sniper", 3);
        engine.prefs().setInt("LEVEL_Assault", 2);
        engine.prefs().setInt("TOTAL_STARS", c.coins);
        const int health = engine.prefs().getInt("GamePlayHealth");
        ok({"press play", std::string("press ") + c.mode, "press \"Chapter 1\"",
            "press " + std::to_string(c.mission), "press play", "expect screen == [\"SELECTION_MENU\"]"});
        if (c.gun > 1) ok({"press upgrade", "press close"});
        ok({"press start", "expect active Canvas/SelectionMenu/Briefing == true", "wait 4", "press start"});
        EXPECT_EQ(engine.prefs().getInt("GamePlayHealth"), health - 1) << "one play-health point spent";
        ASSERT_TRUE(waitForScene(c.scene));
        frames(3);
        EXPECT_EQ(gm().currentLevel, c.mission);
        EXPECT_EQ(gm().selectedGun, c.gun);
        EXPECT_EQ(gm().gameStatus, GAME_STATUS::GAME_PLAY);
        ASSERT_NE(engine.findByPath("Levels/Level " + std::to_string(c.mission)), nullptr);
        for (int n = 1; n <= 3; ++n) {
            GameObject* level = engine.findByPath("Levels/Level " + std::to_string(n));
            if (level) EXPECT_EQ(level->activeInHierarchy(), n == c.mission) << "level " << n;
        }
        EXPECT_TRUE(shows("GAME_PLAY"));
        const GunHanddle* hand = engine.findObjectOfType<GunHanddle>();
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(hand->CurrentGun.get(), nullptr);
        EXPECT_EQ(hand->CurrentGun->gameObject().name(), c.rifle) << "the shop's gun is equipped";
        EXPECT_TRUE(hand->CurrentGun->gameObject().activeInHierarchy());
        gm().gameStatus = GAME_STATUS::BEGIN;
    }
}

}  // namespace
}  // namespace mk::test
