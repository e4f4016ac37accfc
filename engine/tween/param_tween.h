#pragma once
/// The named-parameter tweening library: a tween started on a scene object with a TweenParams
/// table (keys in tween_params.h). The running tween is a component on that object: destroy it
/// (Engine::destroy) to stop it; it removes itself when a run without looping ends.
///
/// Kinds: a value tween sends each frame's interpolated value (float, Vec2, Vec3 or Color) as the
/// "onupdate" message; scale, move and rotate tweens drive the object's transform from where it
/// is when the tween starts (after its delay) to the given end; shake tweens jitter the position
/// or rotation by up to "amount", fading out over the time, then restore the start.
/// Starting a scale, move, rotate or shake tween stops a running one of the same kind on the same
/// object (two would fight over the transform); value tweens run side by side.
///
/// Timing: tweens are sampled in the late phase of the frame (TweenSystem), in game time unless
/// "ignoretimescale" is set, so with the time scale at 0 they stand still. A tween started
/// during a frame shows its start value in that frame and starts moving in the next one.
/// Loops: "loop" restarts from the start, "pingPong" runs back and forth; each finished run
/// sends "oncomplete" and leftover time carries over, so loops do not drift.
/// While the object is inactive (or the component disabled) the tween is paused.
///
/// Start calls may be made in any phase from the main thread. An unknown ease or loop type is
/// reported once in the log and the default is used.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine_frames.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_params.h"

namespace mk {

class GameObject;

/// Repetition of a named-parameter tween (codes as the data stores them).
enum class LoopType : int { none = 0, loop = 1, pingPong = 2 };

class ParamTween : public Component {
public:
    enum class Kind : uint8_t { Value, Scale, Move, Rotate, ShakePosition, ShakeRotation };

    ParamTween() = default;
    /// A running tween is not copied with its object (a copy would share its list slot).
    ParamTween(const ParamTween&) = delete;
    // Tweens come and go as routines do: their storage is kept in the same free lists.
    static void* operator new(std::size_t size) { return detail::allocRoutineFrame(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::freeRoutineFrame(p, size); }

    /// Interpolates "from" to "to"; each frame's value goes to "onupdate".
    static ParamTween* valueTo(GameObject& target, const TweenParams& p);
    /// Scales the object's local scale to "scale".
    static ParamTween* scaleTo(GameObject& target, const TweenParams& p);
    /// Moves the object (world, or local with "islocal") to "position".
    static ParamTween* moveTo(GameObject& target, const TweenParams& p);
    /// Turns the object (world, or local with "islocal") to the Euler angles "rotation", the
    /// short way round on each axis.
    static ParamTween* rotateTo(GameObject& target, const TweenParams& p);
    /// Jitters the position (world, or local with "islocal") by up to "amount".
    static ParamTween* shakePosition(GameObject& target, const TweenParams& p);
    /// Jitters the Euler angles (degrees) by up to "amount".
    static ParamTween* shakeRotation(GameObject& target, const TweenParams& p);
    /// Stops every tween on the object (they are destroyed at the end of the frame).
    static void stopAll(GameObject& target);

    Kind kind() const { return kind_; }
    /// True once the delay is over (the tween is moving).
    bool started() const { return begun_; }
    /// True after a run without looping ended (the component goes at the end of the frame).
    bool finished() const { return done_; }
    /// Progress of the current run, 0..1 (1 → 0 on the way back of a ping-pong).
    float percentage() const;
    float duration() const { return time_; }
    EaseType easeType() const { return ease_; }
    LoopType loopType() const { return loop_; }
    bool ignoresTimeScale() const { return realTime_; }
    /// The last value a value tween produced (empty before its first frame).
    const Value& lastValue() const { return last_; }

    std::string_view typeName() const override { return "ParamTween"; }
    void onEnable() override;
    void onDisable() override;

private:
    friend class TweenSystem;
    static ParamTween* make(GameObject& target, Kind kind, const TweenParams& p);
    void configure(const TweenParams& p);
    /// Advances by the frame's delta (game or real, the system picks).
    void step(float gameDelta, float realDelta, int64_t frame);
    void begin();
    void apply(float pct);
    void finishRun();
    void send(const std::string& message, const Ref<GameObject>& target, const Value& v);
    void stopNow();

    Kind kind_ = Kind::Value;
    EaseType ease_ = EaseType::easeOutExpo;
    LoopType loop_ = LoopType::none;
    bool realTime_ = false;
    bool isLocal_ = false;
    bool begun_ = false;
    bool done_ = false;
    bool reverse_ = false;
    uint8_t valueType_ = 0;  // 0 float, 1 Vec2, 2 Vec3, 3 Color
    float time_ = 1.f;
    float delayLeft_ = 0.f;
    float run_ = 0.f;  // seconds into the current run
    int64_t bornFrame_ = -1;
    float from_[4] = {}, to_[4] = {};  // value tweens; transform kinds fill from_ at begin()
    Vec3 start_{}, end_{};
    Value last_;
    std::string onStart_, onUpdate_, onComplete_;
    Ref<GameObject> onStartTarget_, onUpdateTarget_, onCompleteTarget_;
    std::function<void(const Value&)> updateFn_;
    std::function<void()> completeFn_;

public:
    int tweenSlot_ = -1;  ///< the tween system's list index (not for game code)
};

}  // namespace mk
