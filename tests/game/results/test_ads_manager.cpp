// The ad manager: which network each show operation uses, what a rewarded video pays and when,
// the hand-over of the mobile network's reward from its thread, and the game held while an
// ad plays.
#include "tests/game/results/results_fixture.h"

#include <thread>

#include "engine/ads/ad_player.h"
#include "engine/core/methods.h"

namespace mk::test {
namespace {

struct ShopStandIn : UIScreen {
    int paid = 0;
    void OnRewardedVideoCompletedShop() { ++paid; }
};

class Ads : public Results {
protected:
    void SetUp() override {
        Results::SetUp();
        MethodRegistry::global().add<ShopStandIn>("OnRewardedVideoCompletedShop",
                                                  &ShopStandIn::OnRewardedVideoCompletedShop);
        ads = addAds(1000.f);  // nothing gets ready by itself: the tests say what is ready
        build(90, 3);
        // The ad manager's first run and the start of the mission both happen in this frame, so
        // neither may be relied on before it.
        frames(1);
    }
    ads::AdPlayer& player() { return ads::AdPlayer::of(engine); }
    void ready(const char* network, ads::AdKind kind, bool on) {
        // The assertion below leaves only this helper, not the test, but it does so before the
        // null pointer is used.
        ads::SimulatedNetwork* n = player().network(network);
        ASSERT_NE(n, nullptr) << network;
        n->force(kind, on);
    }
    /// The game over screen as a lost mission shows it.
    void lose() {
        // The status is set before the screen is shown, in the same order as showWin() in the
        // fixture.
        gm->gameStatus = GAME_STATUS::GAME_OVER;
        ui->Show(SCREEN_NAME::GAME_OVER);
        frames(1);
    }
    /// Ends the playing ad and lets the mobile network's thread and the loop deliver.
    void endAd(ads::AdOutcome o) {
        ASSERT_TRUE(player().showing());
        player().end(o);
        // The mobile network reports from its own thread. Its callbacks are flushed before the
        // frame runs, so that the frame finds the reward already handed over; in the other order
        // it could come too late for the checks.
        if (auto* m = dynamic_cast<ads::SimulatedMobileAds*>(ads->mobile())) m->flushCallbacks();
        frames(1);
    }

