// The simulated ad networks: readiness after the load delay, the full-screen player with its
// countdown and control, how a video ended, the mobile network's events on its own thread and
// the reward handed to the game loop through the main-thread queue, and the console commands.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/ad_player.h"
#include "engine/ads/ads_console.h"
#include "engine/ads/simulated_ads.h"
#include "engine/core/engine.h"
#include "engine/data/console.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace mk::ads {
namespace {

// A quarter second is exact in binary floating point, so summed frame times don't drift: four
// frames make exactly one second.
constexpr float kDt = 0.25f;

// Drives the networks by stepping the engine's clock by hand, so loading and countdowns take no
// real waiting. The player belongs to the engine, so it outlives a network that a test creates in
// an inner scope.
class SimulatedAds : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kDt);
    }
    // Rounds to the nearest whole frame: 1.25 s gives 5.5, cut to 5 frames.
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
    AdPlayer& player() { return AdPlayer::of(engine); }
    // Gives an empty string when the overlay has no such text, so a comparison fails instead of
    // reading through null.
    std::string control() {
        GameObject* t = engine.findByPath("AdOverlay/Close/Text");
        return t ? t->getComponent<Text>()->text : "";
    }

    Engine engine;
    // The waits in the tests depend on these: a video is still loading after 0.75 s and ready
    // after 1.25 s, and a rewarded one offers CLOSE after 3.25 s.
    SimulatedAdSettings settings{1.f, 2.f, 3.f};
};

TEST_F(SimulatedAds, TheVideoNetworkGetsReadyByItselfAndReportsHowEachVideoEnded) {
    SimulatedVideoAds video(engine, settings);
    EXPECT_FALSE(video.IsReady());
    video.Initialize("game-id", false);
    // Three frames, just short of the load delay; the two after the next check bring the total to
    // 1.25 s.
    seconds(0.75f);
    EXPECT_FALSE(video.IsReady(SimulatedVideoAds::kRewardedPlacement)) << "still loading";
    seconds(0.5f);
    ASSERT_TRUE(video.IsReady());
    ASSERT_TRUE(video.IsReady(SimulatedVideoAds::kRewardedPlacement));
    EXPECT_FALSE(video.IsReady("noSuchPlacement"));

    std::vector<ShowResult> results;
    auto show = [&] {
        video.Show(SimulatedVideoAds::kRewardedPlacement, {[&](ShowResult r) { results.push_back(r); }});
    };
    show();
    ASSERT_TRUE(player().showing());
    EXPECT_FALSE(video.IsReady(SimulatedVideoAds::kRewardedPlacement));
    EXPECT_EQ(control(), "SKIP");
    seconds(1);
    // Goes through the real button one second into the video, while it still says SKIP, so the
    // result is Skipped. The second video is closed through the player instead.
    engine.findByPath("AdOverlay/Close")->getComponent<Button>()->press();  // closed early
    EXPECT_FALSE(player().showing());

    seconds(1.25f);  // the network prepares the next one
    show();
    seconds(3.25f);
    EXPECT_EQ(control(), "CLOSE");
    player().pressClose();  // watched to the end

    // A placement that doesn't exist reports Failed within the call itself: the results are
    // compared with no frame in between.
    video.Show("noSuchPlacement", {[&](ShowResult r) { results.push_back(r); }});
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished, ShowResult::Failed}));
    // The failed request isn't counted, only the two videos that opened.
    EXPECT_EQ(video.state()["rewarded"]["shown"], 2);
    frames(1);
    EXPECT_EQ(engine.find("AdOverlay/Backdrop"), nullptr) << "the overlay is hidden once the ad ends";
}

