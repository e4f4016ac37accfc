// The countdown: its mm:ss display, the one-routine rule, the revive's refill, pause freezing
// it, a limit with a fraction that never reads exactly zero, and long frames losing it no time.
#include "tests/game/mission/mission_fixture.h"

using namespace mk;
using mk::test::Mission;

namespace {

using Countdown = Mission;

TEST_F(Countdown, Display) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{119, "01:59"}, {3725, "02:05"}, {0, "00:00"},  {59.9f, "00:59"},
                          {600, "10:00"}, {-0.5f, "00:00"}, {-3, "00:00"}, {3599, "59:59"}};
    for (const Case& c : cases) EXPECT_EQ(Timer::format(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(Timer::format(std::numeric_limits<float>::quiet_NaN()), "00:00");
}

TEST_F(Countdown, ATwoMinuteMissionCountsDownEachSecondOfGameTime) {
    build({{120, 3}});
    clock->text = "--:--";
    frames(1);
    EXPECT_EQ(clock->text, "--:--") << "the text changes only when a step ends";
    seconds(0.75f);
    EXPECT_EQ(clock->text, "--:--");
    seconds(0.25f);
    EXPECT_EQ(clock->text, "01:59");
    EXPECT_FLOAT_EQ(timer->RemainingTime, 119.f);
    seconds(60);
    EXPECT_EQ(clock->text, "00:59");
}

TEST_F(Countdown, LongAndUnevenFramesLoseItNoTime) {
    // A slow device: frames of 0.3 s (and the bullet camera's slow ones in between) used to end
    // each second up to a frame late, so 27 s of game time took 22 off the clock.
    build({{120, 3}});
    frames(1);
    double start = engine.time().time;
    for (int i = 0; i < 100; ++i) engine.frame(i % 10 == 9 ? 0.01f : 0.3f);
    const double elapsed = engine.time().time - start;
    EXPECT_NEAR(120.0 - timer->RemainingTime, elapsed, 1.0) << "after " << elapsed << " s of game time";
}

TEST_F(Countdown, StartingItAgainDoesNotRunASecondCountdown) {
    build({{120, 3}});
    frames(1);
    seconds(10.5f);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 110.f);
    // The revive after a death with time still left: refill and start again.
    timer->RemainingTime = 150.f;
    timer->StartCountdown();
    timer->StartCountdown();
    seconds(5);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 145.f) << "one step per second, not two or three";
}

TEST_F(Countdown, TheReviveAfterATimeOutRunsANewCountdown) {
    build({{2, 1}});
    frames(1);
    seconds(2);
    EXPECT_FALSE(timer->running());
    seconds(2.5f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
    gm->gameStatus = GAME_STATUS::GAME_PLAY;
    timer->RemainingTime = level()->LevelTime + 30;
    timer->StartCountdown();
    EXPECT_TRUE(timer->running());
    seconds(3);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 29.f);
    EXPECT_EQ(clock->text, "00:29");
}

TEST_F(Countdown, ALimitWithAFractionNeverReachesExactlyZero) {
    build({{2.5f, 1}});
    frames(1);
    seconds(3);
    EXPECT_FLOAT_EQ(timer->RemainingTime, -0.5f);
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(clock->text, "00:00");
    seconds(3);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY) << "no game over started";
}

TEST_F(Countdown, ThePauseFlagKeepsStepsFromSubtracting) {
    build({{120, 3}});
    frames(1);
    seconds(1);
    timer->IsPause = true;
    clock->text = "";
    seconds(3);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 119.f);
    EXPECT_EQ(clock->text, "01:59") << "refreshed with the same value";
    timer->IsPause = false;
    seconds(1);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 118.f);
}

TEST_F(Countdown, APauseOfAnyLengthCostsNoCountdownTime) {
    build({{120, 3}});
    frames(1);
    seconds(2.5f);  // half way through the third second
    EXPECT_FLOAT_EQ(timer->RemainingTime, 118.f);
    hud->OnPauseButton();
    frames(400);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 118.f);
    pause->OnResumeButton();
    seconds(0.25f);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 118.f) << "the second in progress goes on";
    seconds(0.5f);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 117.f);
}

TEST_F(Countdown, ItBelongsToTheMissionNotToTheHud) {
    build({{120, 3}});
    frames(1);
    ui->Show(SCREEN_NAME::LEVEL_COMPLETE);  // the HUD and its countdown text go inactive
    EXPECT_FALSE(on(hud));
    seconds(3);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 117.f);
    timer->StopCountdown();  // as the result screens do
    EXPECT_FALSE(timer->running());
    seconds(3);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 117.f);
}

}  // namespace