    AdsManager* ads = nullptr;
};

// Each row gives the operation, which networks are ready and which one should play. The mobile
// operation prefers the mobile network, the other two prefer the video network, and each falls
// back to the other one when its first choice is not ready.
TEST_F(Ads, EachShowOperationTriesItsNetworksInItsOrder) {
    using K = ads::AdKind;
    enum Op { Mobile, Video, Rewarded };
    struct Case {
        Op op;
        bool mobileReady, videoReady;
        const char* want;  // network that plays, "" for none
    };
    const Case cases[] = {
        {Mobile, true, true, "mobile"},  {Mobile, false, true, "video"},  {Mobile, false, false, ""},
        {Video, true, true, "video"},    {Video, true, false, "mobile"},  {Video, false, false, ""},
        {Rewarded, true, true, "video"}, {Rewarded, true, false, "mobile"}, {Rewarded, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " mobile " << c.mobileReady << " video " << c.videoReady);
        const K kind = c.op == Rewarded ? K::Rewarded : K::Interstitial;
        ads->RequestMobileAdsBoth();  // a fresh mobile interstitial for each case
        // Readiness is forced after the request above, in both directions, so the row decides it
        // and not the loading.
        ready("mobile", kind, c.mobileReady);
        ready("video", kind, c.videoReady);
        const int plays = player().playCount();
        switch (c.op) {
            case Mobile: ads->ShowInterstitialMobileAd(); break;
            case Video: ads->ShowInterstitialVideoAd(); break;
            case Rewarded: ads->ShowRewVideo(); break;
        }
        if (*c.want == 0) {
            EXPECT_EQ(player().playCount(), plays);
            // No ad is playing here, so endAd() would fail on its first assertion.
            continue;
        }
        ASSERT_TRUE(player().showing());
        EXPECT_EQ(player().current()->network, c.want);
        EXPECT_EQ(player().current()->kind, kind);
        // Skipping ends the ad without a reward, so the rewarded rows leave the game as it was for
        // the next case.
        endAd(ads::AdOutcome::Skipped);
    }
}

TEST_F(Ads, TheMobileInterstitialIsSpentAfterOneShowAndTheVideoNetworkServesFromThen) {
    ready("mobile", ads::AdKind::Interstitial, true);
    ready("video", ads::AdKind::Interstitial, true);
    ads->ShowInterstitialMobileAd();
    EXPECT_EQ(player().current()->network, "mobile");
    endAd(ads::AdOutcome::Finished);
    // The mobile interstitial is neither requested nor forced again, so both rounds have to fall
    // back to the video network, which is made ready each time.
    for (int i = 0; i < 2; ++i) {
        ready("video", ads::AdKind::Interstitial, true);
        ads->ShowInterstitialMobileAd();
        ASSERT_TRUE(player().showing());
        EXPECT_EQ(player().current()->network, "video");
        endAd(ads::AdOutcome::Finished);
    }
}

TEST_F(Ads, ASkippedOrFailedVideoPaysNothingAndAFinishedOnePaysOnce) {
    lose();
    for (auto o : {ads::AdOutcome::Skipped, ads::AdOutcome::Failed}) {
        ready("video", ads::AdKind::Rewarded, true);
        ads->ShowRewVideo();
        endAd(o);
        EXPECT_EQ(ads->rewardsPaid(), 0);
        EXPECT_FALSE(ads->rewardOwed());
        // Still game over: an unfinished video must not revive the player.
        EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
    }
    ready("video", ads::AdKind::Rewarded, true);
    ads->ShowRewVideo();
    endAd(ads::AdOutcome::Finished);
    EXPECT_EQ(ads->rewardsPaid(), 1);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    // A second report of the same video is not paid again.
    ads->HandleShowResult(ads::ShowResult::Finished);
    EXPECT_EQ(ads->rewardsPaid(), 1);
    EXPECT_TRUE(Log::contains("reward dropped"));
}

TEST_F(Ads, TheMobileRewardComesFromItsOwnThreadAndIsPaidOnTheLoop) {
    lose();
    ready("mobile", ads::AdKind::Rewarded, true);
    ads->ShowRewVideo();
    ASSERT_EQ(player().current()->network, "mobile");
    auto* mobile = dynamic_cast<ads::SimulatedMobileAds*>(ads->mobile());
    ASSERT_NE(mobile, nullptr);
    EXPECT_NE(mobile->callbackThreadId(), std::this_thread::get_id());
    // The ad is ended directly, as endAd() would also flush the callbacks and run a frame, and the
    // check below needs the moment before either.
    player().end(ads::AdOutcome::Finished);
    EXPECT_EQ(ads->rewardsPaid(), 0) << "nothing is paid on the network's thread";
    // The loop keeps running frames while the reward travels.
    for (int i = 0; i < 400 && ads->rewardsPaid() == 0; ++i) {
        // Frames of 0.025 s, at most 400 of them, give the other thread time to deliver; the loop
        // ends as soon as the reward is paid.
        engine.frame(kDt / 10);
        if (i % 20 == 19) std::this_thread::yield();
    }
    // Covers the case where the loop ran out first: what is still under way is delivered, and the
    // next frame can pay it.
    mobile->flushCallbacks();
    frames(1);
    EXPECT_EQ(ads->rewardsPaid(), 1);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    // The level's 90 s and the 30 s added make 120, so the bound leaves up to one second of
    // countdown.
    EXPECT_GE(timer->RemainingTime, 119.f) << "revived: 90 + 30, counting down since";
    frames(4);
    EXPECT_EQ(ads->rewardsPaid(), 1) << "paid exactly once";
}

TEST_F(Ads, ARewardWithNoGameManagerOrWhoseSceneIsGoneIsDroppedWithOneLine) {
    // The asking scene is gone: the mission scene was left while the video played.
    lose();
    ready("mobile", ads::AdKind::Rewarded, true);
    ads->ShowRewVideo();
    engine.scenes().loadScene(1);
    // The scene changes while the video is still playing, so the screen that asked is gone by the
    // time the reward arrives.
    frames(1);
    endAd(ads::AdOutcome::Finished);
    EXPECT_EQ(ads->rewardsPaid(), 0);
    EXPECT_EQ(ads->rewardsDropped(), 1);
    EXPECT_TRUE(Log::contains("reward dropped: the scene that asked for it is gone"));

    // No game manager.
    Log::clear();
    // The counter goes on from the first half, so the second dropped reward makes two; only the
    // log was cleared. `gm` must not be used after this line.
    engine.destroy(&gm->gameObject());
    frames(1);
    ASSERT_EQ(GameManager::Instance(), nullptr);
    ready("video", ads::AdKind::Rewarded, true);
    ads->ShowRewVideo();
    endAd(ads::AdOutcome::Finished);
    EXPECT_EQ(ads->rewardsDropped(), 2);
    EXPECT_TRUE(Log::contains("reward dropped: no game manager"));
}

TEST_F(Ads, ARewardWhileTheShopIsOpenGoesToTheShop) {
    GameObject* shopObj = engine.createObject("Shop", &ui->gameObject());
    auto* shop = shopObj->addComponent<ShopStandIn>();
    shop->Name = SCREEN_NAME::SELECTION_MENU;
    // The shop joins the manager's screen list under the name SELECTION_MENU, like the screens the
    // fixture builds.
    ui->UI_LIST.emplace_back(shop);
    lose();
    // The game over screen is already open, yet the status is now SELECTION. The reward must
    // follow the status: the shop is paid once and the game over screen stays as it was.
    gm->gameStatus = GAME_STATUS::SELECTION;
    ready("video", ads::AdKind::Rewarded, true);
    ads->ShowRewVideo();
    endAd(ads::AdOutcome::Finished);
    EXPECT_EQ(shop->paid, 1);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SELECTION) << "no revive";
    EXPECT_TRUE(over->gameObject().activeSelf());
}

TEST_F(Ads, WhileAnAdPlaysGameTimeAndSoundStandStill) {
    AudioSystem& audio = AudioSystem::of(engine);
    for (bool musicOff : {false, true}) {
        SCOPED_TRACE(musicOff ? "sound switched off in the settings" : "sound on");
        // Both passes must end with the sound as it was before the ad, so closing an ad may not
        // simply switch it on.
        audio.setPaused(musicOff);
        engine.setTimeScale(1.f);
        const float before = timer->RemainingTime;
        ready("video", ads::AdKind::Interstitial, true);
        ads->ShowInterstitialVideoAd();
        ASSERT_TRUE(player().showing());
        EXPECT_EQ(engine.timeScale(), 0.f);
        EXPECT_TRUE(audio.paused());
        // Six frames of 0.25 s. The simulated interstitial lasts 2 s, so 0.5 s are left; the next
        // 0.75 s bring the total to 2.25 s and it counts as watched.
        seconds(1.5f);  // real time runs: the ad counts down, the mission does not
        EXPECT_EQ(timer->RemainingTime, before);
        EXPECT_LT(player().secondsLeft(), 1.f);
        EXPECT_FALSE(player().watched());
        seconds(0.75f);
        EXPECT_TRUE(player().watched());
        player().pressClose();
        // No frame runs after pressClose(), so time scale and sound must be restored within that
        // call.
        EXPECT_EQ(engine.timeScale(), 1.f);
        EXPECT_EQ(audio.paused(), musicOff);
    }
}

TEST_F(Ads, TheRequestCarriesTheSettingsOfSceneData) {
    ads->requestTestDevices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    ads->requestKeywords = {"game"};
    ads->requestGender = "male";
    ads->requestBirthday = "1985-01-01";
    // The second entry has no equals sign: it is left out of the extras with a log line, and the
    // first one is still used.
    ads->requestExtras = {"color_bg=9B30FF", "broken"};
    const ads::AdRequest r = ads->CreateAdRequest();
    EXPECT_EQ(r.testDevices().size(), 2u);
    EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender(), ads::Gender::Male);
    EXPECT_EQ(r.birthday().year, 1985);
    EXPECT_EQ(r.birthday().day, 1);
    EXPECT_FALSE(r.childDirected());
    EXPECT_EQ(r.extras().at("color_bg"), "9B30FF");
    EXPECT_EQ(r.extras().size(), 1u);
    EXPECT_TRUE(Log::contains("'broken' is not key=value"));
    ads->requestBirthday = "1 January";
    // A birthday that cannot be read gives year 0 and a log line, and the request is still made.
    EXPECT_EQ(ads->CreateAdRequest().birthday().year, 0);
    EXPECT_TRUE(Log::contains("not YYYY-MM-DD"));
}

TEST_F(Ads, ALaterCopyRemovesItselfAndTheFirstKeepsItsNetworks) {
    ads::MobileAds* mobile = ads->mobile();
    // The manager has to outlive the scene change for the second one to meet it. The two frames
    // after the copy is made let it start and remove itself.
    engine.scenes().loadScene(1);
    frames(1);
    engine.createObject("AdsManager 2")->addComponent<AdsManager>();
    frames(2);
    EXPECT_EQ(AdsManager::Instance(), ads);
    EXPECT_EQ(ads->mobile(), mobile);
    EXPECT_EQ(player().networks().size(), 2u) << "the copy made no networks of its own";
}

}  // namespace
}  // namespace mk::test
