/*
 * Runs a tween as a component that keeps its own clock and writes the result to a transform or to
 * callbacks. A start call goes through make() and configure(), which copies the table into fields;
 * begin() records the start values, at once or when the delay is over. After that TweenSystem
 * calls step() each frame, which passes the progress to apply() or ends the run in finishRun().
 * run_ and reverse_ hold the position within a run. done_ marks a tween that is over but not yet
 * destroyed, and has to be checked after callbacks, since they can stop the tween.
 */
#include "engine/tween/param_tween.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

namespace mk {
namespace {

// Reads a number of the value as ease code or loop code; names otherwise.
EaseType readEase(const Value& v) {
    if (v.is<int>() || v.is<float>()) {
        const int code = v.toInt();
        if (auto e = easeFromCode(code)) return *e;
        logOnce("tween.ease.code." + std::to_string(code), LogLevel::Warning,
                "Unknown ease code " + std::to_string(code) + ": the tween uses easeOutExpo");
        return EaseType::easeOutExpo;
    }
    const std::string name = v.toString();
    if (auto e = easeFromName(name)) return *e;
    logOnce("tween.ease.name." + name, LogLevel::Warning,
            "Unknown ease type '" + name + "': the tween uses easeOutExpo");
    return EaseType::easeOutExpo;
}

LoopType readLoop(const Value& v) {
    if (v.is<int>() || v.is<float>()) {
        const int code = v.toInt();
        // The range check comes before the cast because the codes are the LoopType values; other
        // numbers fall through to the warning below.
        if (code >= 0 && code <= 2) return static_cast<LoopType>(code);
    } else {
        const std::string n = v.toString();
        if (n == "none") return LoopType::none;
        if (n == "loop") return LoopType::loop;
        if (n == "pingPong" || n == "pingpong") return LoopType::pingPong;
    }
    logOnce("tween.loop." + v.toString(), LogLevel::Warning,
            "Unknown loop type '" + v.toString() + "': the tween does not loop");
    return LoopType::none;
}

// Value kinds: 0 float, 1 Vec2, 2 Vec3, 3 Color.
uint8_t typeOf(const Value& v) {
    // Anything else, including an int or a string, counts as type 0 and is read with toFloat().
    if (v.is<Vec2>()) return 1;
    if (v.is<Vec3>()) return 2;
    if (v.is<Color>()) return 3;
    return 0;
}

// Converts v to the given type, not to its own, and writes only that type's components: 1, 2, 3 or
// 4 floats. The rest of out keeps its contents, which for from_ and to_ is 0.
void unpack(const Value& v, uint8_t type, float out[4]) {
    switch (type) {
        case 0: out[0] = v.toFloat(); break;
        case 1: { Vec2 a = v.toVec2(); out[0] = a.x; out[1] = a.y; break; }
        case 2: { Vec3 a = v.toVec3(); out[0] = a.x; out[1] = a.y; out[2] = a.z; break; }
        default: {
            Color c = v.toColor();
            out[0] = c.r; out[1] = c.g; out[2] = c.b; out[3] = c.a;
        }
    }
}

Ref<GameObject> readTarget(const TweenParams& p, std::string_view key, GameObject& own) {
    // A missing key and an object that is not a GameObject both lead to the tween's own object.
    if (const Value* v = p.get(key))
        if (auto* g = dynamic_cast<GameObject*>(v->toObject())) return Ref<GameObject>(g);
    return Ref<GameObject>(&own);
}

std::string readName(const TweenParams& p, std::string_view key) {
    const Value* v = p.get(key);
    return v ? v->toString() : std::string();
}

}  // namespace

// --- starting -----------------------------------------------------------------------------------

ParamTween* ParamTween::make(GameObject& target, Kind kind, const TweenParams& p) {
    if (kind != Kind::Value) {
        // One transform tween of a kind per object: the newer one wins.
        for (auto* t : target.getComponents<ParamTween>())
            if (t->kind_ == kind) t->stopNow();
    }
    TweenSystem::of(target.engine());  // the late-phase sampler exists before the first enable
    auto* t = target.addComponent<ParamTween>();
    // Must be set before configure(), which switches on the kind and may already call begin().
    t->kind_ = kind;
    t->configure(p);
    return t;
}

void ParamTween::configure(const TweenParams& p) {
    GameObject& own = gameObject();
    bornFrame_ = own.engine().time().frameCount;
    // A negative time becomes 0, which step() treats as a run that ends immediately.
    if (const Value* v = p.get("time")) time_ = std::max(0.f, v->toFloat(1.f));
    if (const Value* v = p.get("delay")) delayLeft_ = std::max(0.f, v->toFloat());
    if (const Value* v = p.get("easetype")) ease_ = readEase(*v);
    if (const Value* v = p.get("looptype")) loop_ = readLoop(*v);
    if (const Value* v = p.get("ignoretimescale")) realTime_ = v->toBool();
    if (const Value* v = p.get("islocal")) isLocal_ = v->toBool();
    onStart_ = readName(p, "onstart");
    onUpdate_ = readName(p, "onupdate");
    onComplete_ = readName(p, "oncomplete");
    onStartTarget_ = readTarget(p, "onstarttarget", own);
    onUpdateTarget_ = readTarget(p, "onupdatetarget", own);
    onCompleteTarget_ = readTarget(p, "oncompletetarget", own);
    updateFn_ = p.updateFn;
    completeFn_ = p.completeFn;

    switch (kind_) {
        case Kind::Value: {
            const Value* from = p.get("from");
            const Value* to = p.get("to");
            // The type of "to" decides and "from" is converted to it. If "from" is missing, the
            // tween starts at zero in every component.
            valueType_ = to ? typeOf(*to) : (from ? typeOf(*from) : 0);
            if (from) unpack(*from, valueType_, from_);
            if (to) unpack(*to, valueType_, to_);
            break;
        }
        // Without its key, a scale tween heads for one, while the kinds below keep end_ at zero: a
        // move goes to the origin and a shake does not jitter.
        case Kind::Scale: end_ = p.has("scale") ? p.get("scale")->toVec3() : Vec3::one(); break;
        case Kind::Move: if (p.has("position")) end_ = p.get("position")->toVec3(); break;
        case Kind::Rotate: if (p.has("rotation")) end_ = p.get("rotation")->toVec3(); break;
        case Kind::ShakePosition:
        case Kind::ShakeRotation: if (p.has("amount")) end_ = p.get("amount")->toVec3(); break;
    }
    // Show the start at once when there is no delay: a screen that slides in must not flash at
    // its resting place for a frame.
    if (delayLeft_ <= 0.f) begin();
}

ParamTween* ParamTween::valueTo(GameObject& g, const TweenParams& p) { return make(g, Kind::Value, p); }
ParamTween* ParamTween::scaleTo(GameObject& g, const TweenParams& p) { return make(g, Kind::Scale, p); }
ParamTween* ParamTween::moveTo(GameObject& g, const TweenParams& p) { return make(g, Kind::Move, p); }
ParamTween* ParamTween::rotateTo(GameObject& g, const TweenParams& p) { return make(g, Kind::Rotate, p); }
ParamTween* ParamTween::shakePosition(GameObject& g, const TweenParams& p) {
    return make(g, Kind::ShakePosition, p);
}
ParamTween* ParamTween::shakeRotation(GameObject& g, const TweenParams& p) {
    return make(g, Kind::ShakeRotation, p);
}

void ParamTween::stopAll(GameObject& target) {
    for (auto* t : target.getComponents<ParamTween>()) t->stopNow();
}

void ParamTween::stopNow() {
    // Set first because this may be called from one of the tween's own callbacks, with step()
    // still on the stack; step() and finishRun() test it there. No "oncomplete" is sent and no end
    // value is applied.
    done_ = true;
    if (auto* sys = gameObject().engine().system<TweenSystem>()) sys->removeParam(*this);
    gameObject().engine().destroy(this);
}

// --- running ------------------------------------------------------------------------------------

void ParamTween::onEnable() {
    // A finished tween still waiting for destruction must not get back into the system's list.
    if (done_) return;
    if (auto* sys = gameObject().engine().system<TweenSystem>()) sys->addParam(*this);
}

void ParamTween::onDisable() {
    if (auto* sys = gameObject().engine().system<TweenSystem>()) sys->removeParam(*this);
}

float ParamTween::percentage() const {
    // A zero-length run counts as complete, which also avoids dividing by 0. With time_ 2 and run_
    // 0.5 the result is 0.25, or 0.75 on the way back.
    const float p = time_ > 0.f ? clamp01(run_ / time_) : 1.f;
    return reverse_ ? 1.f - p : p;
}

void ParamTween::begin() {
    begun_ = true;
    Transform& tr = gameObject().transform();
    // The start is read here and not in configure(), so movement during the delay counts. It is
    // also read before "onstart" goes out, so a change made by that message does not alter start_.
    switch (kind_) {
        case Kind::Value: break;
        case Kind::Scale: start_ = tr.localScale(); break;
        case Kind::Move:
        case Kind::ShakePosition: start_ = isLocal_ ? tr.localPosition() : tr.position(); break;
        case Kind::Rotate:
        case Kind::ShakeRotation: {
            start_ = isLocal_ ? tr.localEulerAngles() : tr.eulerAngles();
            if (kind_ == Kind::Rotate)  // the short way round on each axis
                for (int i = 0; i < 3; ++i) end_[i] = start_[i] + deltaAngle(start_[i], end_[i]);
            break;
        }
    }
    if (!onStart_.empty()) send(onStart_, onStartTarget_, Value());
    apply(0.f);
}

void ParamTween::step(float gameDelta, float realDelta, int64_t frame) {
    if (done_) return;
    float dt = realTime_ ? realDelta : gameDelta;
    if (frame == bornFrame_) dt = 0.f;  // the frame it was started in does not count
    if (!begun_) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.f) return;
        // With 0.010 s of delay left and a frame of 0.016 s, delayLeft_ is -0.006 and the run gets
        // 0.006 s.
        dt = -delayLeft_;  // the part of the frame after the delay ended
        begin();
        if (done_) return;
    }
    // While no time passes nothing is applied and no "onupdate" is sent. A zero-length tween goes
    // on regardless, so it can finish.
    if (dt <= 0.f && time_ > 0.f) return;
    run_ += dt;
    if (time_ <= 0.f || run_ >= time_) {
        finishRun();
        return;
    }
    apply(percentage());
}

