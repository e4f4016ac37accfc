#include <utility>

#include "engine/ads/simulated_ads.h"
#include "engine/core/log.h"

namespace mk::ads {

namespace {

// Fires the event's handlers as they are now on the callback thread, kept alive for it, so the
// ad object may be released before the thread gets to them. An event without arguments is
// queued without building anything.
template <class... Args>
void fireOn(CallbackThread& t, const AdEvent<Args...>& event, Args... args) {
    if (event.empty()) return;
    if constexpr (sizeof...(Args) == 0) {
        t.post(event.handlers(), [](const void* h) {
            AdEvent<>::fire(*static_cast<const AdEvent<>::Handlers*>(h));
        });
    } else {
        t.post([handlers = event.handlers(), args...] { AdEvent<Args...>::fire(*handlers, args...); });
    }
}

// The end handlers hold only a pointer (kept in place by std::function, so a show allocates
// nothing); the player drops them if the network goes while its ad plays (AdShow::source).

}  // namespace

// --- interstitial -------------------------------------------------------------------------------

class SimulatedMobileAds::Interstitial final : public InterstitialAd {
public:
    Interstitial(SimulatedMobileAds& net, int generation) : net_(net), generation_(generation) {}
    ~Interstitial() override { Destroy(); }

    void LoadAd(const AdRequest&) override {
        if (!owns()) return;
        net_.interstitial_.load(net_.now(), net_.settings_.loadDelay);
    }
    bool IsLoaded() const override { return owns() && net_.interstitial_.ready; }
    void Show() override {
        if (!IsLoaded()) return;
        SimulatedMobileAds& net = net_;
        AdShow show{"mobile", AdKind::Interstitial, net.settings_.interstitialSeconds, {}};
        show.source = &net;
        // The network keeps the closing handlers: this object may be gone when the ad ends.
        net.closing_ = OnAdClosed;
        show.onEnd = [&net](AdOutcome) {
            fireOn(net.callbacks_, net.closing_);
            net.closing_ = {};
        };
        if (!AdPlayer::of(net.engine_).play(std::move(show))) return;
        net.interstitial_.ready = false;  // spent: a new load is needed for the next one
        ++net.interstitial_.shown;
        fireOn(net.callbacks_, OnAdOpening);
    }
    void Destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        if (net_.latest_ == this) net_.latest_ = nullptr;
    }

private:
    bool owns() const { return !destroyed_ && generation_ == net_.interstitialGeneration_; }

    SimulatedMobileAds& net_;
    int generation_;
    bool destroyed_ = false;
};

// --- rewarded video -----------------------------------------------------------------------------

class SimulatedMobileAds::Rewarded final : public RewardBasedVideoAd {
public:
    explicit Rewarded(SimulatedMobileAds& net) : net_(net) {}

    void LoadAd(const AdRequest&, const std::string& unitId) override {
        unitId_ = unitId;
        net_.rewardedSlot_.load(net_.now(), net_.settings_.loadDelay);
    }
    bool IsLoaded() const override { return net_.rewardedSlot_.ready; }
    void Show() override {
        if (!IsLoaded()) return;
        SimulatedMobileAds& net = net_;
        AdShow show{"mobile", AdKind::Rewarded, net.settings_.rewardedSeconds, {}};
        show.source = &net;
        show.onEnd = [this](AdOutcome outcome) {
            // Earned only by a video watched to the end; then closed, like the real one.
            if (outcome == AdOutcome::Finished) fireOn(net_.callbacks_, OnAdRewarded, Reward{"coins", 1});
            fireOn(net_.callbacks_, OnAdClosed);
        };
        if (!AdPlayer::of(net.engine_).play(std::move(show))) return;
        net.rewardedSlot_.ready = false;
        ++net.rewardedSlot_.shown;
        fireOn(net.callbacks_, OnAdOpening);
        fireOn(net.callbacks_, OnAdStarted);
    }

    void loaded() { fireOn(net_.callbacks_, OnAdLoaded); }

private:
    SimulatedMobileAds& net_;
    std::string unitId_;
};

// --- banner -------------------------------------------------------------------------------------

class SimulatedMobileAds::Banner final : public BannerView {
public:
    explicit Banner(SimulatedMobileAds& net) : net_(net) {}
    ~Banner() override { Destroy(); }
    void LoadAd(const AdRequest&) override {
        if (destroyed_ || up_) return;
        up_ = true;
        ++net_.banners_;
        fireOn(net_.callbacks_, OnAdLoaded);
    }
    void Destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        if (up_) --net_.banners_;
        up_ = false;
    }

private:
    SimulatedMobileAds& net_;
    bool up_ = false;
    bool destroyed_ = false;
};

// --- the network --------------------------------------------------------------------------------

SimulatedMobileAds::SimulatedMobileAds(Engine& engine, SimulatedAdSettings settings)
    : engine_(engine), settings_(settings), rewarded_(std::make_unique<Rewarded>(*this)) {
    AdPlayer::of(engine_).addNetwork(this);
}

SimulatedMobileAds::~SimulatedMobileAds() {
    if (AdPlayer* p = engine_.system<AdPlayer>()) p->removeNetwork(this);
}

void SimulatedMobileAds::Initialize(const std::string& appId) {
    appId_ = appId;
    if (appId.empty()) Log::warn("mobile ads: no application id set; the simulated network serves anyway");
}

RewardBasedVideoAd& SimulatedMobileAds::rewardBasedVideo() { return *rewarded_; }

std::unique_ptr<InterstitialAd> SimulatedMobileAds::createInterstitial(const std::string&) {
    // A new interstitial replaces the one before: the slot starts empty for it.
    auto ad = std::make_unique<Interstitial>(*this, ++interstitialGeneration_);
    const bool held = interstitial_.held;
    const int shown = interstitial_.shown;
    interstitial_ = SimSlot{};
    interstitial_.held = held;
    interstitial_.shown = shown;
    latest_ = ad.get();
    return ad;
}

std::unique_ptr<BannerView> SimulatedMobileAds::createBanner(const std::string&, AdSize, AdPosition) {
    return std::make_unique<Banner>(*this);
}

void SimulatedMobileAds::tick(double t) {
    if (interstitial_.tick(t) && latest_) fireOn(callbacks_, latest_->OnAdLoaded);
    if (rewardedSlot_.tick(t)) rewarded_->loaded();
}

bool SimulatedMobileAds::force(AdKind kind, bool ready) {
    (kind == AdKind::Rewarded ? rewardedSlot_ : interstitial_).force(ready);
    return true;
}

nlohmann::json SimulatedMobileAds::state() const {
    auto slot = [](const SimSlot& s) { return nlohmann::json{{"ready", s.ready}, {"shown", s.shown}}; };
    return {{"interstitial", slot(interstitial_)}, {"rewarded", slot(rewardedSlot_)}, {"banners", banners_}};
}

}  // namespace mk::ads
