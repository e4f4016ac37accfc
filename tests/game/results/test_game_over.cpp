// The game over screen's revive: the full time limit plus 30 s, 50 health, the same mission,
// no play-health point spent, and as many revives as the player earns.
#include "tests/game/results/results_fixture.h"

#include "engine/ads/ad_player.h"

namespace mk::test {
namespace {

class Revive : public Results {
protected:
    /// Plays until the countdown ran out and the game over screen is up.
    void runOutOfTime() {
        timer->RemainingTime = 1;
        seconds(1 + 2 + 0.25f);  // the last second, then the game-over routine's 2 s
        ASSERT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
        ASSERT_TRUE(over->gameObject().activeSelf());
    }
    /// The revive button, then the rewarded video watched to the end.
    void watchVideo() {
        over->OnRewardedVideoButtonHealth();
        ads::AdPlayer& player = ads::AdPlayer::of(engine);
        ASSERT_TRUE(player.showing()) << "a rewarded video plays";
        player.end(ads::AdOutcome::Finished);
        frames(1);  // a mobile reward comes through the main-thread queue at the end of a frame
    }
};

TEST_F(Revive, RunningOutOfTimeAndWatchingAVideoResumesTheMissionWithTheLimitPlus30) {
    addAds();
    build(90, 3);
    seconds(2);
    setPref(AppConstants::GamePlayHealth, 2);
    health->setValue(0);
    runOutOfTime();
    EXPECT_FALSE(input->enabled());
    watchVideo();
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 120.f);
    EXPECT_TRUE(timer->running());
    EXPECT_EQ(health->value(), 50.f);
    EXPECT_EQ(ui->CurrentScreen, SCREEN_NAME::GAME_PLAY);
    EXPECT_TRUE(hud->gameObject().activeSelf());
    EXPECT_FALSE(over->gameObject().activeSelf());
    EXPECT_TRUE(input->enabled());
    EXPECT_TRUE(GameManager::isVideoShown);
    EXPECT_EQ(engine.timeScale(), 1.f);
    EXPECT_EQ(gm->currentLevel, 1);
    EXPECT_EQ(pref(AppConstants::GamePlayHealth), 2) << "a revive costs no play-health point";
    // The countdown goes on once a second and ends the mission again at 0.
    seconds(10);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 110.f);
    timer->RemainingTime = 1;
    seconds(3.25f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
}

TEST_F(Revive, FallingToDamageGivesTheFullLimitPlus30NotWhatWasLeftPlus30) {
    addAds();
    build(90, 3);
    seconds(2);
    timer->RemainingTime = 50;
    // The player's death: the countdown still runs while the screen shows.
    gm->gameStatus = GAME_STATUS::GAME_OVER;
    ui->Show(SCREEN_NAME::GAME_OVER);
    frames(1);
    watchVideo();
    EXPECT_FLOAT_EQ(timer->RemainingTime, 120.f);
    seconds(1);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 119.f) << "exactly one countdown runs";
}

TEST_F(Revive, HealthGrowsBy50WithinTheBarAndEveryReviveIsGranted) {
    addAds(0.25f);
    build(90, 3);
    seconds(1);
    health->maxValue = 40;  // a bar whose maximum is below 50 fills up
    health->setValue(0);
    runOutOfTime();
    watchVideo();
    EXPECT_EQ(health->value(), 40.f);
    health->maxValue = 100;
    health->setValue(20);
    seconds(1);  // the video network prepares its next video
    runOutOfTime();
    watchVideo();
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    EXPECT_EQ(health->value(), 70.f);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 120.f);
    EXPECT_EQ(AdsManager::Instance()->rewardsPaid(), 2);
}

TEST_F(Revive, AVideoClosedEarlyLeavesTheScreenAsItWas) {
    addAds();
    build(90, 3);
    seconds(2);
    runOutOfTime();
    over->OnRewardedVideoButtonHealth();
    ads::AdPlayer::of(engine).pressClose();  // SKIP while the countdown runs
    frames(2);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
    EXPECT_TRUE(over->gameObject().activeSelf());
    EXPECT_EQ(AdsManager::Instance()->rewardsPaid(), 0);
}

TEST_F(Revive, TheButtonDoesNothingWithoutAVideoOrAnAdManager) {
    build(90, 3);
    frames(1);
    runOutOfTime();
    over->OnRewardedVideoButtonHealth();  // no ad manager at all
    frames(1);
    EXPECT_FALSE(ads::AdPlayer::of(engine).showing());
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
}

}  // namespace
}  // namespace mk::test
