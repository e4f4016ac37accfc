#pragma once
/// The video ads network as the game uses it: show a video by placement and learn whether it
/// was watched to the end. The network prepares its videos by itself after Initialize.
///
/// Threads: calls and the show result both happen on the main thread. A real network's adapter
/// implements VideoAds; SimulatedVideoAds is the local stand-in.

#include <cstdint>
#include <functional>
#include <string>

namespace mk::ads {

/// How a shown video ended.
enum class ShowResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    /// Receives the result when the video has ended (may be empty).
    std::function<void(ShowResult)> resultCallback;
};

class VideoAds {
public:
    virtual ~VideoAds() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    /// True when a video of placement (empty: the default placement) can be shown at once.
    virtual bool IsReady(const std::string& placement = {}) const = 0;
    /// Shows the placement's video (empty: the default placement).
    virtual void Show(const std::string& placement = {}, ShowOptions options = {}) = 0;
};

}  // namespace mk::ads
