// The HUD and the pause screen: the enemy counter, the pause button, resume, the pause
// screen's interstitial that only a second of running game time reaches, Esc and the window's
// focus, and the aiming cross behind the scope.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/methods.h"
#include "engine/data/console.h"
#include "engine/platform/input.h"
#include "game/mission/low_time_warning.h"
#include "game/mission/mission_focus.h"
#include "tests/game/mission/mission_fixture.h"

using namespace mk;
using mk::test::Mission;

namespace {

// Counts how often the pause screen asks for an interstitial; nothing is shown.
struct AdsManager : Component {
    std::string_view typeName() const override { return "AdsManager"; }
    int interstitials = 0;
    void ShowInterstitialVideoAd() { ++interstitials; }
};

class Hud : public Mission {
protected:
    void SetUp() override {
        // The base set-up comes first, before this fixture adds its own object to the engine.
        Mission::SetUp();
        MethodRegistry::global().add<AdsManager>("ShowInterstitialVideoAd",
                                                 &AdsManager::ShowInterstitialVideoAd);
        ads = engine.createObject("Ads")->addComponent<AdsManager>();
    }
    // Belongs to the "Ads" object in the engine; the fixture only borrows it.
    AdsManager* ads = nullptr;
};

TEST_F(Hud, TheCounterShowsRemainingOfTotal) {
    build({{120, 12}});
    frames(2);
    EXPECT_EQ(counter->text, "12 / 12");
    kill();
    // Read straight after the kill, with no frame in between, so the counter has to be updated by
    // the kill itself.
    EXPECT_EQ(counter->text, "11 / 12");
    EXPECT_EQ(GamePlayUI::current(), hud);
}

TEST_F(Hud, TheScopeOverlayAndTheBulletEffectAreFoundByNameWhereverTheySit) {
    // Has to be set before build(), which makes the HUD. With these two children in front, a
    // lookup by position would pick the wrong object.
    leadingHudChildren = {"Backdrop", "Vignette"};
    build();
    frames(1);
    ASSERT_TRUE(hud->ZoomFocusSign);
    EXPECT_EQ(hud->ZoomFocusSign.get(), scope);
    EXPECT_EQ(hud->scopeOverlay(), scope);
    ASSERT_TRUE(hud->BulletEffect);
    EXPECT_EQ(hud->BulletEffect->name(), "BulletEffect");
}

TEST_F(Hud, PauseFreezesTimeAndShowsThePauseScreen) {
    build();
    frames(2);
    // Emptied first so that the "Pause0" found below can only come from this press.
    Log::clear();
    hud->OnPauseButton();
    EXPECT_TRUE(timer->IsPause);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::PAUSE);
    EXPECT_TRUE(on(pause));
    EXPECT_FALSE(on(hud));
    EXPECT_EQ(engine.timeScale(), 0.f);
    EXPECT_TRUE(Log::contains("Pause0"));

    // Resume has to undo each part of the pause: the timer, the status, the time scale and the two
    // screens.
    pause->OnResumeButton();
    EXPECT_FALSE(timer->IsPause);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    EXPECT_EQ(engine.timeScale(), 1.f);
    EXPECT_TRUE(on(hud));
    EXPECT_FALSE(on(pause));
    EXPECT_EQ(ui->CurrentScreen, SCREEN_NAME::GAME_PLAY);
}

TEST_F(Hud, PauseDoesNothingOutsideGamePlay) {
    build();
    frames(2);
    // PAUSE is in the list too, so a press while already paused must not pause again.
    for (GAME_STATUS s : {GAME_STATUS::SUCCESS, GAME_STATUS::GAME_OVER, GAME_STATUS::PAUSE,
                          static_cast<GAME_STATUS>(7)}) {
        // Only the status is changed by hand. Timer, screens and time scale are still those of
        // running play, so a change in them would come from the button.
        gm->gameStatus = s;
        hud->OnPauseButton();
        EXPECT_FALSE(on(pause));
        EXPECT_FALSE(timer->IsPause);
        EXPECT_EQ(engine.timeScale(), 1.f);
    }
}

TEST_F(Hud, TheInterstitialNeedsASecondOfGameTimeOnTheFirstPause) {
    build();
    frames(2);
    hud->OnPauseButton();
    // Frames still run here, but at time scale 0 they add no game time, so the routine's one
    // second wait does not advance.
    frames(20);
    EXPECT_EQ(ads->interstitials, 0) << "the pause screen stopped game time itself";
    pause->OnResumeButton();
    seconds(2);
    EXPECT_EQ(ads->interstitials, 0) << "resuming hid the pause screen and ended the routine";

    // A second pause does not start the routine again, even if time runs meanwhile.
    hud->OnPauseButton();
    frames(1);
    // Lets time run by hand while the pause screen stays up. In the next test this brings the
    // interstitial on a first pause; here the routine was already used up, so the count stays 0.
    engine.setTimeScale(1.f);
    seconds(2);
    EXPECT_EQ(ads->interstitials, 0);
}

TEST_F(Hud, TheInterstitialShowsWhenTimeRunsOnUnderThePauseScreen) {
    build();
    frames(2);
    hud->OnPauseButton();
    frames(1);  // the pause screen's first run
    engine.setTimeScale(1.f);
    // A quarter of a second more than the routine waits, so the interstitial is due exactly once.
    seconds(1.25f);
    EXPECT_EQ(ads->interstitials, 1);
}

}  // namespace

