/*
 * Advances an object's clip states by game time and blends the enabled ones into a pose. Requests
 * such as play and crossFade only change fields of the states; the pose follows when AnimSystem
 * calls advance, which moves times and fades, ends finished clips and then samples. The component
 * is on that system's list only between onEnable and onDisable. Each state keeps its index into
 * the blender, with -1 for not bound, filled ahead by bindClips or at the latest by sample.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/anim_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace mk {

Animation::Animation(const Animation& o)
    : Component(o),
      playAutomatically(o.playAutomatically),
      cullingType(o.cullingType),
      defaultClip_(o.defaultClip_) {
    for (auto& s : o.states_) {
        // Time, weight, fade and binding keep their defaults: a binding index means something only
        // to the blender that gave it out. The clip itself is shared.
        auto c = std::make_unique<AnimationState>();
        c->name_ = s->name_;
        c->clip_ = s->clip_;
        c->speed = s->speed;
        c->wrapMode = s->wrapMode;
        states_.push_back(std::move(c));
    }
}

void Animation::addClip(ClipPtr clip, std::string name) {
    if (!clip) return;
    ++requests_;
    if (name.empty()) name = clip->name();
    // A replaced state is destroyed and the new one goes to the end of the list, so pointers to
    // the old one must be dropped. The request count then rises by two, once here and once in
    // removeClip.
    removeClip(name);
    auto s = std::make_unique<AnimationState>();
    s->name_ = name;
    s->wrapMode = clip->wrapMode();
    s->clip_ = std::move(clip);
    states_.push_back(std::move(s));
    // The first clip becomes the default unless a name was set before. removeClip leaves that name
    // standing, so play() returns false until a clip of that name is added again.
    if (defaultClip_.empty()) defaultClip_ = name;
}

void Animation::removeClip(std::string_view name) {
    auto it = std::find_if(states_.begin(), states_.end(),
                           [&](auto& s) { return s->name_ == name; });
    if (it == states_.end()) return;
    ++requests_;
    states_.erase(it);
    // Bindings point at clips; rebuild them all rather than track which one went.
    blender_.clear();
    for (auto& s : states_) s->binding_ = -1;
}

AnimationState* Animation::find(std::string_view name) {
    for (auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}
AnimationState* Animation::state(std::string_view name) { return find(name); }
const AnimationState* Animation::state(std::string_view name) const {
    return const_cast<Animation*>(this)->find(name);
}

void Animation::reportUnknown(std::string_view what, std::string_view name) const {
    const std::string obj = gameObject().path();
    // The key leaves out the calling method, so play and crossFade share one report per object and
    // clip name.
    logOnce("anim.unknown." + obj + "." + std::string(name), LogLevel::Warning,
            std::string(what) + ": no clip '" + std::string(name) + "' on " + obj);
}

// Speed and wrap mode are settings and survive a stop; only the playback fields are reset.
void Animation::stopState(AnimationState& s) {
    s.enabled = false;
    s.weight = 0;
    s.time = 0;
    s.fadeTarget_ = -1;
    s.stopAtZero_ = false;
    s.ended_ = false;
}

bool Animation::play(PlayMode mode) {
    if (defaultClip_.empty() || !find(defaultClip_)) return false;
    return play(defaultClip_, mode);
}

bool Animation::play(std::string_view name, PlayMode) {
    AnimationState* target = find(name);
    if (!target) {
        reportUnknown("play", name);
        return false;
    }
    ++requests_;
    for (auto& s : states_)
        if (s.get() != target) stopState(*s);
    // A clip still running goes on from its present time. One that was off, or a Once clip resting
    // on its last pose, starts over.
    if (!target->enabled || target->ended_) target->time = 0;
    target->enabled = true;
    target->ended_ = false;
    target->weight = 1;
    target->fadeTarget_ = -1;
    target->stopAtZero_ = false;
    return true;
}

void Animation::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* target = find(name);
    if (!target) {
        reportUnknown("crossFade", name);
        return;
    }
    // A cut instead of a fade, which also keeps the division below away from zero.
    if (fadeLength <= 0.f) {
        play(name, mode);
        return;
    }
    ++requests_;
    // A fixed rate (full weight per fadeLength) so that asking again every frame, as the
    // soldiers do, neither restarts nor slows the fade.
    const float rate = 1.f / fadeLength;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        s->fadeTarget_ = 0;
        s->fadeSpeed_ = rate;
        s->stopAtZero_ = true;
    }
    // A target that was off fades in from zero, while one that had ended rewinds but keeps its
    // weight. One caught fading out turns round where it is: at weight 0.4 with a 0.3 s fade, the
    // remaining 0.6 takes 0.18 s.
    if (!target->enabled || target->ended_) {
        target->time = 0;
        if (!target->enabled) target->weight = 0;
    }
    target->enabled = true;
    target->ended_ = false;
    target->stopAtZero_ = false;
    target->fadeTarget_ = 1;
    target->fadeSpeed_ = rate;
}

void Animation::stop() {
    ++requests_;
    for (auto& s : states_) stopState(*s);
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = find(name)) {
        ++requests_;
        stopState(*s);
    }
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled) return true;
    return false;
}

// Also true while the clip fades out, and for a Once clip that has ended but awaits the advance
// that stops it.
bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->enabled;
}

void Animation::bindClips() {
    if (!blenderReady_) {
        blender_.setRoot(transform());
        blenderReady_ = true;
    }
    // Only unbound states are touched, so the call can be repeated after clips are added.
    for (auto& s : states_)
        if (s->binding_ < 0 && s->clip_) s->binding_ = blender_.bind(*s->clip_);
}

void Animation::awake() {
    // Woken ahead of its first activation (a soldier held back for a later wave, complete while
    // the scene loads): its clips are bound now rather than when the wave lets it go.
    if (!gameObject().activeInHierarchy()) bindClips();
}

void Animation::start() {
    // Every clip is bound to its bones now, not when it first plays (a death in mid-fight).
    bindClips();
    if (playAutomatically && !isPlaying()) play();
}

void Animation::onEnable() {
    // The blender needs its root before the system first samples this component, even if bindClips
    // has not run by then.
    if (!blenderReady_) {
        blender_.setRoot(transform());
        blenderReady_ = true;
    }
    AnimSystem::of(gameObject().engine()).add(*this);
}

void Animation::onDisable() {
    // A plain lookup, unlike AnimSystem::of, so disabling never creates the system.
    if (auto* sys = gameObject().engine().system<AnimSystem>()) sys->remove(*this);
}

void Animation::advance(float dt) {
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        if (s.ended_) {  // its last pose was shown (and its end seen) last frame
            stopState(s);
            continue;
        }
        s.time += dt * s.speed;
        if (s.fadeTarget_ >= 0.f) {
            const float step = s.fadeSpeed_ * dt;
            if (s.weight < s.fadeTarget_) s.weight = std::min(s.fadeTarget_, s.weight + step);
            else s.weight = std::max(s.fadeTarget_, s.weight - step);
            // The min and max above land exactly on the target, so the float comparison is
            // reliable.
            if (s.weight == s.fadeTarget_) {
                s.fadeTarget_ = -1;
                if (s.stopAtZero_ && s.weight <= 0.f) {
                    stopState(s);
                    continue;
                }
            }
        }
        if (s.wrapMode == WrapMode::Once) {
            const float len = s.length();
            // With a 1 s clip at 0.95 and dt 0.1, time reaches 1.05 and is set back to 1. That
            // pose is sampled now, and the next advance stops the state. Playing backwards, the
            // end is at 0.
            if (s.speed >= 0.f ? s.time >= len : s.time <= 0.f) {
                s.time = s.speed >= 0.f ? len : 0.f;
                s.ended_ = true;
            }
        }
    }
    if (cullingType == AnimationCullingType::AlwaysAnimate || visible_) sample();
}

void Animation::warm(int stage) const {
    if (stage >= 3) {
        // Uses nothing but the object's own address, since reading a member here would wait for
        // the very memory being requested.
        for (size_t at = 0; at < sizeof(Animation); at += 64)
            __builtin_prefetch(reinterpret_cast<const char*>(this) + at);
        return;
    }
    if (stage == 2) __builtin_prefetch(states_.data());
    else
        for (const auto& s : states_) {
            __builtin_prefetch(s.get());
            __builtin_prefetch(reinterpret_cast<const char*>(s.get()) + 64);
        }
    blender_.warm(stage);
}

void Animation::sample() {
    blender_.begin();
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled || s.weight <= 0.f) continue;
        // Catches clips added after bindClips ran and those whose index removeClip reset.
        if (s.binding_ < 0) s.binding_ = blender_.bind(*s.clip_);
        const float len = s.length();
        float t = std::clamp(s.time, 0.f, len);
        // The state's own wrap mode decides, not the clip's. In a 1 s loop, time 2.5 samples at
        // 0.5, and -0.25 gives a remainder of -0.25, moved up to 0.75. A loop of zero length stays
        // at the clamped 0.
        if (s.wrapMode == WrapMode::Loop && len > 0.f) {
            t = std::fmod(s.time, len);
            if (t < 0.f) t += len;
        }
        blender_.add(s.binding_, t, s.weight);
    }
    blender_.apply();
}

}  // namespace mk
