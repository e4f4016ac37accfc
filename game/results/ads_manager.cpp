/*
 * Requests and shows ads on two networks and pays out the reward for a watched video. start builds
 * the networks, subscribes to the events and makes the first loads; until it has run, the request
 * and show methods find null pointers and do nothing. ShowRewVideo marks a reward as owed, and
 * both networks' reports end in deliverReward, directly for the video network and through the
 * main-thread queue for the mobile one. owed_ and askedBy_ carry the state from show to payment,
 * and life_ lets a late callback tell that the manager has gone.
 */
#include "game/results/ads_manager.h"

#include <cstdio>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"

namespace mk {

namespace {

// A function-local static is built at first use, so a factory can be set even during static
// initialisation. While it is empty, start uses makeSimulated.
AdsManager::NetworkFactory& factory() {
    static AdsManager::NetworkFactory f;
    return f;
}

void makeSimulated(Engine& e, const ads::SimulatedAdSettings& s, std::unique_ptr<ads::MobileAds>& mobile,
                   std::unique_ptr<ads::VideoAds>& video) {
    mobile = std::make_unique<ads::SimulatedMobileAds>(e, s);
    video = std::make_unique<ads::SimulatedVideoAds>(e, s);
}

// Interstitials and banners report five events the game has no use for; it listens anyway, as
// the networks expect every event to have a handler.
void subscribeIgnored(ads::AdViewEvents& e) {
    e.OnAdLoaded += [] {};
    e.OnAdFailedToLoad += [](ads::AdFailedToLoad) {};
    e.OnAdOpening += [] {};
    e.OnAdClosed += [] {};
    e.OnAdLeavingApplication += [] {};
}

}  // namespace

void AdsManager::setNetworkFactory(NetworkFactory f) { factory() = std::move(f); }

AdsManager::~AdsManager() {
    // The ad objects go before their network (and the mobile network joins its thread, whose
    // handlers still reach this manager, before any field here is gone).
    bannerView.reset();
    interstitial.reset();
    rewardedVideo = nullptr;
    video_.reset();
    // life_ is still held during this body and goes with the fields afterwards, so a reward posted
    // during the shutdown but run later finds the token expired.
    mobile_.reset();
}

void AdsManager::start() {
    if (isDuplicate() || mobile_) return;
    Engine& e = gameObject().engine();
    queue_ = &e.mainThread();
    const ads::SimulatedAdSettings sim{simLoadDelay, simInterstitialSeconds, simRewardedSeconds};
    (factory() ? factory() : NetworkFactory(makeSimulated))(e, sim, mobile_, video_);
    if (!mobile_ || !video_) {
        Log::error("AdsManager: the ad network factory made no networks; ads are off");
        // Both pointers are cleared even if one network was made, so later code can take a set
        // mobile_ as a sign that both exist.
        mobile_.reset();
        video_.reset();
        return;
    }

    video_->Initialize(VideoAdAppIdAndroid, false);
    mobile_->Initialize(AndroidAppID);
    rewardedVideo = &mobile_->rewardBasedVideo();
    // Six events; only the reward has an effect. The handlers run on the network's thread.
    rewardedVideo->OnAdLoaded += [] {};
    rewardedVideo->OnAdFailedToLoad += [](ads::AdFailedToLoad) {};
    rewardedVideo->OnAdOpening += [] {};
    rewardedVideo->OnAdStarted += [] {};
    rewardedVideo->OnAdRewarded += [this](ads::Reward r) { HandleRewardedVideoRewarded(r); };
    rewardedVideo->OnAdLeavingApplication += [] {};
    RequestInterstitial();
    RequestRewardedVideo();
}

ads::AdRequest AdsManager::CreateAdRequest() const {
    ads::AdRequest::Builder b;
    for (const auto& d : requestTestDevices) b.AddTestDevice(d);
    for (const auto& k : requestKeywords) b.AddKeyword(k);
    if (requestGender == "male") b.SetGender(ads::Gender::Male);
    else if (requestGender == "female") b.SetGender(ads::Gender::Female);
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (!requestBirthday.empty()) {
        // The %c catches trailing text: "2001-05-09" converts 3 fields and passes, "2001-05-09x"
        // converts 4 and is refused, and "2001-05" stops at 2.
        if (std::sscanf(requestBirthday.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) == 3 && m >= 1 && m <= 12 &&
            d >= 1 && d <= 31)
            b.SetBirthday(y, m, d);
        else
            Log::warn("AdsManager: requestBirthday '" + requestBirthday + "' is not YYYY-MM-DD; not sent");
    }
    b.TagForChildDirectedTreatment(requestChildDirected);
    for (const auto& kv : requestExtras) {
        // The first = splits the entry, so "a=b=c" gives key a and value b=c. "a=" gives an empty
        // value, while "=b" has no key and is refused.
        const auto eq = kv.find('=');
        if (eq == std::string::npos || eq == 0)
            Log::warn("AdsManager: request extra '" + kv + "' is not key=value; not sent");
        else
            b.AddExtra(kv.substr(0, eq), kv.substr(eq + 1));
    }
    return b.Build();
}

void AdsManager::RequestInterstitial() {
    if (!mobile_) return;
    if (interstitial) interstitial->Destroy();
    interstitial = mobile_->createInterstitial(AndroidInstID);
    // Each interstitial is a new object, so it needs its handlers again, and before LoadAd so that
    // no load event is missed. The rewarded video is one object, subscribed once in start.
    subscribeIgnored(*interstitial);
    interstitial->LoadAd(CreateAdRequest());
}

void AdsManager::RequestRewardedVideo() {
    if (rewardedVideo) rewardedVideo->LoadAd(CreateAdRequest(), AndroidRewardedID);
}

void AdsManager::RequestMobileAdsBoth() {
    RequestInterstitial();
    RequestRewardedVideo();
}

void AdsManager::RequestBanner() {
    if (!mobile_) return;
    if (bannerView) bannerView->Destroy();
    bannerView = mobile_->createBanner(AndroidBannerID, ads::AdSize::SmartBanner, ads::AdPosition::Top);
    subscribeIgnored(*bannerView);
    bannerView->LoadAd(CreateAdRequest());
}

void AdsManager::ShowBanner() {
    if (!mobile_) return;
    bannerView = mobile_->createBanner(AndroidBannerID, ads::AdSize::SmartBanner, ads::AdPosition::Top);
}

void AdsManager::HideBanner() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

void AdsManager::ShowInterstitialMobileAd() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    else if (video_ && video_->IsReady()) video_->Show();
}

