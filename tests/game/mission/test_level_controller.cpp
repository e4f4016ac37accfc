// The level controller: mission set-up, the difficulty's time limit, star grading, and the win
// and game-over routines racing each other.
#include "engine/core/log.h"
#include "game/mission/custom_action_camera.h"
#include "tests/game/mission/mission_fixture.h"

using namespace mk;
using mk::test::Mission;

namespace {

using Controller = Mission;

TEST_F(Controller, TheFirstRunSetsTheSelectedMissionUp) {
    gm->currentLevel = 2;
    // The stars, the remaining time and the finish flag get leftovers as if from an earlier
    // mission, so the zero and false checks below prove that set-up clears them.
    gm->levelStars = 5;
    gm->levelRemainingTime = 40;
    gm->isReadyToFinish = true;
    // Each pair is a level's time limit in seconds and its enemy count. Mission numbers start at
    // 1, so currentLevel 2 selects levels[1], the 90-second level with 4 enemies.
    build({{60, 2}, {90, 4}, {30, 1}});
    frames(2);
    EXPECT_TRUE(on(hud));
    EXPECT_FALSE(on(levels[0]));
    EXPECT_TRUE(on(levels[1]));
    EXPECT_FALSE(on(levels[2]));
    EXPECT_EQ(gm->levelStars, 0);
    EXPECT_EQ(gm->levelRemainingTime, 0);
    EXPECT_FALSE(gm->isReadyToFinish);
    EXPECT_EQ(player->transform().position(), (Vec3{2, 2, 3}));
    EXPECT_NEAR(player->transform().eulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(levels[1]->TotalEnemies, 4);
    EXPECT_EQ(levels[1]->RemainingEnemies(), 4);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 90.f);
    EXPECT_TRUE(timer->running());
    EXPECT_EQ(counter->text, "4 / 4");
    EXPECT_EQ(hud->ZoomFocusSign.get(), scope);
    EXPECT_TRUE(hud->ZoomSlider);
}

TEST_F(Controller, AMissionNumberWithoutALevelShowsTheHudAndStartsNothing) {
    // With two levels, 3 is one past the end, 0 and -4 lie below the first mission and 1000000 is
    // far out. Each case restarts and clears the log, so a message from the case before can't
    // satisfy the check.
    for (int bad : {3, 0, -4, 1000000}) {
        restart();
        Log::clear();
        gm->currentLevel = bad;
        build({{60, 2}, {90, 4}});
        frames(8);
        EXPECT_TRUE(on(hud)) << bad;
        EXPECT_FALSE(on(levels[0]));
        EXPECT_FALSE(on(levels[1]));
        EXPECT_FALSE(timer->running());
        EXPECT_EQ(clock->text, "") << "no countdown ran";
        EXPECT_EQ(counter->text, "");
        EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
        EXPECT_TRUE(Log::contains("has no level")) << bad;
    }
}

TEST_F(Controller, OutsideGamePlayOnlyTheHudIsShown) {
    gm->gameStatus = GAME_STATUS::BEGIN;
    build();
    frames(8);
    EXPECT_TRUE(on(hud));
    EXPECT_FALSE(on(levels[0]));
    EXPECT_FALSE(timer->running());
}

TEST_F(Controller, TheDifficultyShortensTheLimitOnceBeforeTheCountdown) {
    struct Case {
        int mode;
        float limit;
    };
    // Mode 2 leaves two thirds of 120 and mode 3 leaves half; mode 1 and the other values, 0 and
    // 7, leave the limit whole.
    for (Case c : {Case{1, 120}, Case{2, 80}, Case{3, 60}, Case{0, 120}, Case{7, 120}}) {
        restart();
        gm->mode = c.mode;
        build({{120, 3}});
        frames(1);
        EXPECT_FLOAT_EQ(levels[0]->LevelTime, c.limit) << c.mode;
        EXPECT_FLOAT_EQ(timer->RemainingTime, c.limit) << c.mode;
        // If the scaling were repeated on a later frame, mode 2's 80 would drop to about 53.
        frames(8);
        EXPECT_FLOAT_EQ(levels[0]->LevelTime, c.limit) << "scaled once only";
    }
    // Hard: the same seconds left grade against the shortened limit.
    EXPECT_EQ(GameController::starsFor(45, 60), 8);
    // 45 of 120 is 37.5 %, which falls in the fourth tenth, while 45 of 60 is 75 % and already
    // past the 70 % needed for 8.
    EXPECT_EQ(GameController::starsFor(45, 120), 4);
}

TEST_F(Controller, StarsAtTheBoundaries) {
    struct Case {
        float remaining, limit;
        int stars;
    };
    // Each star covers a tenth of the limit, and a band includes its upper edge: 70 of 100 earns
    // 7, 70.5 earns 8, and 84 of 120 is again exactly 70 %. Results stay within 1 to 8, so no time
    // left, a negative time and a zero limit still earn 1.
    const Case cases[] = {{70, 100, 7},   {70.5f, 100, 8}, {10, 100, 1}, {10.5f, 100, 2},
                          {100, 100, 8},  {0, 100, 1},     {-1, 100, 1}, {60, 100, 6},
                          {60.5f, 100, 7}, {20.5f, 100, 3}, {50, 0, 1},  {84, 120, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(GameController::starsFor(c.remaining, c.limit), c.stars)
            << c.remaining << " of " << c.limit;
}

TEST_F(Controller, TheLastKillWinsTwoSecondsLaterWithTheTimeThenLeft) {
    build({{100, 2}});
    frames(1);
    // Stopping the countdown freezes 65.7 through the wait, so the saved time doesn't depend on
    // the frames run. It is cut to 65, not rounded to 66, and lies between 60 and 70 % of the
    // limit, hence 7 stars.
    timer->StopCountdown();
    timer->RemainingTime = 65.7f;
    kill();
    kill();
    EXPECT_EQ(counter->text, "0 / 2");
    // The checks at 1.75 s and 2.25 s after the kills bracket the two-second wait by one
    // quarter-second frame on either side.
    seconds(1.75f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY) << "not before two seconds";
    EXPECT_TRUE(input->enabled());
    seconds(0.5f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
    EXPECT_EQ(gm->levelRemainingTime, 65);
    EXPECT_EQ(gm->levelStars, 7);
    EXPECT_TRUE(on(result));
    EXPECT_FALSE(on(hud));
    EXPECT_FALSE(input->enabled());
    EXPECT_EQ(ui->CurrentScreen, SCREEN_NAME::LEVEL_COMPLETE);
}

TEST_F(Controller, TwoKillsInOneMomentRunTwoWinRoutinesAndOnlyTheFirstActs) {
    build({{100, 1}});
    frames(1);
    kill();
    kill();  // -1: a second win routine
    EXPECT_EQ(level()->RemainingEnemies(), -1);
    // Both waits began at the same moment, so 2.5 s outlasts the two of them and the second
    // routine has had its chance to act.
    seconds(2.5f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
    EXPECT_TRUE(on(result));
    EXPECT_EQ(ui->LastScreen, SCREEN_NAME::GAME_PLAY) << "the result was shown once";
}

TEST_F(Controller, TimeRunningOutDuringTheWinWaitShowsNothing) {
    build({{3, 1}});
    frames(1);
    seconds(1.5f);
    kill();  // win at about 3.5 s, time out at 3 s, game over would be at 5 s
    // This ends about 5.5 s in, beyond the 5 s at which a game over would have appeared, so its
    // absence is not merely a matter of checking too early.
    seconds(4);
    EXPECT_EQ(timer->RemainingTime, 0.f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
    EXPECT_TRUE(on(result));
    EXPECT_FALSE(on(over));
}

TEST_F(Controller, ADeathDuringTheWinWaitIsNotOverturned) {
    build({{100, 1}});
    frames(1);
    kill();
    seconds(1);
    gm->gameStatus = GAME_STATUS::GAME_OVER;  // the player's death, at once
    ui->Show(SCREEN_NAME::GAME_OVER);
    // Three seconds after the kill the win wait is over. The routine has to look at the status
    // again after waiting, or it would replace GAME_OVER with SUCCESS.
    seconds(2);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
    EXPECT_TRUE(on(over));
    EXPECT_FALSE(on(result));
    EXPECT_FALSE(input->enabled()) << "every end routine switches the input off";
}

TEST_F(Controller, TimeRunningOutEndsInGameOverTwoSecondsLater) {
    build({{3, 2}});
    frames(1);
    seconds(3);
    EXPECT_EQ(clock->text, "00:00");
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    seconds(2);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
    EXPECT_TRUE(on(over));
    EXPECT_FALSE(on(hud));
    EXPECT_FALSE(input->enabled());
    EXPECT_FALSE(timer->running());
}

TEST_F(Controller, PausingDuringTheWinWaitDelaysTheResult) {
    build({{100, 1}});
    frames(1);
    kill();
    seconds(1);
    hud->OnPauseButton();
    frames(40);  // ten seconds of real time paused
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::PAUSE);
    pause->OnResumeButton();
    // The wait counts game time: 1 s before the pause plus 0.75 s is still short of two seconds,
    // and the next 0.5 s passes them. Counted in real time, the paused frames would have used it
    // up.
    seconds(0.75f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    seconds(0.5f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
}

TEST_F(Controller, ALevelWithoutEnemiesIsWonTwoSecondsAfterItStarts) {
    build({{100, 0}});
    // No kill ever happens here, so the win has to start from the enemy count being zero at
    // set-up.
    frames(2);
    EXPECT_EQ(counter->text, "0 / 0");
    seconds(2);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
    EXPECT_EQ(gm->levelStars, 8);
}

TEST_F(Controller, TheActionCameraIsOnWhileOneOrNoEnemyIsLeft) {
    build();
    GameObject* group = engine.createObject("Group");
    group->setTag("EnemiesGroup");
    GameObject* enemies = engine.createObject("Enemies", group);
    std::vector<GameObject*> soldiers;
    for (int i = 0; i < 3; ++i) soldiers.push_back(engine.createObject("S", enemies));
    soldiers[2]->setActive(false);  // inactive ones count too
    GameObject* cam = engine.createObject("ActionCam");
    auto* ac = engine.createObject("AC")->addComponent<CustomActionCamera>();
    ac->ActionCam = cam;
    // The fixture's controller object carries the tag too; the first tagged object is used, so
    // take the tag off it for this test.
    controller->gameObject().setTag("Untagged");
    frames(1);
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_EQ(ac->TotalEnemies, 3);
    engine.destroy(soldiers[0]);
    engine.destroy(soldiers[1]);
    // The soldier left over is the inactive one, so both the count of 1 and the camera coming on
    // depend on counting inactive objects.
    frames(2);
    EXPECT_TRUE(cam->activeSelf());
    EXPECT_EQ(ac->RemainingEnemies, 1);
    gm->gameStatus = GAME_STATUS::PAUSE;
    // One remaining enemy would switch the rig on during play. Turning it off by hand makes a
    // write during the pause visible.
    cam->setActive(false);
    frames(2);
    EXPECT_FALSE(cam->activeSelf()) << "outside GAME_PLAY the rig keeps its state";
}

}  // namespace
