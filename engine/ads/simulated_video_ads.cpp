/*
 * Plays simulated videos from two slots, a default one and a rewarded one, through the engine's
 * AdPlayer, with which the object registers on construction. Initialize starts both slots loading,
 * tick passes them the time, and Show hands a ready one to the player. Between Show and ended,
 * showing_ and result_ hold the slot and callback of the running show; ended clears them, reloads
 * the slot and reports.
 */
#include <utility>

#include "engine/ads/simulated_ads.h"
#include "engine/core/log.h"

namespace mk::ads {

SimulatedVideoAds::SimulatedVideoAds(Engine& engine, SimulatedAdSettings settings)
    : engine_(engine), settings_(settings) {
    AdPlayer::of(engine_).addNetwork(this);
}

SimulatedVideoAds::~SimulatedVideoAds() {
    if (AdPlayer* p = engine_.system<AdPlayer>()) p->removeNetwork(this);
}

void SimulatedVideoAds::Initialize(const std::string& gameId, bool) {
    gameId_ = gameId;
    if (gameId.empty()) Log::warn("video ads: no game id set; the simulated network serves anyway");
    // A repeated call takes the new id but starts no second load, so the slots keep their state.
    if (initialized_) return;
    initialized_ = true;
    // The network prepares its placements by itself.
    const double now = engine_.time().unscaledTime;
    default_.load(now, settings_.loadDelay);
    rewarded_.load(now, settings_.loadDelay);
}

SimSlot* SimulatedVideoAds::slot(const std::string& placement) {
    if (placement.empty()) return &default_;
    if (placement == kRewardedPlacement) return &rewarded_;
    // An unknown placement gives null, which IsReady answers with false and Show with Failed.
    return nullptr;
}

const SimSlot* SimulatedVideoAds::slot(const std::string& placement) const {
    return const_cast<SimulatedVideoAds*>(this)->slot(placement);
}

bool SimulatedVideoAds::IsReady(const std::string& placement) const {
    const SimSlot* s = slot(placement);
    return s && s->ready;
}

void SimulatedVideoAds::Show(const std::string& placement, ShowOptions options) {
    SimSlot* s = slot(placement);
    auto result = std::move(options.resultCallback);
    // This failure is reported before Show returns, so a caller must be ready for its callback
    // inside the call.
    if (!s || !s->ready) {
        if (result) result(ShowResult::Failed);
        return;
    }
    const bool rewarded = s == &rewarded_;
    AdShow show{"video", rewarded ? AdKind::Rewarded : AdKind::Interstitial,
                rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds, {}};
    // The handler holds only this network (small enough to be kept in place, so a show
    // allocates nothing); the player drops it if the network goes first.
    show.source = this;
    show.onEnd = [this](AdOutcome outcome) { ended(outcome); };
    if (!AdPlayer::of(engine_).play(std::move(show))) {
        if (result) result(ShowResult::Failed);
        return;
    }
    // Reached only once the player has accepted the show. A refused one leaves the slot ready, its
    // count unchanged, and showing_ and result_ still describing a show that may be running.
    s->ready = false;
    ++s->shown;
    showing_ = s;
    result_ = std::move(result);
}

void SimulatedVideoAds::ended(AdOutcome outcome) {
    SimSlot* s = showing_;
    auto result = std::move(result_);  // the result may show the next video
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    result_ = nullptr;
    showing_ = nullptr;
    // The network gets its next video of the placement ready by itself.
    if (s) s->load(engine_.time().unscaledTime, settings_.loadDelay);
    if (!result) return;
    switch (outcome) {
        case AdOutcome::Finished: result(ShowResult::Finished); break;
        case AdOutcome::Skipped: result(ShowResult::Skipped); break;
        case AdOutcome::Failed: result(ShowResult::Failed); break;
    }
}

void SimulatedVideoAds::tick(double now) {
    default_.tick(now);
    rewarded_.tick(now);
}

// Every kind but Rewarded acts on the default slot, the one state() lists as interstitial.
bool SimulatedVideoAds::force(AdKind kind, bool ready) {
    (kind == AdKind::Rewarded ? rewarded_ : default_).force(ready);
    return true;
}

nlohmann::json SimulatedVideoAds::state() const {
    auto one = [](const SimSlot& s) { return nlohmann::json{{"ready", s.ready}, {"shown", s.shown}}; };
    return {{"interstitial", one(default_)}, {"rewarded", one(rewarded_)}};
}

}  // namespace mk::ads
