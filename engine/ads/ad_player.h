#pragma once
/// The full-screen ad player of the simulated networks: plays one ad at a time over everything
/// else, as a network's own ad screen covers the app on a phone.
///
/// While an ad plays the game is held: the time scale is 0 and the global audio pause is on
/// (both put back as they were when the ad closes). The overlay is a canvas above every other
/// one: a backdrop that takes all touches, the ad's panel, a countdown in real time and one
/// control, "SKIP" while the countdown runs and "CLOSE" once it has run out. Closing a watched
/// ad ends it Finished, closing it early Skipped; the console can also finish, skip or fail it.
/// The end handler runs on the main thread after the game was resumed. The overlay is built
/// once, hidden, when the first network joins, and is only shown and hidden after that, so
/// opening an ad builds nothing.
///
/// The player also keeps the list of simulated networks so the console can reach them, and
/// ticks their load delays each frame (real time). Main thread only.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace mk {
class Image;
class Text;
}

namespace mk::ads {

enum class AdKind : uint8_t { Interstitial, Rewarded };
enum class AdOutcome : uint8_t { Finished, Skipped, Failed };

/// "interstitial" / "rewarded"; parse gives false for anything else.
const char* kindName(AdKind k);
bool parseKind(const std::string& s, AdKind& out);
const char* outcomeName(AdOutcome o);

/// A simulated network as the console and the player see it.
class SimulatedNetwork {
public:
    virtual ~SimulatedNetwork() = default;
    /// "mobile" or "video".
    virtual const char* name() const = 0;
    /// Advances load delays to real time now (seconds).
    virtual void tick(double now) = 0;
    /// Forces a kind ready at once, or not ready (and kept so until forced ready again).
    /// False when the network has no such kind.
    virtual bool force(AdKind kind, bool ready) = 0;
    /// {"interstitial": {"ready": b, "shown": n}, "rewarded": {...}}
    virtual nlohmann::json state() const = 0;
};

/// One ad to play.
struct AdShow {
    std::string network;  ///< shown on the overlay
    AdKind kind = AdKind::Interstitial;
    float seconds = 5;    ///< the video's length, real time
    /// Called once, when the ad has ended and the game is resumed.
    std::function<void(AdOutcome)> onEnd;
    /// The network showing it: if it goes while the ad plays, onEnd is dropped unrun.
    const SimulatedNetwork* source = nullptr;
};

class AdPlayer : public EngineSystem {
public:
    /// The engine's player, created on first use.
    static AdPlayer& of(Engine& engine);
    explicit AdPlayer(Engine& engine) : engine_(engine) {}
    ~AdPlayer() override;

    /// Starts show; false (and nothing happens) while another ad plays.
    bool play(AdShow show);
    bool showing() const { return playing_; }
    /// The ad playing (nullptr when none).
    const AdShow* current() const { return playing_ ? &show_ : nullptr; }
    /// Seconds left on the countdown (0 when none plays or it has run out).
    float secondsLeft() const { return playing_ ? left_ : 0.f; }
    /// True once the countdown of the playing ad ran out.
    bool watched() const { return playing_ && left_ <= 0; }

    /// The overlay's control: CLOSE (Finished) after the countdown, SKIP (Skipped) before it.
    void pressClose();
    /// Console: end the playing ad now as watched, closed early, or failed. False when none plays.
    bool end(AdOutcome outcome);

    /// Shows played since the player was made.
    int playCount() const { return plays_; }

    void addNetwork(SimulatedNetwork* n);
    void removeNetwork(SimulatedNetwork* n);
    /// The network of that name, or nullptr.
    SimulatedNetwork* network(const std::string& name) const;
    const std::vector<SimulatedNetwork*>& networks() const { return networks_; }

    /// Ticks the countdown and the networks (real time).
    void lateUpdate(Engine& e) override;
    int order() const override { return -10; }

private:
    /// Builds the overlay once, hidden (it is kept between ads and only shown and hidden).
    void prepareOverlay();
    /// Fills it in for the ad playing and shows it.
    void showOverlay();
    void buildOverlay();
    void updateTexts();
    static void setText(Text& t, const char* text);

    Engine& engine_;
    std::vector<SimulatedNetwork*> networks_;
    bool playing_ = false;
    AdShow show_;
    float left_ = 0;
    int plays_ = 0;
    float savedScale_ = 1;
    bool savedAudioPause_ = false;
    Ref<GameObject> overlay_;
    Ref<Text> countdown_;
    Ref<Text> control_;
    Ref<Image> panel_;
    Ref<Text> network_;
    Ref<Text> body_;
};

}  // namespace mk::ads
