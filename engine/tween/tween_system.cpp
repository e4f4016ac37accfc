/*
 * Advances all running tweens once per frame: first the ParamTween components in params_, then the
 * chain tweens, which are plain records in records_. activeChains_ lists the record indices to
 * step, and free_ holds slots for reuse. A chain tween is made by startChain() and stepped by
 * stepChain(), which calls beginChain() once and applyChain() for each value, until freeChain()
 * releases the slot. Outside code holds an index and a generation, which chain() checks.
 */
#include "engine/tween/tween_system.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/routine_frames.h"
#include "engine/core/tween_targets.h"

namespace mk {

TweenSystem& TweenSystem::of(Engine& e) {
    return *e.systemOr<TweenSystem>([] { return std::make_unique<TweenSystem>(); });
}

TweenSystem::TweenSystem() : params_(&ParamTween::tweenSlot_) {
    params_.reserve(256);
    activeChains_.reserve(256);
    // Room for a screen's worth of tweens starting at once (a result screen opening).
    detail::reserveRoutineFrames(sizeof(ParamTween), 32);
    detail::reserveLifeTokens(32);
}

void TweenSystem::lateUpdate(Engine& e) {
    const TimeState& t = e.time();
    const float gameDt = t.frameDelta, realDt = t.unscaledDelta;
    const int64_t frame = t.frameCount;
    params_.forEach([&](ParamTween& tw) { tw.step(gameDt, realDt, frame); });

    // While this is set, freeChain() only marks the list dirty. Compacting at once would shift the
    // entries under the loop index and skip some.
    walking_ = true;
    const size_t n = activeChains_.size();  // tweens started by callbacks wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        const uint32_t idx = activeChains_[i];
        ChainTweenRecord& r = records_[idx];
        // A callback earlier in this loop may have ended this tween, in which case its index is
        // still listed.
        if (r.alive) stepChain(r, r.realTime ? realDt : gameDt, frame, idx);
    }
    walking_ = false;
    if (dirty_) compactChains();
}

void TweenSystem::sceneChanged(Engine&) {
    // Targets of the old scene are gone; drop their records now rather than one by one later.
    for (uint32_t i : activeChains_) {
        ChainTweenRecord& r = records_[i];
        if (r.alive && !r.transform && !r.owner) freeChain(i);
    }
    if (!walking_ && dirty_) compactChains();
}

ChainTween TweenSystem::startChain(Engine& e, ChainTweenRecord::Kind kind, float time) {
    uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        idx = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    ChainTweenRecord& r = records_[idx];
    // One higher than the slot's last tween, so old handles stop matching. If slot 5 was used with
    // generation 3 and is now at 4, chain(5, 3) returns nullptr.
    const uint32_t gen = r.gen + 1;
    // A reused slot still carries values of its last tween, such as loopsLeft, from and the flags,
    // so each of them is reset here.
    r.kind = kind;
    r.loop = ChainTweenRecord::Loop::Once;
    r.ease = EaseType::linear;
    r.alive = true;
    r.begun = r.backwards = r.realTime = false;
    r.gen = gen;
    r.loopsLeft = 1;
    r.time = std::max(0.f, time);
    r.delay = r.run = 0.f;
    r.bornFrame = e.time().frameCount;
    r.transform.reset();
    r.owner.reset();
    r.colorTarget = nullptr;
    r.alphaTarget = nullptr;
    r.from = r.to = Vec4{};
    r.axis = Vec3{};
    r.startRot = Quat{};
    r.onStart = nullptr;
    r.onComplete = nullptr;
    activeChains_.push_back(idx);
    return ChainTween(this, idx, gen);
}

ChainTweenRecord* TweenSystem::chain(uint32_t index, uint32_t gen) {
    if (index >= records_.size()) return nullptr;
    ChainTweenRecord& r = records_[index];
    return r.alive && r.gen == gen ? &r : nullptr;
}

void TweenSystem::freeChain(uint32_t index) {
    ChainTweenRecord& r = records_[index];
    // Without this check a second call would put the index into free_ twice, and two tweens could
    // share one record.
    if (!r.alive) return;
    r.alive = false;
    // Callbacks may hold captures that should not outlive the tween.
    r.onStart = nullptr;
    r.onComplete = nullptr;
    r.transform.reset();
    r.owner.reset();
    free_.push_back(index);
    dirty_ = true;
    if (!walking_) compactChains();
}

void TweenSystem::compactChains() {
    size_t w = 0;
    // Moves the live entries forward in place and keeps their order: with 7 dead, 4, 7, 2 becomes
    // 4, 2.
    for (size_t i = 0; i < activeChains_.size(); ++i)
        if (records_[activeChains_[i]].alive) activeChains_[w++] = activeChains_[i];
    activeChains_.resize(w);
    dirty_ = false;
}

