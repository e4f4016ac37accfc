#pragma once
/// The local stand-ins for the two ad networks, behind the same interfaces a real network's
/// adapter implements (mobile_ads.h, video_ads.h). Both play their ads on the engine's AdPlayer
/// (the full-screen overlay that holds the game while it shows) and register with it so the
/// automation console can reach them by name ("mobile", "video").
///
/// Readiness: an ad becomes ready `loadDelay` seconds of real time after its load started. The
/// mobile network loads only when asked (LoadAd) and an ad once shown is spent; the video
/// network prepares both of its placements by itself after Initialize and again after each show.
/// force() (the console's `adctl`) makes a kind ready at once, or holds it not ready until it is
/// forced ready again.
///
/// Events: the mobile network fires every event on its callback thread; its rewarded event
/// comes when a watched video is closed, before the closed event. The video network calls its
/// show result on the main thread. Calls are main-thread only.

#include <memory>
#include <string>

#include "engine/ads/ad_player.h"
#include "engine/ads/callback_thread.h"
#include "engine/ads/mobile_ads.h"
#include "engine/ads/video_ads.h"

namespace mk::ads {

/// Timings of the simulated networks (seconds of real time).
struct SimulatedAdSettings {
    float loadDelay = 2.f;
    float interstitialSeconds = 5.f;
    float rewardedSeconds = 15.f;
};

/// One ad slot's readiness. Main thread.
struct SimSlot {
    bool ready = false;
    bool loading = false;
    bool held = false;  ///< forced not ready: loads do not complete
    double readyAt = 0;
    int shown = 0;

    void load(double now, double delay) {
        ready = false;
        loading = true;
        readyAt = now + delay;
    }
    /// True when the load completed at this tick.
    bool tick(double now) {
        if (!loading || held || now < readyAt) return false;
        loading = false;
        ready = true;
        return true;
    }
    void force(bool on) {
        held = !on;
        ready = on;
        if (on) loading = false;
    }
};

class SimulatedMobileAds final : public MobileAds, public SimulatedNetwork {
public:
    SimulatedMobileAds(Engine& engine, SimulatedAdSettings settings = {});
    ~SimulatedMobileAds() override;

    // MobileAds
    void Initialize(const std::string& appId) override;
    RewardBasedVideoAd& rewardBasedVideo() override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;

    // SimulatedNetwork
    const char* name() const override { return "mobile"; }
    void tick(double now) override;
    bool force(AdKind kind, bool ready) override;
    nlohmann::json state() const override;

    /// Waits until the callback thread has fired everything queued so far (tests).
    void flushCallbacks() { callbacks_.flush(); }
    std::thread::id callbackThreadId() const { return callbacks_.id(); }
    const std::string& appId() const { return appId_; }
    /// Banners currently up.
    int bannersShown() const { return banners_; }

private:
    class Interstitial;
    class Rewarded;
    class Banner;
    double now() const { return engine_.time().unscaledTime; }

    Engine& engine_;
    SimulatedAdSettings settings_;
    std::string appId_;
    SimSlot interstitial_;
    int interstitialGeneration_ = 0;  // the newest interstitial object owns the slot
    Interstitial* latest_ = nullptr;
    std::unique_ptr<Rewarded> rewarded_;
    SimSlot rewardedSlot_;
    int banners_ = 0;
    AdEvent<> closing_;  // the closing handlers of the interstitial on screen
    CallbackThread callbacks_;  // last: joined first, while the rest still exists
};

class SimulatedVideoAds final : public VideoAds, public SimulatedNetwork {
public:
    /// The placement of rewarded videos; the default placement serves interstitials.
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    SimulatedVideoAds(Engine& engine, SimulatedAdSettings settings = {});
    ~SimulatedVideoAds() override;

    // VideoAds
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placement = {}) const override;
    void Show(const std::string& placement = {}, ShowOptions options = {}) override;

    // SimulatedNetwork
    const char* name() const override { return "video"; }
    void tick(double now) override;
    bool force(AdKind kind, bool ready) override;
    nlohmann::json state() const override;

    const std::string& gameId() const { return gameId_; }

private:
    /// The slot of a placement, or nullptr for one the network does not have.
    SimSlot* slot(const std::string& placement);
    const SimSlot* slot(const std::string& placement) const;

    Engine& engine_;
    SimulatedAdSettings settings_;
    std::string gameId_;
    bool initialized_ = false;
    /// The end of the video shown from showing_, with the caller's result.
    void ended(AdOutcome outcome);

    SimSlot default_;
    SimSlot rewarded_;
    SimSlot* showing_ = nullptr;
    std::function<void(ShowResult)> result_;
};

}  // namespace mk::ads