void ParamTween::finishRun() {
    if (loop_ == LoopType::none) {
        // Cuts off the overshoot so that percentage() is 1 in the callbacks below.
        run_ = time_;
        apply(1.f);
        // Set before the completion callbacks, so finished() is already true for them and the
        // system no longer steps this tween.
        done_ = true;
        if (auto* sys = gameObject().engine().system<TweenSystem>()) sys->removeParam(*this);
        if (!onComplete_.empty()) send(onComplete_, onCompleteTarget_, Value());
        if (completeFn_) completeFn_();
        gameObject().engine().destroy(this);
        return;
    }
    // Looping: end the run exactly at its end value, then carry the leftover time into the next
    // run. A zero-length loop or a huge frame finishes at most one run per frame.
    apply(reverse_ ? 0.f : 1.f);
    // With time_ 1 and run_ 2.3 the next run starts at 0.3; the whole run skipped in between sends
    // no "oncomplete". The guard is needed because fmod by 0 gives NaN.
    run_ = time_ > 0.f ? std::fmod(run_ - time_, time_) : 0.f;
    if (loop_ == LoopType::pingPong) reverse_ = !reverse_;
    if (!onComplete_.empty()) send(onComplete_, onCompleteTarget_, Value());
    if (completeFn_) completeFn_();
    if (!done_) apply(percentage());
}