void AdsManager::ShowInterstitialVideoAd() {
    if (video_ && video_->IsReady()) video_->Show();
    else if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdsManager::ShowRewVideo() {
    if (video_ && video_->IsReady(kRewardedPlacement)) {
        // The debt is opened before Show, so a result that arrives during the call is not dropped
        // as unowed. It is opened only when a network is ready, as otherwise no result would clear
        // it.
        owe();
        ads::ShowOptions options;
        options.resultCallback = [life = std::weak_ptr<int>(life_), this](ads::ShowResult r) {
            if (!life.expired()) HandleShowResult(r);
        };
        video_->Show(kRewardedPlacement, std::move(options));
    } else if (rewardedVideo && rewardedVideo->IsLoaded()) {
        owe();
        rewardedVideo->Show();
    }
}

void AdsManager::owe() {
    // This is a flag and not a count: a second show before the first is paid leaves one reward
    // owed, tied to the later screen.
    owed_ = true;
    askedBy_ = GameManager::UI;
}

void AdsManager::HandleShowResult(ads::ShowResult result) {
    if (result == ads::ShowResult::Finished) {
        deliverReward();
    } else {
        owed_ = false;  // skipped or failed: nothing is paid, and nothing stays owed
        askedBy_.reset();
    }
}

void AdsManager::HandleRewardedVideoRewarded(const ads::Reward&) {
    // The network's thread: nothing of the game is touched here. The manager outlives the
    // network's thread (it joins first), so queue_ is still there; the manager itself may be
    // gone by the time the loop runs the call, which the token tells.
    queue_->post([life = std::weak_ptr<int>(life_), this] {
        // rewardsDropped_ belongs to the manager, so this drop is logged but not counted.
        if (life.expired()) {
            Log::warn("AdsManager: reward dropped: the ad manager is gone");
            return;
        }
        deliverReward();
    });
}

void AdsManager::drop(const std::string& why) {
    ++rewardsDropped_;
    Log::warn("AdsManager: reward dropped: " + why);
}

void AdsManager::deliverReward() {
    if (!owed_) return drop("no rewarded video is waiting for one (paid already)");
    // Cleared before the payment: if one video reports twice, the first report pays and the second
    // is dropped above, leaving 1 paid and 1 dropped. A new show started from
    // OnRewardedVideoAdCompleted also keeps its own debt.
    owed_ = false;
    // Read before the reset, which would make each reward look as if its scene had gone.
    const bool sceneGone = !askedBy_;
    askedBy_.reset();
    GameManager* gm = GameManager::Instance();
    if (!gm) return drop("no game manager");
    if (sceneGone) return drop("the scene that asked for it is gone");
    ++rewardsPaid_;
    gm->OnRewardedVideoAdCompleted();
}

}  // namespace mk
