// The HUD and the pause screen: the enemy counter, the pause button, resume, and the pause
// screen's interstitial that only a second of running game time reaches.
#include "engine/core/log.h"
#include "engine/core/methods.h"
#include "tests/game/mission/mission_fixture.h"

using namespace mk;
using mk::test::Mission;

namespace {

struct AdsManager : Component {
    std::string_view typeName() const override { return "AdsManager"; }
    int interstitials = 0;
    void ShowInterstitialVideoAd() { ++interstitials; }
};

class Hud : public Mission {
protected:
    void SetUp() override {
        Mission::SetUp();
        MethodRegistry::global().add<AdsManager>("ShowInterstitialVideoAd",
                                                 &AdsManager::ShowInterstitialVideoAd);
        ads = engine.createObject("Ads")->addComponent<AdsManager>();
    }
    AdsManager* ads = nullptr;
};

TEST_F(Hud, TheCounterShowsRemainingOfTotal) {
    build({{120, 12}});
    frames(2);
    EXPECT_EQ(counter->text, "12 / 12");
    kill();
    EXPECT_EQ(counter->text, "11 / 12");
    EXPECT_EQ(GamePlayUI::current(), hud);
}

TEST_F(Hud, PauseFreezesTimeAndShowsThePauseScreen) {
    build();
    frames(2);
    Log::clear();
    hud->OnPauseButton();
    EXPECT_TRUE(timer->IsPause);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::PAUSE);
    EXPECT_TRUE(on(pause));
    EXPECT_FALSE(on(hud));
    EXPECT_EQ(engine.timeScale(), 0.f);
    EXPECT_TRUE(Log::contains("Pause0"));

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
    for (GAME_STATUS s : {GAME_STATUS::SUCCESS, GAME_STATUS::GAME_OVER, GAME_STATUS::PAUSE,
                          static_cast<GAME_STATUS>(7)}) {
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
    frames(20);
    EXPECT_EQ(ads->interstitials, 0) << "the pause screen stopped game time itself";
    pause->OnResumeButton();
    seconds(2);
    EXPECT_EQ(ads->interstitials, 0) << "resuming hid the pause screen and ended the routine";

    // A second pause does not start the routine again, even if time runs meanwhile.
    hud->OnPauseButton();
    frames(1);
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
    seconds(1.25f);
    EXPECT_EQ(ads->interstitials, 1);
}

}  // namespace
