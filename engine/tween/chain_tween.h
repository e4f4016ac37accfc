#pragma once
/// The chained-descriptor tweening library: a start call returns a ChainTween handle that
/// chained setters configure, in the same statement or later while the tween runs:
///
///   ChainTweens::scale(button.transform(), {1.2f, 1.2f, 1}, 0.4f)
///       .setDelay(0.1f).setEase(EaseType::easeOutBack).setLoopPingPong(2)
///       .setOnComplete([] { ... });
///
/// Start values are taken when the delay ends, after the on-start callback ran (so on-start may
/// place the target at its start). Defaults: linear ease, no delay, one run, game time.
/// Loops: setLoopOnce() one run; setLoopClamp(n) n runs each from the start; setLoopPingPong(n)
/// n trips there and back; -1 for no end; setRepeat(n) sets the count for the current loop type
/// (a one-run tween becomes clamped). On-complete fires after the last run (never for endless
/// loops). Tweens of a destroyed target vanish silently; cancel(transform) stops every tween of
/// a transform at once, without callbacks.
///
/// Handles are weak (index + generation): a handle of a finished or cancelled tween is invalid
/// and its setters do nothing. Sampled in the late phase by the TweenSystem, main thread only.

#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace mk {

class TweenSystem;
class Transform;
class GameObject;

class ChainTween {
public:
    ChainTween() = default;

    /// True while the tween exists (waiting for its delay or running).
    bool valid() const;
    /// Seconds to wait before the start.
    ChainTween& setDelay(float seconds);
    ChainTween& setEase(EaseType e);
    /// Ease by numeric code (0..32); an unknown code is reported once and ignored.
    ChainTween& setEase(int code);
    ChainTween& setLoopOnce();
    ChainTween& setLoopClamp(int runs = -1);
    ChainTween& setLoopPingPong(int trips = -1);
    ChainTween& setRepeat(int count);
    ChainTween& setIgnoreTimeScale(bool realTime = true);
    ChainTween& setOnStart(std::function<void()> fn);
    ChainTween& setOnComplete(std::function<void()> fn);
    /// Stops the tween where it is, without callbacks.
    void cancel();

    uint32_t id() const { return index_; }
    uint32_t generation() const { return gen_; }

private:
    friend class TweenSystem;
    ChainTween(TweenSystem* s, uint32_t index, uint32_t gen) : sys_(s), index_(index), gen_(gen) {}
    struct ChainTweenRecord* record() const;

    TweenSystem* sys_ = nullptr;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

/// Start calls of the chained library (the target's engine runs the tween).
struct ChainTweens {
    /// Local scale to `to` over `time` seconds.
    static ChainTween scale(Transform& target, Vec3 to, float time);
    /// Local Euler angles (degrees) to `to`, the short way round on each axis.
    static ChainTween rotate(Transform& target, Vec3 to, float time);
    /// Turns about a local axis by `degrees` (any amount, 720 is two turns).
    static ChainTween rotateAroundLocal(Transform& target, Vec3 axis, float degrees, float time);
    /// World position to `to`.
    static ChainTween move(Transform& target, Vec3 to, float time);
    /// Local position to `to`.
    static ChainTween moveLocal(Transform& target, Vec3 to, float time);
    /// The colour of the first ColorTarget among the object's components (an invalid handle
    /// when it has none).
    static ChainTween color(GameObject& target, Color to, float time);
    /// The alpha of the first AlphaTarget (a canvas group) among the object's components.
    static ChainTween alphaCanvas(GameObject& target, float to, float time);
    /// Stops every tween that drives this transform or a component of its object.
    static void cancel(Transform& target);
    /// Number of chained tweens of the object's transform or components that are alive.
    static int countOf(Transform& target);
};

}  // namespace mk
