// The real mission scene played through the automation console as a player would: a win
// shows the message, then the results panel with an interstitial over it; Continue goes back
// to the menu scene for the level selection with the win stored. A loss shows the game over
// screen; its revive button plays a rewarded video, and the finished video puts the player
// back into the mission with the time limit plus 30 seconds.

#include <string>
#include <vector>

#include "engine/data/console.h"
#include "game/core/app_constants.h"
#include "game/mission/timer.h"
#include "game/results/ads_manager.h"
#include "tests/scenario/sniper_fixture.h"

namespace mk::test {
namespace {

class PlayedMission : public SniperMission {
protected:
    /// Runs the lines to their end; returns each command's reply.
    std::vector<nlohmann::json> play(const std::vector<std::string>& lines) {
        std::vector<nlohmann::json> out;
        Console console(engine, [&](const std::string& l) { out.push_back(nlohmann::json::parse(l)); });
        console.pushLines(lines);
        console.endOfInput();
        for (int i = 0; i < 30 * 120 && console.betweenFrames(); ++i) engine.frame(kDt);
        for (const auto& r : out) EXPECT_TRUE(r["ok"].get<bool>()) << r.dump();
        return out;
    }
};

TEST_F(PlayedMission, AWinIsShownStoredAndContinuedToTheLevelSelection) {
    ASSERT_TRUE(startMission(1));
    std::vector<std::string> lines;
    GameObject* enemies = level()->findChild("Enemies");
    for (int i = 0; i < enemies->childCount(); ++i)
        lines.push_back("kill \"" + enemies->child(i)->path() + "\"");
    lines.insert(lines.end(), {
        "wait 3",
        "expect status screen == LEVEL_COMPLETE",
        "expect active Canvas/LevelComplete/Des == true",
        "expect active Canvas/LevelComplete/MainScreen == false",
        "wait 6",  // the message panel's 6 s: then the results with an interstitial over them
        "expect ads showing.kind == interstitial",
        "adctl skip",
        "expect active Canvas/LevelComplete/MainScreen == true",
        "wait 2",
        "expect text Canvas/LevelComplete/MainScreen/Coins/Value == 2500",
    });
    play(lines);
    Preferences& p = engine.prefs();
    EXPECT_EQ(p.getInt(AppConstants::LEVEL_Sniper), 2);
    EXPECT_GE(p.getInt(AppConstants::key(AppConstants::LEVEL_STARS, 1)), 7);
    EXPECT_EQ(p.getInt(AppConstants::TOTAL_STARS), 2500);
    EXPECT_EQ(p.getInt(AppConstants::GamePlayHealth), 4);  // three at start, one for the win
    play({"press CONTINUE", "frames 2", "expect scene == Menu", "expect status gameStatus == SELECTION",
          "expect status screen == LEVEL_SELECTION"});
    EXPECT_EQ(p.getInt(AppConstants::LEVEL_Sniper), 2);
}

TEST_F(PlayedMission, TheReviveButtonPlaysAVideoAndAFinishedOneResumesTheMission) {
    ASSERT_TRUE(startMission(1));
    run(2.5f);  // the networks get their videos ready
    auto* timer = dynamic_cast<Timer*>(GameManager::TIMER.get());
    ASSERT_NE(timer, nullptr);
    timer->RemainingTime = 2;
    play({
        "wait 5",
        "expect status gameStatus == GAME_OVER",
        "expect status screen == GAME_OVER",
        "press WATCH VIDEO: REVIVE",
        "expect ads showing.kind == rewarded",
        "expect timescale == 0",
    });
    // The ad covers the game: its SKIP is the one thing a finger can reach.
    const auto shown = play({"buttons"}).back()["value"];
    ASSERT_EQ(shown.size(), 1u) << shown.dump();
    EXPECT_EQ(shown[0]["text"], "SKIP");
    play({
        "press SKIP",  // closed early: nothing paid
        "frames 2",
        "expect status gameStatus == GAME_OVER",
        "adctl mobile rewarded ready",
        "adctl video rewarded notready",
        "press WATCH VIDEO: REVIVE",
        "expect ads showing.network == mobile",
        "adctl finish",
    });
    // The reward comes from the mobile network's thread, then through the loop at a frame's end.
    auto* mobile = dynamic_cast<ads::SimulatedMobileAds*>(AdsManager::Instance()->mobile());
    ASSERT_NE(mobile, nullptr);
    mobile->flushCallbacks();
    // The revive gives the mission's whole time again and half a minute more.
    const int revived = static_cast<int>(level()->getComponent<Level>()->LevelTime) + 30;
    play({
        "frames 1",
        "expect status gameStatus == GAME_PLAY",
        "expect status screen == GAME_PLAY",
        "expect status RemainingTime == " + std::to_string(revived),
        "expect timescale == 1",
    });
}

}  // namespace
}  // namespace mk::test