// pct is the progress before easing. On the way back of a ping-pong it falls from 1 to 0, so the
// same curve is retraced backwards.
void ParamTween::apply(float pct) {
    Transform& tr = gameObject().transform();
    auto easeVec = [&](Vec3 a, Vec3 b) {
        return Vec3{ease(ease_, a.x, b.x, pct), ease(ease_, a.y, b.y, pct),
                    ease(ease_, a.z, b.z, pct)};
    };
    switch (kind_) {
        case Kind::Value: {
            float v[4];
            const int n = valueType_ == 0 ? 1 : valueType_ == 1 ? 2 : valueType_ == 2 ? 3 : 4;
            for (int i = 0; i < n; ++i) v[i] = ease(ease_, from_[i], to_[i], pct);
            switch (valueType_) {
                case 0: last_ = Value(v[0]); break;
                case 1: last_ = Value(Vec2{v[0], v[1]}); break;
                case 2: last_ = Value(Vec3{v[0], v[1], v[2]}); break;
                default: last_ = Value(Color{v[0], v[1], v[2], v[3]});
            }
            // last_ is already updated here, so lastValue() returns the current value inside both
            // callbacks.
            if (!onUpdate_.empty()) send(onUpdate_, onUpdateTarget_, last_);
            if (updateFn_) updateFn_(last_);
            break;
        }
        case Kind::Scale: tr.setLocalScale(easeVec(start_, end_)); break;
        case Kind::Move:
            if (isLocal_) tr.setLocalPosition(easeVec(start_, end_));
            else tr.setPosition(easeVec(start_, end_));
            break;
        case Kind::Rotate:
            if (isLocal_) tr.setLocalEulerAngles(easeVec(start_, end_));
            else tr.setEulerAngles(easeVec(start_, end_));
            break;
        case Kind::ShakePosition:
        case Kind::ShakeRotation: {
            Vec3 off{};
            // A forward run ends at 1 and a way back at 0. Both leave the offset at zero, which
            // puts the object back at start_ exactly.
            const bool atEnd = pct >= 1.f || (reverse_ && pct <= 0.f && run_ > 0.f);
            if (!atEnd && begun_ && run_ > 0.f) {
                Random& rnd = gameObject().engine().random();
                // Uses the linear progress, so the ease has no effect on a shake. An amount of 2
                // at a quarter of the time gives at most 1.5 either way; on the way back of a
                // ping-pong the jitter grows again.
                const float fade = 1.f - percentage();
                for (int i = 0; i < 3; ++i) off[i] = rnd.range(-end_[i], end_[i]) * fade;
            }
            // The offset is added to the recorded start, not to the current value, so the jitter
            // cannot add up into a drift.
            const Vec3 v = start_ + off;
            if (kind_ == Kind::ShakePosition) {
                if (isLocal_) tr.setLocalPosition(v);
                else tr.setPosition(v);
            } else if (isLocal_) {
                tr.setLocalEulerAngles(v);
            } else {
                tr.setEulerAngles(v);
            }
            break;
        }
    }
}

void ParamTween::send(const std::string& message, const Ref<GameObject>& target, const Value& v) {
    if (GameObject* g = target.get()) g->sendMessage(message, v);
}

}  // namespace mk
