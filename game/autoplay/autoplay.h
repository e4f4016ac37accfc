#pragma once
/// The built-in marksman (`--autoplay`): plays the current mission through the same input a
/// person gives — finger drags on the look area, a drag of the zoom slider's handle, taps on
/// the shoot button — written into the platform's Input at the start of each frame, as the
/// automation console does. It reads the scene only to see (where the remaining soldiers are,
/// where the view points, who is shooting, how much health is left); it never calls the game's
/// own methods.
///
/// Each shot: pick the nearest enemy still up, those whose gun fires at the player (a
/// switched-on weapon controller) first (a soldier, or a vehicle aimed where the damage
/// rules make the kill: its driver or crew if one is up, else its body; autoplay_targets.h),
/// solve the aim for drop, wind and the target's movement (autoplay_aim.h), steer the view
/// there with drags until it holds still on the aim point, tap shoot, then wait for the bullet
/// (and the bullet camera) to finish. With nobody up it waits: for the win routine, or for
/// the next group a wave releases. Of those up it takes the nearest in plain sight (where
/// cover hides the kill point, a head or the hips it can reach), and it never shoots into cover.
/// When the mission ends (GAME_OVER, or SUCCESS once the result screen is up and has recorded the
/// win) or maxSeconds of game time pass, it prints one
/// JSON line: {"mission", "result", "stars", "secondsLeft", "shotsFired", "hits", "healthLeft"}
/// (healthLeft: the player's health bar, null without one), and asks the
/// loop to stop. Main thread; runs in the systems' beginFrame, after the platform and console.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "game/autoplay/autoplay_aim.h"

namespace mk {

class Camera;

struct AutoplayConfig {
    float bulletSpeed = 790.f;     ///< m/s, the rifle's muzzle velocity
    Vec3 wind{};                   ///< m/s², the wind drift the bullets feel
    bool bulletDrop = true;        ///< the bullets fall with the world's gravity
    float maxSeconds = 600.f;      ///< game seconds before giving up
    float aimTolerance = 0.35f;    ///< share of the zone's angular radius the aim must be within
    std::string shootButton = "Canvas/Hud/ShootButton";  ///< path of the shoot button
    std::string zoomSlider = "Canvas/Hud/ZoomingSlider"; ///< path of the zoom slider
    bool quitAtEnd = true;         ///< ask the loop to stop after the JSON line
    /// Receives the JSON line (stdout when empty).
    std::function<void(const std::string&)> out;
};

class Autoplay : public EngineSystem {
public:
    /// What the run did; final once done() is true.
    struct Result {
        int mission = 0;
        std::string result = "unfinished";  ///< "win", "lose" or "unfinished" (time out)
        int stars = 0;
        int secondsLeft = 0;
        int shotsFired = 0;
        int hits = 0;
        float healthLeft = -1;  ///< the player's health bar at the end (-1: no bar)
    };

    explicit Autoplay(AutoplayConfig config);
    /// Adds the marksman to engine, or restarts the one it has with a fresh config and a
    /// clean record (for the next mission). Returns it.
    static Autoplay& start(Engine& engine, AutoplayConfig config = {});

    void beginFrame(Engine& engine) override;
    int order() const override;

    bool done() const { return done_; }
    const Result& result() const { return result_; }
    /// The JSON line of a result.
    static std::string toJson(const Result& r);

private:
    enum class Phase : uint8_t { WaitMission, Zoom, Aim, WaitShot, Finished };
    void act(Engine& e);
    void finish(Engine& e, const char* why);
    /// True once the result screen of a win is up (or the scene has none).
    static bool resultShown();
    GameObject* pickTarget(Engine& e, Vec3 from);
    void countHits(Engine& e);
    void lookTouch(Engine& e, Vec2 delta);
    void releaseLook(Engine& e);

    AutoplayConfig cfg_;
    Result result_;
    Phase phase_ = Phase::WaitMission;
    bool done_ = false;
    double startTime_ = -1;
    DragSteer steer_;
    bool lookDown_ = false;
    Vec2 lookPos_{};
    Vec2 lookRef_{};      // where the look area holds the finger's reference point
    Vec2 lastOffset_{};   // the finger's offset the look area read last frame (pixels)
    Vec2 lastYawPitch_{};
    bool haveLast_ = false;
    int steady_ = 0;
    // Times in sixtieths of a second of real time (a frame at 60 Hz), so that the marksman is
    // as patient at any frame rate.
    float aimTicks_ = 0;      // spent aiming since the last shot or target change
    float unseenTicks_ = 0;   // the target has been out of sight
    int tapStage_ = 0;        // 1: shoot touch down this frame, lift it next
    int zoomStage_ = 0;
    double waitUntil_ = 0;    // unscaled time
    Ref<GameObject> target_;
    Vec3 lastTargetPos_{};
    bool haveTargetPos_ = false;
    Vec2 lastWant_{};
    bool haveWant_ = false;
    Vec2 bias_{};             // degrees leaned into a steady tracking lag
    std::vector<std::pair<Ref<GameObject>, float>> hp_;  // last seen health per enemy
    Ref<Component> bullet_;   // a rifle bullet of the scene, read for the bullet speed
};

}  // namespace mk