void TweenSystem::beginChain(ChainTweenRecord& r) {
    r.begun = true;
    if (r.onStart) {
        auto fn = r.onStart;  // a copy: the callback may start tweens or cancel this one
        fn();
        if (!r.alive) return;
    }
    // Start values are read after onStart has run, so whatever that callback moves or recolours
    // becomes the start of the tween.
    switch (r.kind) {
        case ChainTweenRecord::Kind::Scale:
            if (Transform* t = r.transform.get()) r.from = Vec4(t->localScale(), 0);
            break;
        case ChainTweenRecord::Kind::Rotate:
            if (Transform* t = r.transform.get()) {
                Vec3 s = t->localEulerAngles();
                r.from = Vec4(s, 0);
                // The end is rewritten to lie within half a turn of the start: from 10 to 350
                // degrees it becomes -10.
                r.to.x = s.x + deltaAngle(s.x, r.to.x);
                r.to.y = s.y + deltaAngle(s.y, r.to.y);
                r.to.z = s.z + deltaAngle(s.z, r.to.z);
            }
            break;
        case ChainTweenRecord::Kind::RotateAround:
            if (Transform* t = r.transform.get()) r.startRot = t->localRotation();
            break;
        case ChainTweenRecord::Kind::Move:
            if (Transform* t = r.transform.get()) r.from = Vec4(t->position(), 0);
            break;
        case ChainTweenRecord::Kind::MoveLocal:
            if (Transform* t = r.transform.get()) r.from = Vec4(t->localPosition(), 0);
            break;
        case ChainTweenRecord::Kind::Color:
            // The target pointer is used only while owner still refers to a live object.
            if (r.owner && r.colorTarget) {
                Color c = r.colorTarget->tweenColor();
                r.from = Vec4(c.r, c.g, c.b, c.a);
            }
            break;
        case ChainTweenRecord::Kind::Alpha:
            if (r.owner && r.alphaTarget) r.from.x = r.alphaTarget->tweenAlpha();
            break;
    }
}

void TweenSystem::applyChain(ChainTweenRecord& r, float pct) {
    const EaseType e = r.ease;
    auto v3 = [&] {
        return Vec3{ease(e, r.from.x, r.to.x, pct), ease(e, r.from.y, r.to.y, pct),
                    ease(e, r.from.z, r.to.z, pct)};
    };
    switch (r.kind) {
        case ChainTweenRecord::Kind::Scale:
            if (Transform* t = r.transform.get()) t->setLocalScale(v3());
            break;
        case ChainTweenRecord::Kind::Rotate:
            if (Transform* t = r.transform.get()) t->setLocalEulerAngles(v3());
            break;
        // Each step turns startRot by the full angle so far and not by a difference, so rounding
        // does not build up over the frames.
        case ChainTweenRecord::Kind::RotateAround:
            if (Transform* t = r.transform.get())
                t->setLocalRotation(r.startRot * Quat::angleAxis(ease(e, 0.f, r.to.x, pct), r.axis));
            break;
        case ChainTweenRecord::Kind::Move:
            if (Transform* t = r.transform.get()) t->setPosition(v3());
            break;
        case ChainTweenRecord::Kind::MoveLocal:
            if (Transform* t = r.transform.get()) t->setLocalPosition(v3());
            break;
        case ChainTweenRecord::Kind::Color:
            if (r.owner && r.colorTarget)
                r.colorTarget->setTweenColor(Color{ease(e, r.from.x, r.to.x, pct),
                                                   ease(e, r.from.y, r.to.y, pct),
                                                   ease(e, r.from.z, r.to.z, pct),
                                                   ease(e, r.from.w, r.to.w, pct)});
            break;
        case ChainTweenRecord::Kind::Alpha:
            if (r.owner && r.alphaTarget) r.alphaTarget->setTweenAlpha(ease(e, r.from.x, r.to.x, pct));
            break;
    }
}

void TweenSystem::stepChain(ChainTweenRecord& r, float dt, int64_t frame, uint32_t index) {
    // A target that was destroyed ends its tween without callbacks.
    const bool hasTarget = (r.kind == ChainTweenRecord::Kind::Color || r.kind == ChainTweenRecord::Kind::Alpha)
                               ? bool(r.owner)
                               : bool(r.transform);
    if (!hasTarget) {
        freeChain(index);
        return;
    }
    if (frame == r.bornFrame) dt = 0.f;
    if (!r.begun) {
        r.delay -= dt;
        if (r.delay > 0.f) return;
        // The part of the frame after the delay ended counts towards the run.
        dt = -r.delay;
        beginChain(r);
        if (!r.alive) return;
        applyChain(r, 0.f);
    }
    // Unlike in a ParamTween, a frame with no time passed still writes the current value again,
    // which overrides changes made to the target meanwhile.
    r.run += dt;
    if (r.time > 0.f && r.run < r.time) {
        const float p = r.run / r.time;
        applyChain(r, r.backwards ? 1.f - p : p);
        return;
    }
    // A run ended: settle at its end, then loop or finish.
    applyChain(r, r.backwards ? 0.f : 1.f);
    // A negative count is not lowered and so does not reach 0: such a tween repeats until it is
    // cancelled or its target goes.
    if (r.loopsLeft > 0) --r.loopsLeft;
    if (r.loopsLeft == 0) {
        // Moved out first because freeChain() clears the callback. It runs last, when the old
        // handle no longer finds the tween, and only after the final run, not after each loop.
        auto fn = std::move(r.onComplete);
        freeChain(index);
        if (fn) fn();
        return;
    }
    // With a time of 0.5 and run at 1.2, the remainder is 0.2 and p below is 0.4, or 0.6 when
    // running backwards. The whole run skipped here is not taken off loopsLeft.
    r.run = r.time > 0.f ? std::fmod(r.run - r.time, r.time) : 0.f;
    if (r.loop == ChainTweenRecord::Loop::PingPong) r.backwards = !r.backwards;
    const float p = r.time > 0.f ? r.run / r.time : 0.f;
    applyChain(r, r.backwards ? 1.f - p : p);
}

}  // namespace mk
