// The result screens: what a win stores (unlock, best stars and seconds, score, coins, the
// play-health point), the elapsed time, the two panels and their waits, and Continue.
#include "tests/game/results/results_fixture.h"

#include "engine/ads/ad_player.h"

namespace mk::test {
namespace {

using Keys = AppConstants;

// Runs win after win through the same result screen, one table row each, and compares the stored
// preferences before and after. The unlock moves by a single step and the records only upwards.
TEST_F(Results, AWinUnlocksOnlyFromTheHighestMissionAndKeepsTheBestResults) {
    // The first line of numbers is the state before the win followed by the win itself, the second
    // what must be stored afterwards. In the second row mission 2 is replayed with 4 unlocked and
    // 3 stars and 40 s on record: winning with 5 and 60 lifts both records and leaves the unlock
    // at 4.
    struct Case {
        const char* what;
        int mission, unlocked, storedStars, storedLeft, stars, secondsLeft;
        int wantUnlocked, wantStars, wantLeft;
    };
    const Case cases[] = {
        {"the highest mission unlocks the next", 4, 4, 0, 0, 6, 50, 5, 6, 50},
        {"a replay of an earlier mission unlocks nothing", 2, 4, 3, 40, 5, 60, 4, 5, 60},
        {"a worse replay lowers nothing", 2, 4, 5, 60, 3, 20, 4, 5, 60},
        {"an equal replay leaves the records", 2, 4, 5, 60, 5, 60, 4, 5, 60},
        {"above the stored value: stored + 1, not the mission + 1", 7, 4, 0, 0, 2, 10, 5, 2, 10},
        {"shown by the wave handler (0 and 0): records stay, unlock still", 1, 1, 4, 33, 0, 0, 2, 4, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Preferences outlive the scene load below, so without this the records of one row would
        // count as stored bests in the next.
        engine.prefs().deleteAll();
        gm->currentLevel = c.mission;
        setPref(Keys::LEVEL_Sniper, c.unlocked);
        setPref(stars(c.mission), c.storedStars);
        setPref(left(c.mission), c.storedLeft);
        engine.scenes().loadScene(2);
        frames(1);
        gm->gameStatus = GAME_STATUS::GAME_PLAY;
        build(120, 3);
        // The scene's controller knows only one level: the mission being played is entry 0.
        gm->currentLevel = 1;
        frames(1);
        gm->currentLevel = c.mission;
        // The mission is looked up at its number minus one. For mission 7 the list grows to seven
        // entries, six of them empty, and the built level sits at index 6.
        controller->levels.resize(static_cast<size_t>(c.mission));
        controller->levels.back() = Ref<Level>(level);
        showWin(c.stars, c.secondsLeft, 100);
        EXPECT_EQ(pref(Keys::LEVEL_Sniper), c.wantUnlocked);
        EXPECT_EQ(pref(stars(c.mission)), c.wantStars);
        EXPECT_EQ(pref(left(c.mission)), c.wantLeft);
        EXPECT_EQ(pref(Keys::LEVEL_Assault), 0) << "the Sniper screen raises only its own key";
    }
}

// The pay follows the second argument of build, not the stars: 12 gives 6000 here, and 4 gives
// 2000 in the star grade test, so 500 for each.
TEST_F(Results, EveryWinPaysItsCoinsAndOnePlayHealthPoint) {
    build(120, 12);
    frames(1);
    setPref(Keys::TOTAL_STARS, 100);
    setPref(Keys::GamePlayHealth, 2);
    showWin(8, 100, 100);
    EXPECT_EQ(pref(Keys::TOTAL_STARS), 6100);
    EXPECT_EQ(pref(Keys::GamePlayHealth), 3);
    EXPECT_EQ(coinsText->text, "6000");
    // A replay pays again.
    result->gameObject().setActive(false);
    // Activating the screen is what records a win, so switching it off and on stands in for a
    // second win: 6100 + 6000 coins, and 3 + 1 points.
    result->gameObject().setActive(true);
    EXPECT_EQ(pref(Keys::TOTAL_STARS), 12100);
    EXPECT_EQ(pref(Keys::GamePlayHealth), 4);
}

TEST_F(Results, TheScoreSumsStarsTimesSecondsOverEveryUnlockedMission) {
    build(120, 3);
    frames(1);
    setPref(Keys::LEVEL_Sniper, 3);
    setPref(stars(1), 8), setPref(left(1), 100);  // 800
    setPref(stars(2), 3), setPref(left(2), 10);   // 30
    setPref(stars(3), 9), setPref(left(3), 9);    // beyond the unlock after it: not counted...
    setPref(stars(4), 2), setPref(left(4), 5);    // ...mission 4 is (3 -> 4 unlocked by this win)
    // The mission played equals the highest unlocked one, so this win raises the key to 4 before
    // the sum is taken, which brings in mission 4 with its 2 x 5.
    gm->currentLevel = 3;
    controller->levels = {Ref<Level>(), Ref<Level>(), Ref<Level>(level)};
    showWin(1, 1, 100);  // worse than the stored 9 x 9
    EXPECT_EQ(pref(Keys::LEVEL_Sniper), 4);
    EXPECT_EQ(pref(Keys::SCORES), 800 + 30 + 81 + 10);
    EXPECT_EQ(scoreText->text, "921");
    // Showing it again does not add the sum twice.
    result->gameObject().setActive(false);
    result->gameObject().setActive(true);
    // The sum is computed afresh and replaces the stored score, unlike the coins, which are added
    // to what is there.
    EXPECT_EQ(pref(Keys::SCORES), 921);
}

TEST_F(Results, StoredProgressAtTheLimitSaturatesInsteadOfWrapping) {
    build(120, 3);
    frames(1);
    // Only 647 below the largest int: the 1500 coins of this win would pass it by 853, so the
    // total has to stop at the limit.
    setPref(Keys::TOTAL_STARS, 2147483000);
    setPref(Keys::GamePlayHealth, 2147483647);
    // The score runs over the unlocked missions, so this value must not be taken as the number of
    // missions to visit. The product for mission 1 alone is also far beyond an int.
    setPref(Keys::LEVEL_Sniper, 2147483647);
    setPref(stars(1), 2147483647), setPref(left(1), 2147483647);
    showWin(8, 100, 100);
    EXPECT_EQ(pref(Keys::TOTAL_STARS), 2147483647);
    EXPECT_EQ(pref(Keys::GamePlayHealth), 2147483647);
    EXPECT_EQ(pref(Keys::LEVEL_Sniper), 2147483647);
    EXPECT_EQ(pref(Keys::SCORES), 2147483647);
    EXPECT_TRUE(Log::contains("beyond the 36 missions")) << "an impossible unlock value is named once";
}

TEST(ResultTexts, ElapsedTimeIsMinutesAndWholeSeconds) {
    struct Case {
        float limit, left;
        const char* want;
    };
    // Fractions of a second are dropped (90.5 - 30 = 60.5 gives 01:00), and so are full hours:
    // 3725 s is 1 h 2 min 5 s and reads 02:05. A negative time keeps its sign in front of the
    // minutes.
    const Case cases[] = {
        {120, 45, "01:15"}, {90.5f, 30, "01:00"}, {3725, 0, "02:05"}, {60, 60, "00:00"},
        {59.9996f, 0, "01:00"},  // 59.9996 s is 60.000 s to the millisecond
        {90, 102, "-00:12"},     // won within the 30 s a revive adds
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelCompleteScreen::elapsedText(c.limit, c.left), c.want) << c.limit << " - " << c.left;
}

TEST_F(Results, TheResultShowsTheElapsedTimeAndStopsTheCountdown) {
    build(120, 3);
    frames(1);
    ASSERT_TRUE(timer->running());
    showWin(8, 45, 45);
    EXPECT_EQ(timeText->text, "01:15");
    EXPECT_FALSE(timer->running());
    seconds(3);
    // Three seconds of a live countdown would have brought this down to 42.
    EXPECT_EQ(timer->RemainingTime, 45.f);
}

TEST_F(Results, TheMessagePanelStaysSixSecondsInSniperAndEightInAssaultThenAnInterstitialShows) {
    for (bool assault : {false, true}) {
        SCOPED_TRACE(assault ? "Assault" : "Sniper");
        engine.scenes().loadScene(2);
        frames(1);
        gm->gameStatus = GAME_STATUS::GAME_PLAY;
        AdsManager* ads = AdsManager::Instance();
        // The manager from the first pass may still be there after the scene load, so one is added
        // only when none exists.
        if (!ads) ads = addAds();
        build(120, 3, assault);
        seconds(2);  // the networks get ready
        ads::AdPlayer& player = ads::AdPlayer::of(engine);
        // The count carries over from the first pass, hence the comparison with a starting figure
        // instead of 0 and 1.
        const int plays = player.playCount();
        showWin(8, 100, 100);
        const float wait = assault ? 8.f : 6.f;
        // Stops just short of the switch, so that the single frame below has to carry the wait
        // over its end; a panel that changes too early or too late fails.
        seconds(wait - 0.25f);
        EXPECT_TRUE(des->activeSelf());
        EXPECT_FALSE(mainScreen->activeSelf());
        EXPECT_EQ(player.playCount(), plays);
        frames(1);
        EXPECT_FALSE(des->activeSelf());
        EXPECT_TRUE(mainScreen->activeSelf());
        ASSERT_EQ(player.playCount(), plays + 1);
        ASSERT_NE(player.current(), nullptr);
        EXPECT_EQ(player.current()->network, "video") << "the video network is tried first";
        // Ends the video so that the Assault pass does not start with one still on screen.
        player.end(ads::AdOutcome::Finished);
    }
}

TEST_F(Results, WithoutSuccessNeitherPanelSwitchesButTheWinIsStillRecorded) {
    addAds();
    build(120, 3);
    seconds(2);
    // Hidden beforehand, so that finding it hidden at the end proves the screen did not open it.
    des->setActive(false);
    // The status decides about the panels and the interstitial, while the unlock and the
    // play-health point depend only on the screen being shown.
    gm->gameStatus = GAME_STATUS::GAME_OVER;
    timer->RemainingTime = 100;
    ui->Show(SCREEN_NAME::LEVEL_COMPLETE);
    // Longer than both the 6 s and the 8 s wait, so a switch that was merely late would show up.
    seconds(10);
    EXPECT_FALSE(des->activeSelf());
    EXPECT_FALSE(mainScreen->activeSelf());
    EXPECT_EQ(ads::AdPlayer::of(engine).playCount(), 0);
    EXPECT_EQ(pref(AppConstants::LEVEL_Sniper), 1);
    EXPECT_EQ(pref(AppConstants::GamePlayHealth), 1);
}

TEST_F(Results, TheResultsPanelDrawsTheGradeAsStarsAndCountsTheCoinsUp) {
    build(120, 4);
    frames(1);
    // The row hangs under the results panel, which stays hidden until the message panel's wait is
    // over.
    GameObject* row = engine.createObject("Stars", mainScreen);
    auto* grade = row->addComponent<StarGrade>();
    for (int i = 0; i < 8; ++i)
        grade->stars.emplace_back(engine.createObject("Star", row)->addComponent<Image>());
    grade->filled.uv = Rect{0, 0, 0.5f, 1};  // two sprites told apart by their uv
    grade->empty.uv = Rect{0.5f, 0, 0.5f, 1};
    showWin(5, 80, 80);
    // The Sniper wait in full: the panel has just opened, so the figure read below is from the
    // start of the count.
    seconds(6);
    ASSERT_TRUE(mainScreen->activeSelf());
    EXPECT_EQ(grade->shown(), 5);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(grade->stars[i]->sprite.uv, i < 5 ? grade->filled.uv : grade->empty.uv) << "star " << i;
    // The coins count up from 0 to 2000 and end on the exact figure.
    const int first = std::stoi(coinsText->text);
    EXPECT_LT(first, 2000);
    seconds(0.5f);
    const int mid = std::stoi(coinsText->text);
    EXPECT_GT(mid, first);
    EXPECT_LT(mid, 2000);
    seconds(1);
    EXPECT_EQ(coinsText->text, "2000");
}

TEST_F(Results, ContinueGoesBackToTheMenuSceneForTheLevelSelection) {
    build(120, 3);
    frames(1);
    showWin(8, 100, 100);
    // A stopped clock must not follow the player into the menu; Continue has to set it back to 1.
    engine.setTimeScale(0.f);
    result->OnContinueButton();
    frames(1);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SELECTION);
    EXPECT_EQ(engine.timeScale(), 1.f);
    EXPECT_EQ(engine.scenes().activeScene().name(), "Menu");
}

}  // namespace
}  // namespace mk::test
