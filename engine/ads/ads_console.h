#pragma once
/// The automation console's commands for the simulated ad networks:
///   ads [FIELD.FIELD...]                 each network's readiness and show counts per kind, and
///                                        the ad playing now, or the field at a dotted path of
///                                        that ("showing.kind"); a query, so `expect ads
///                                        showing.network == mobile` works
///   adctl NETWORK KIND ready|notready    NETWORK mobile|video, KIND interstitial|rewarded:
///                                        ready at once, or held not ready until made ready
///   adctl finish|skip|fail               ends the ad playing now: watched to the end, closed
///                                        early, or failed
/// Main thread only.

#include <nlohmann/json.hpp>

namespace mk {
class Engine;
}

namespace mk::ads {

/// What `ads` answers.
nlohmann::json adsState(Engine& engine);
/// Adds the commands (once; later calls do nothing).
void registerAdsConsole();

}  // namespace mk::ads