TEST_F(SimulatedAds, TheOverlayIsBuiltOnceHiddenAndShowsEachAdsOwnWordsOverEverythingWhileItPlays) {
    // A button of the game's own on a canvas under the overlay's, on the headless 1280x720 screen.
    Platform::of(engine);
    // The reference resolution equals the screen's, so canvas units and pixels agree and the
    // stretched button covers the middle at 640, 360.
    GameObject* game = engine.createObject("GameCanvas");
    game->addComponent<RectTransform>();
    game->addComponent<Canvas>()->referenceResolution = {1280, 720};
    GameObject* tapMe = engine.createObject("TapMe", game);
    tapMe->addComponent<RectTransform>()->stretch();
    tapMe->addComponent<Image>();
    tapMe->addComponent<Button>();
    UiSystem& ui = UiSystem::of(engine);
    frames(1);
    const Vec2 middle{640, 360};
    ASSERT_EQ(ui.elementAt(middle), tapMe);

    SimulatedVideoAds video(engine, settings);
    SimulatedMobileAds mobile(engine, settings);
    // findByPath reaches inactive objects too, which is how the overlay can be looked up before
    // any ad has played.
    GameObject* overlay = engine.findByPath("AdOverlay");
    ASSERT_NE(overlay, nullptr) << "built when the networks join";
    EXPECT_FALSE(overlay->activeInHierarchy()) << "and hidden until an ad opens";
    EXPECT_EQ(ui.elementAt(middle), tapMe) << "a hidden overlay takes no touch";

    auto words = [&] { return engine.findByPath("AdOverlay/Panel/Network")->getComponent<Text>()->text; };
    struct Case {
        const char* network;
        AdKind kind;
        const char* words;
        const char* countdown;
    };
    // Both the network and the kind change between neighbouring cases, or at least one of them
    // does, so words left over from the ad before would show.
    const Case cases[] = {{"video", AdKind::Rewarded, "video network  -  rewarded video", "Reward in 2 s"},
                          {"mobile", AdKind::Interstitial, "mobile network  -  interstitial", "Ad ends in 2 s"},
                          {"video", AdKind::Interstitial, "video network  -  interstitial", "Ad ends in 2 s"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // Plays straight through the player, without loading anything, so the networks need no
        // Initialize here. The 2 s length is what the countdown text starts from.
        ASSERT_TRUE(player().play({c.network, c.kind, 2.f, nullptr}));
        EXPECT_EQ(engine.findByPath("AdOverlay"), overlay) << "the same overlay, shown again";
        EXPECT_TRUE(overlay->activeInHierarchy());
        EXPECT_EQ(words(), c.words);
        EXPECT_EQ(engine.findByPath("AdOverlay/Countdown")->getComponent<Text>()->text, c.countdown);
        EXPECT_EQ(control(), "SKIP");
        EXPECT_NE(ui.elementAt(middle), tapMe) << "the overlay takes every touch while it plays";
        seconds(2);
        EXPECT_EQ(control(), "CLOSE");
        player().pressClose();
        // The overlay's state is checked after a frame has passed since the close.
        frames(1);
        EXPECT_FALSE(overlay->activeInHierarchy());
        EXPECT_EQ(ui.elementAt(middle), tapMe) << "once the ad ends, touches reach the game again";
    }
}

// The inner scope destroys the network in mid-ad. The ad itself plays on in the engine's player,
// so end still returns true, but the game's result callback must stay silent.
TEST_F(SimulatedAds, AVideoNetworkGoneWhileItsAdPlaysIsNotCalledWhenTheAdEnds) {
    int results = 0;
    {
        SimulatedVideoAds video(engine, settings);
        video.Initialize("game-id", false);
        seconds(1.25f);
        video.Show({}, {[&](ShowResult) { ++results; }});
        ASSERT_TRUE(player().showing());
    }
    EXPECT_TRUE(player().end(AdOutcome::Finished));
    EXPECT_EQ(results, 0);
    SimulatedVideoAds again(engine, settings);
    again.Initialize("game-id", false);
    seconds(1.25f);
    // Skipped adds 10 and any other result 1, so a total of 10 means exactly one Skipped report
    // and no late call from the first network.
    again.Show({}, {[&](ShowResult r) { results += r == ShowResult::Skipped ? 10 : 1; }});
    player().pressClose();
    EXPECT_EQ(results, 10) << "the next network's show reports as usual";
}

/// Records each event with the thread it fired on.
struct EventLog {
    // Guards both lists, which the callback thread fills and the test thread reads.
    std::mutex mutex;
    std::vector<std::string> names;
    std::vector<std::thread::id> threads;
    // Name and thread id are added under one lock, so equal indexes in the two lists describe the
    // same event.
    void add(const char* n) {
        std::lock_guard lock(mutex);
        names.emplace_back(n);
        threads.push_back(std::this_thread::get_id());
    }
};

// The same video object is loaded and shown twice, first skipped and then finished. The log must
// hold four events for the first round and five for the second, with rewarded just before closed.
TEST_F(SimulatedAds, TheMobileNetworkFiresItsEventsOnItsOwnThreadAndRewardsOnlyAWatchedVideo) {
    SimulatedMobileAds mobile(engine, settings);
    EventLog log;
    RewardBasedVideoAd& video = mobile.rewardBasedVideo();
    video.OnAdLoaded += [&] { log.add("loaded"); };
    video.OnAdOpening += [&] { log.add("opening"); };
    video.OnAdStarted += [&] { log.add("started"); };
    video.OnAdRewarded += [&](Reward) { log.add("rewarded"); };
    video.OnAdClosed += [&] { log.add("closed"); };
    mobile.Initialize("app-id");
    const AdRequest request = AdRequest::Builder().AddKeyword("game").Build();
    EXPECT_EQ(&mobile.rewardBasedVideo(), &video) << "one rewarded-video object for the run";

    for (AdOutcome how : {AdOutcome::Skipped, AdOutcome::Finished}) {
        video.LoadAd(request, "unit");
        seconds(1.25f);
        ASSERT_TRUE(video.IsLoaded());
        video.Show();
        EXPECT_FALSE(video.IsLoaded()) << "spent once shown";
        player().end(how);
        // Waits for the queued handlers. They hold a reference to log, which is destroyed before
        // mobile, so none may still be pending when the test ends.
        mobile.flushCallbacks();
    }
    std::lock_guard lock(log.mutex);
    EXPECT_EQ(log.names, (std::vector<std::string>{"loaded", "opening", "started", "closed", "loaded", "opening",
                                                   "started", "rewarded", "closed"}));
    for (auto id : log.threads) EXPECT_EQ(id, mobile.callbackThreadId());
    EXPECT_NE(mobile.callbackThreadId(), std::this_thread::get_id());
}

// The first interstitial is used up, then loaded again just before a second one is created. Only
// the second becomes ready, although both were asked to load.
TEST_F(SimulatedAds, AMobileInterstitialIsSpentOnceShownAndANewOneReplacesTheOld) {
    SimulatedMobileAds mobile(engine, settings);
    auto first = mobile.createInterstitial("unit");
    first->LoadAd(AdRequest{});
    seconds(1.25f);
    ASSERT_TRUE(first->IsLoaded());
    first->Show();
    EXPECT_TRUE(player().showing());
    player().end(AdOutcome::Finished);
    EXPECT_FALSE(first->IsLoaded());
    first->LoadAd(AdRequest{});
    auto second = mobile.createInterstitial("unit");
    second->LoadAd(AdRequest{});
    seconds(1.25f);
    EXPECT_FALSE(first->IsLoaded()) << "the old object no longer serves";
    EXPECT_TRUE(second->IsLoaded());
    // Releasing the replaced object must not clear the ad that the newer one has loaded.
    first.reset();  // released while the new one lives on
    EXPECT_TRUE(second->IsLoaded());
}

TEST_F(SimulatedAds, AnInterstitialReleasedWhileItPlaysStillClosesAndAGoneMobileNetworkIsNotCalled) {
    // Atomic because the closing handlers add to it on the callback thread.
    std::atomic<int> closed{0};
    {
        SimulatedMobileAds mobile(engine, settings);
        auto ad = mobile.createInterstitial("unit");
        ad->OnAdClosed += [&] { ++closed; };
        ad->LoadAd(AdRequest{});
        seconds(1.25f);
        ad->Show();
        ASSERT_TRUE(player().showing());
        ad.reset();  // the game lets go of the object while its ad is on screen
        player().end(AdOutcome::Finished);
        // The handler runs on the other thread, so the count can be checked only after this wait.
        mobile.flushCallbacks();
        EXPECT_EQ(closed, 1) << "its closing handlers still run";

        auto next = mobile.createInterstitial("unit");
        // Adds 10 rather than 1, so a wrong call from the second ad would give 11 and stand apart
        // from the first ad's single close.
        next->OnAdClosed += [&] { closed += 10; };
        next->LoadAd(AdRequest{});
        seconds(1.25f);
        next->Show();
        ASSERT_TRUE(player().showing());
    }  // the network goes while this one plays
    // True shows that the ad was still on screen after its network had gone, so the unchanged
    // count isn't due to an ad that had already ended.
    EXPECT_TRUE(player().end(AdOutcome::Finished));
    EXPECT_EQ(closed, 1) << "nothing of the gone network runs";
}

TEST_F(SimulatedAds, AForcedNotReadyKindStaysSoUntilForcedReady) {
    SimulatedVideoAds video(engine, settings);
    // Forced before Initialize and then left for 3 s, well past the load delay, so loading alone
    // can't make the kind ready. The interstitial isn't forced and gets ready as usual.
    video.force(AdKind::Rewarded, false);
    video.Initialize("game-id", false);
    seconds(3);
    EXPECT_TRUE(video.IsReady());
    EXPECT_FALSE(video.IsReady(SimulatedVideoAds::kRewardedPlacement));
    // Takes effect at once: readiness is checked without another frame.
    video.force(AdKind::Rewarded, true);
    EXPECT_TRUE(video.IsReady(SimulatedVideoAds::kRewardedPlacement));
    // Only one ad plays at a time: a second show while one plays fails at once.
    std::vector<ShowResult> results;
    // Without a placement the interstitial plays, as the check of the current ad's kind confirms.
    video.Show();
    video.Show(SimulatedVideoAds::kRewardedPlacement, {[&](ShowResult r) { results.push_back(r); }});
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_EQ(player().current()->kind, AdKind::Interstitial);
    EXPECT_TRUE(video.IsReady(SimulatedVideoAds::kRewardedPlacement)) << "the refused video stays ready";
}

// Follows a reward over two hops: the network's callback thread runs the handler, which posts a
// task, and a later engine frame runs that task on the test's own thread. Game state such as paid
// is touched only in the second hop and needs no lock, while posted is changed in the first and is
// atomic.
TEST_F(SimulatedAds, ARewardFromTheNetworkThreadReachesTheLoopThroughTheMainThreadQueue) {
    SimulatedMobileAds mobile(engine, settings);
    MainThreadQueue& queue = engine.mainThread();
    std::atomic<int> posted{0};
    int paid = 0;  // main thread only
    std::thread::id paidOn;
    mobile.rewardBasedVideo().OnAdRewarded += [&](Reward) {
        ++posted;
        queue.post([&] {
            ++paid;
            paidOn = std::this_thread::get_id();
        });
    };
    for (int round = 0; round < 3; ++round) {
        mobile.rewardBasedVideo().LoadAd(AdRequest{}, "unit");
        seconds(1.25f);
        mobile.rewardBasedVideo().Show();
        // Past the end of the video, so closing it counts as watched and earns the reward.
        seconds(3.25f);
        player().pressClose();
        // The loop runs on while the reward is on its way.
        for (int i = 0; i < 1000 && paid == round; ++i) engine.frame(kDt / 4);
        // The loop above may give up before the reward arrives. This wait makes sure the handler
        // has posted its task, and the frame after it runs the task, so the count doesn't depend
        // on thread timing.
        mobile.flushCallbacks();
        frames(1);
        EXPECT_EQ(paid, round + 1);
    }
    EXPECT_EQ(posted.load(), 3);
    EXPECT_EQ(paidOn, std::this_thread::get_id());
}

TEST_F(SimulatedAds, WhileAnAdPlaysTheGameClockStandsStillAndResumesAsItWas) {
    SimulatedVideoAds video(engine, settings);
    video.Initialize("id", false);
    seconds(1.25f);
    // A scale other than 1 shows that the ad's end brings back the former value and not just
    // normal speed.
    engine.setTimeScale(0.5f);
    const double before = engine.time().time;
    video.Show();
    EXPECT_EQ(engine.timeScale(), 0.f);
    seconds(1);
    // Exact comparison is right here: at scale 0 the four frames add nothing to the game time.
    EXPECT_EQ(engine.time().time, before);
    // Ends as Failed, so the clock must come back for an ad that wasn't watched as well.
    player().end(AdOutcome::Failed);
    EXPECT_EQ(engine.timeScale(), 0.5f);
}

TEST_F(SimulatedAds, TheConsoleShowsAndScriptsTheNetworks) {
    registerAdsConsole();
    SimulatedMobileAds mobile(engine, settings);
    SimulatedVideoAds video(engine, settings);
    std::vector<nlohmann::json> out;
    // Every reply has to be JSON: parse throws on anything else and fails the test.
    Console console(engine, [&](const std::string& line) { out.push_back(nlohmann::json::parse(line)); });
    // Returns the last line printed so far, which is the command's reply when it prints one.
    auto run = [&](const std::string& line) {
        console.runLine(line);
        return out.back();
    };
    // Neither network was initialised and no frame has run, so the readiness comes from the
    // command alone.
    EXPECT_EQ(run("adctl video rewarded ready")["value"]["ready"], true);
    EXPECT_EQ(run("adctl mobile interstitial ready")["value"]["ready"], true);
    nlohmann::json state = run("ads")["value"];
    EXPECT_EQ(state["video"]["rewarded"]["ready"], true);
    EXPECT_EQ(state["mobile"]["rewarded"]["ready"], false);
    EXPECT_TRUE(state["showing"].is_null());

    std::vector<ShowResult> results;
    video.Show(SimulatedVideoAds::kRewardedPlacement, {[&](ShowResult r) { results.push_back(r); }});
    EXPECT_EQ(run("ads")["value"]["showing"]["kind"], "rewarded");
    EXPECT_EQ(run("ads showing.network")["value"], "video");
    // A path that leads nowhere is an error, not a null value, unlike showing itself, which is
    // null while no ad plays.
    EXPECT_EQ(run("ads showing.nothing")["ok"], false);
    // Ends the playing ad as if watched to the end; the game's callback has already run when the
    // reply is back.
    EXPECT_EQ(run("adctl finish")["value"]["outcome"], "finished");
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_EQ(run("ads")["value"]["video"]["rewarded"]["shown"], 1);

    // The first is bad only because the ad ended above, so nothing is playing. The others have an
    // unknown network, an unknown kind, an unknown state and no state at all.
    for (const char* bad : {"adctl finish", "adctl tv rewarded ready", "adctl video banner ready",
                            "adctl video rewarded maybe", "adctl video rewarded"}) {
        SCOPED_TRACE(bad);
        nlohmann::json r = run(bad);
        EXPECT_EQ(r["ok"], false);
        EXPECT_FALSE(r["reason"].get<std::string>().empty());
    }
    // A valid command still works after the refused ones, and notready gives a successful reply
    // whose ready is false.
    EXPECT_EQ(run("adctl video interstitial notready")["value"]["ready"], false);
}

}  // namespace
}  // namespace mk::ads
