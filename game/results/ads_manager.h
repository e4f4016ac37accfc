#pragma once
/// The one place the game talks to its two ad networks: interstitials at fixed moments,
/// rewarded videos on the buttons that offer one, and the reward handed to the game state
/// manager (which pays the shop or revives the player).
///
/// A singleton that survives scene loads (it sits in the menu scene). On its first run it
/// initialises both networks with the identifiers of scene data, subscribes the mobile
/// network's rewarded-video events and loads one interstitial and one rewarded video there.
/// Show operations try one network, then the other, and do nothing when neither is ready.
///
/// Rewards: a rewarded video is paid at most once per show, and only when it was watched to
/// the end. The mobile network reports its reward on its own callback thread; the handler only
/// posts to the engine's main-thread queue, and the payment happens there at the end of a
/// frame. A reward with no game manager, or whose asking scene is gone (its screen manager no
/// longer exists), is dropped with one log line.
///
/// The networks behind the interfaces are the simulated ones unless a real adapter is plugged
/// in with setNetworkFactory before the manager's first run. Main thread only, except the
/// mobile network's event handlers.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/mobile_ads.h"
#include "engine/ads/simulated_ads.h"
#include "engine/ads/video_ads.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace mk {

class MainThreadQueue;
class UIManager;

class AdsManager : public Singleton<AdsManager> {
public:
    std::string_view typeName() const override { return "AdsManager"; }
    ~AdsManager() override;

    // --- the networks' identifiers (settings of the deployment, from scene data) ---
    std::string AndroidInstID;       ///< interstitial unit id, mobile network
    std::string AndroidBannerID;     ///< banner unit id, mobile network
    std::string AndroidRewardedID;   ///< rewarded-video unit id, mobile network
    std::string AndroidAppID;        ///< application id, mobile network
    std::string VideoAdAppIdAndroid; ///< game id, video network

    // --- what every mobile ad request carries (scene data) ---
    std::vector<std::string> requestTestDevices;
    std::vector<std::string> requestKeywords;
    std::string requestGender;           ///< "male", "female" or "" (not sent)
    std::string requestBirthday;         ///< "YYYY-MM-DD" or "" (not sent)
    bool requestChildDirected = false;
    std::vector<std::string> requestExtras;  ///< "key=value" each

    // --- the simulated networks' timings (scene data; a real network ignores them) ---
    float simLoadDelay = 2.f;
    float simInterstitialSeconds = 5.f;
    float simRewardedSeconds = 15.f;

    /// The placement of rewarded videos on the video network.
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    /// First run of the surviving instance: initialise and load (see the header comment).
    void start() override;

    /// Interstitial: mobile network first, then the video network.
    void ShowInterstitialMobileAd();
    /// Interstitial: video network first, then the mobile network.
    void ShowInterstitialVideoAd();
    /// Rewarded video: video network first, then the mobile network.
    void ShowRewVideo();
    /// Creates a banner view (no events, no load).
    void ShowBanner();
    /// Destroys the banner view, if there is one.
    void HideBanner();
    /// Loads a new interstitial and a new rewarded video on the mobile network.
    void RequestMobileAdsBoth();

    /// The video network's show result (main thread): only Finished pays.
    void HandleShowResult(ads::ShowResult result);
    /// The mobile network's rewarded event (its callback thread): hands the reward to the loop.
    void HandleRewardedVideoRewarded(const ads::Reward& reward);

    /// The request every mobile load sends, from the request fields.
    ads::AdRequest CreateAdRequest() const;

    /// Builds the two networks (a real adapter replaces the simulated ones here).
    using NetworkFactory = std::function<void(Engine&, const ads::SimulatedAdSettings&,
                                              std::unique_ptr<ads::MobileAds>&,
                                              std::unique_ptr<ads::VideoAds>&)>;
    static void setNetworkFactory(NetworkFactory f);

    ads::MobileAds* mobile() const { return mobile_.get(); }
    ads::VideoAds* video() const { return video_.get(); }
    /// Rewards paid to the game state manager since the first run.
    int rewardsPaid() const { return rewardsPaid_; }
    /// Rewards dropped (no game manager, asking scene gone, nothing owed).
    int rewardsDropped() const { return rewardsDropped_; }
    /// True from a rewarded show until its reward was paid or it ended without one.
    bool rewardOwed() const { return owed_; }

private:
    void RequestInterstitial();
    void RequestRewardedVideo();
    void RequestBanner();
    /// Opens the reward of one rewarded show, asked by the current scene.
    void owe();
    /// Pays the reward owed (main thread), or drops it with one log line.
    void deliverReward();
    void drop(const std::string& why);

    // The networks first: the ad objects below go before them.
    std::unique_ptr<ads::MobileAds> mobile_;
    std::unique_ptr<ads::VideoAds> video_;
    std::unique_ptr<ads::InterstitialAd> interstitial;
    ads::RewardBasedVideoAd* rewardedVideo = nullptr;
    std::unique_ptr<ads::BannerView> bannerView;

    MainThreadQueue* queue_ = nullptr;  // set before the mobile network can fire
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    bool owed_ = false;
    Ref<UIManager> askedBy_;
    int rewardsPaid_ = 0;
    int rewardsDropped_ = 0;
};

}  // namespace mk