namespace {

// Adds MissionFocus to a built mission and drives it with console lines, so key presses and focus
// changes pass through the same input as in a scripted run.
class HudFocus : public Hud {
protected:
    void SetUp() override {
        Hud::SetUp();
        // Set before build() so that the tests make no sound.
        AudioSystem::setForceSilent(true);
        build();
        focus = ui->gameObject().addComponent<MissionFocus>();
        frames(2);
    }
    // The input state is reached through a static call and may outlive the test, so a test that
    // ended without focus could leave the next one paused.
    void TearDown() override { Input::current().setFocus(true); }
    // Runs console lines as a script would, between frames.
    void script(std::vector<std::string> lines) {
        // Each reply must report ok, so a mistyped or refused command fails the test instead of
        // passing unnoticed.
        Console c(engine, [](const std::string& reply) { EXPECT_NE(reply.find("\"ok\":true"), std::string::npos) << reply; });
        c.pushLines(lines);
        c.endOfInput();
        // betweenFrames() runs before each frame and ends the loop once it returns false. The
        // limit of 100 frames keeps a script that never finishes from hanging the test.
        for (int i = 0; i < 100 && c.betweenFrames(); ++i) engine.frame(kDt);
    }
    void press(const char* key) { script({std::string("key ") + key}); }
    MissionFocus* focus = nullptr;
};

TEST_F(HudFocus, EscPausesAndASecondEscResumes) {
    press("escape");
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::PAUSE);
    EXPECT_TRUE(on(pause));
    EXPECT_EQ(engine.timeScale(), 0.f);
    press("escape");
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    EXPECT_TRUE(on(hud));
    EXPECT_FALSE(on(pause));
    EXPECT_EQ(engine.timeScale(), 1.f);
    // Outside play and pause (a result screen is up) Esc changes nothing.
    gm->gameStatus = GAME_STATUS::SUCCESS;
    // The status was set by hand with the HUD still up, so a pause screen appearing here could
    // only come from this key.
    press("escape");
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
    EXPECT_FALSE(on(pause));
}

TEST_F(HudFocus, LosingTheFocusPausesAndMutesUntilItComesBack) {
    AudioSystem& audio = AudioSystem::of(engine);
    script({"focus lost"});
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::PAUSE);
    EXPECT_TRUE(on(pause));
    EXPECT_TRUE(timer->IsPause);
    // Losing the focus does two things, pausing the mission and pausing the audio, and only the
    // second is undone when the focus returns.
    EXPECT_TRUE(audio.paused());
    script({"focus gained"});
    EXPECT_FALSE(audio.paused()) << "the sound comes back with the focus";
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::PAUSE) << "the player resumes when ready";

    // Sound the settings switched off stays off after the focus returns.
    pause->OnResumeButton();
    // Pauses the audio from outside before the focus goes. MissionFocus must notice that this
    // silence is not its own and leave it alone, which muting() confirms at the end.
    audio.setPaused(true);
    Input::current().setFocus(false);
    // A frame after each change lets MissionFocus see the loss and the return separately; without
    // it the two would cancel out unseen.
    frames(1);
    Input::current().setFocus(true);
    frames(1);
    EXPECT_TRUE(audio.paused());
    EXPECT_FALSE(focus->muting());
}

TEST_F(HudFocus, TheAimingCrossHidesWhileTheScopeIsUp) {
    GameObject* cross = engine.createObject("Crosshair", &hud->gameObject());
    hud->Crosshair = Ref<GameObject>(cross);
    scope->setActive(true);
    // The cross follows the scope on the next frame, not at the moment the scope is switched.
    frames(1);
    EXPECT_FALSE(cross->activeSelf());
    scope->setActive(false);
    frames(1);
    EXPECT_TRUE(cross->activeSelf());
}

}  // namespace

namespace {

TEST_F(Hud, TheLastTenSecondsTurnTheClockRedAndBeepEachSecond) {
    AudioSystem::setForceSilent(true);
    // A 14 second limit puts the ten second mark 4 seconds in, between the two waits below.
    build({{14, 3}});
    clock->color = Color::white();
    GameObject* frameObj = clock->gameObject().parent();
    auto* beep = frameObj->addComponent<AudioSource>();
    // Keeps the source from playing on its own, which would add a beep to the log that the warning
    // did not ask for.
    beep->playOnAwake = false;
    // 80 samples at 8000 per second make a clip of 10 ms, far shorter than the gap between beeps.
    beep->clip = AudioClip::fromFloat("warning_beep", 1, 8000, std::vector<float>(80, 0.1f));
    auto* warn = frameObj->addComponent<LowTimeWarning>();
    warn->Clock = Ref<Text>(clock);
    frames(2);
    AudioSystem& audio = AudioSystem::of(engine);
    auto beeps = [&] {
        int n = 0;
        // The comparison adds 1 for each log entry of this clip and 0 for the others.
        for (const auto& r : audio.playLog()) n += r.clip == "warning_beep";
        return n;
    };
    seconds(3);  // 11 s left
    EXPECT_FALSE(warn->warning());
    EXPECT_EQ(beeps(), 0);
    seconds(3);  // 8 s left
    EXPECT_TRUE(warn->warning());
    EXPECT_LT(clock->color.g, 0.9f) << "the clock turns red";
    // From 10 down to 8 seconds left about three beeps are due; the range of 2 to 4 allows for one
    // falling just inside or outside the wait.
    EXPECT_GE(beeps(), 2);
    EXPECT_LE(beeps(), 4);
    // Paused, the warning stops and the clock takes its colour back.
    hud->OnPauseButton();
    // The warning notices the pause in its own update, so one frame has to run first, even though
    // game time stands still.
    frames(1);
    EXPECT_FALSE(warn->warning());
    EXPECT_EQ(clock->color, Color::white());
}

}  // namespace
