/*
 * Runs a state machine over clips and poses the object's bones from it. The setters write
 * parameters; advance() tests transitions against them, moves the clip times on and hands one or
 * two weighted clips to the blender. current_ is the state playing or being left, next_ the one
 * being blended in, and a negative next_ means no blend is running. States are held by index into
 * states_, which only grows, so a stored index stays valid. onEnable() has to give the blender its
 * root before advance() binds a clip, since paths are looked up below that root.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace mk {

// Copies the definition but not the playback: current_ stays -1, so start() puts the copy into the
// default state. Bindings are reset to -1 because they index the source's own blender.
Animator::Animator(const Animator& o)
    : Component(o),
      speed(o.speed),
      transitions_(o.transitions_),
      params_(o.params_),
      default_(o.default_) {
    for (const State& s : o.states_) states_.push_back(State{s.name, s.clip, s.speed, -1});
}

void Animator::addState(std::string name, ClipPtr clip, float stateSpeed) {
    if (!clip) return;
    // Adding a name again swaps the clip and speed in place. The index does not change, so
    // default_, current_ and next_ still point at the same state.
    if (int i = findState(name); i >= 0) {
        states_[static_cast<size_t>(i)].clip = std::move(clip);
        states_[static_cast<size_t>(i)].speed = stateSpeed;
        blender_.clear();
        // A binding is an index into the blender's list, which has just been emptied, so every
        // state must bind again when it is next sampled.
        for (State& s : states_) s.binding = -1;
        return;
    }
    states_.push_back(State{std::move(name), std::move(clip), stateSpeed, -1});
    if (default_ < 0) default_ = 0;
}

void Animator::addTransition(Transition t) { transitions_.push_back(std::move(t)); }

// The state has to be added first; an unknown name leaves the default as it was.
void Animator::setDefaultState(std::string_view name) {
    if (int i = findState(name); i >= 0) default_ = i;
    else reportUnknown(name);
}

int Animator::findState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Finds or creates, so a parameter needs no declaration. The reference points into params_ and
// holds only until another parameter is added.
Animator::Param& Animator::param(std::string_view name) {
    for (Param& p : params_)
        if (p.name == name) return p;
    params_.push_back(Param{std::string(name), 0, false});
    return params_.back();
}

const Animator::Param* Animator::findParam(std::string_view name) const {
    for (const Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::setBool(std::string_view n, bool v) { param(n).value = v ? 1.f : 0.f; }
void Animator::setFloat(std::string_view n, float v) { param(n).value = v; }
// All kinds of parameter share one float, which holds whole numbers exactly up to 2^24 (16777216).
void Animator::setInteger(std::string_view n, int v) { param(n).value = static_cast<float>(v); }
void Animator::setTrigger(std::string_view n) {
    Param& p = param(n);
    // A Trigger condition asks for this flag as well as a non-zero value, so a parameter set only
    // through setBool() does not satisfy it.
    p.trigger = true;
    p.value = 1;
}
void Animator::resetTrigger(std::string_view n) { param(n).value = 0; }
bool Animator::getBool(std::string_view n) const {
    // Reading goes through findParam(), so asking for an unknown name gives false and does not
    // create it.
    const Param* p = findParam(n);
    return p && p->value != 0.f;
}
float Animator::getFloat(std::string_view n) const {
    const Param* p = findParam(n);
    return p ? p->value : 0.f;
}
int Animator::getInteger(std::string_view n) const {
    // Rounds to nearest rather than truncating: a stored 2.6 reads as 3.
    return static_cast<int>(std::lround(getFloat(n)));
}

void Animator::reportUnknown(std::string_view name) const {
    const std::string obj = gameObject().path();
    // The key holds both the object's path and the state name, so the same wrong name on another
    // object is still reported.
    logOnce("animator.unknown." + obj + "." + std::string(name), LogLevel::Warning,
            "Animator: no state '" + std::string(name) + "' on " + obj);
}

void Animator::play(std::string_view state, float normalizedTime) {
    const int i = findState(state);
    if (i < 0) {
        reportUnknown(state);
        return;
    }
    current_ = i;
    // Drops a blend under way, so the jump shows the new state alone.
    next_ = -1;
    // time_ is in clip seconds: 0.5 into a 2 second clip gives 1.
    time_ = normalizedTime * states_[static_cast<size_t>(i)].clip->length();
}

void Animator::crossFade(std::string_view state, float seconds) {
    const int i = findState(state);
    if (i < 0) {
        reportUnknown(state);
        return;
    }
    // With no state to blend from, or no time to blend in, this becomes a plain jump.
    if (current_ < 0 || seconds <= 0.f) {
        play(state);
        return;
    }
    beginTransition(i, seconds);
}

const std::string& Animator::currentState() const {
    // Gives the returned reference something lasting to point to when no state has been entered.
    static const std::string none;
    const int i = next_ >= 0 ? next_ : current_;
    return i >= 0 ? states_[static_cast<size_t>(i)].name : none;
}

float Animator::normalizedTime() const {
    const int i = next_ >= 0 ? next_ : current_;
    if (i < 0) return 0.f;
    const float len = states_[static_cast<size_t>(i)].clip->length();
    const float t = next_ >= 0 ? nextTime_ : time_;
    return len > 0.f ? t / len : 0.f;
}

void Animator::start() {
    // A play() made before the first run has already set current_, and the default must not
    // override it.
    if (current_ < 0 && default_ >= 0) play(states_[static_cast<size_t>(default_)].name);
}

void Animator::onEnable() {
    if (!blenderReady_) {
        blender_.setRoot(transform());
        blenderReady_ = true;
    }
    AnimSystem::of(gameObject().engine()).add(*this);
}

void Animator::onDisable() {
    if (auto* sys = gameObject().engine().system<AnimSystem>()) sys->remove(*this);
}

bool Animator::passes(const Transition& t) {
    if (t.hasExitTime) {
        const float len = states_[static_cast<size_t>(current_)].clip->length();
        // time_ is not wrapped, so an exitTime of 1.5 on a looping clip means halfway through its
        // second round. A clip of zero length counts as having reached any exit time.
        if (len > 0.f && time_ / len < t.exitTime) return false;
    }
    // Without a condition the exit time is the only thing that can fire a transition; one with
    // neither never fires.
    if (t.condition == Condition::None) return t.hasExitTime;
    const Param* p = findParam(t.parameter);
    const float v = p ? p->value : 0.f;
    switch (t.condition) {
        case Condition::If: return v != 0.f;
        case Condition::IfNot: return v == 0.f;
        case Condition::Greater: return v > t.threshold;
        case Condition::Less: return v < t.threshold;
        // Compares as whole numbers, so 2.9 equals a threshold of 3.
        case Condition::Equals: return std::lround(v) == std::lround(t.threshold);
        case Condition::Trigger: return p && p->trigger && v != 0.f;
        case Condition::None: break;
    }
    return false;
}

void Animator::beginTransition(int to, float duration) {
    next_ = to;
    nextTime_ = 0;
    blend_ = 0;
    blendLength_ = duration;
    // Nothing to blend: the target becomes current at once, and next_ is cleared so that the
    // sampling does not treat it as a blend.
    if (duration <= 0.f) {
        current_ = to;
        time_ = 0;
        next_ = -1;
    }
}

float Animator::sampleTime(const State& s, float time) const {
    const float len = s.clip->length();
    if (len <= 0.f) return 0.f;
    if (s.clip->wrapMode() == WrapMode::Loop) {
        // fmod keeps the sign of time, so playing backwards needs the shift: -0.25 in a 1 second
        // clip becomes 0.75.
        float w = std::fmod(time, len);
        return w < 0.f ? w + len : w;
    }
    return std::clamp(time, 0.f, len);
}

void Animator::advance(float dt) {
    if (current_ < 0) return;
    if (next_ < 0) {
        // From the current state first, then from any state.
        for (int pass = 0; pass < 2 && next_ < 0; ++pass)
            for (const Transition& t : transitions_) {
                const bool fromHere = !t.from.empty() &&
                                      t.from == states_[static_cast<size_t>(current_)].name;
                // Pass 0 keeps only transitions naming the current state, pass 1 only those with
                // an empty from. Within a pass the order of adding decides.
                if ((pass == 0) != fromHere || (pass == 1 && !t.from.empty())) continue;
                const int to = findState(t.to);
                // An any-state transition into the state already playing is passed over; otherwise
                // a condition that stays true would restart it again and again.
                if (to < 0 || (pass == 1 && to == current_) || !passes(t)) continue;
                // Only the trigger of the transition that fires is spent. Lowering the value is
                // enough, as passes() needs it non-zero; the flag stays set.
                if (t.condition == Condition::Trigger)
                    if (Param* p = const_cast<Param*>(findParam(t.parameter))) p->value = 0;
                beginTransition(to, t.duration);
                break;
            }
    }
    const float step = dt * speed;
    time_ += step * states_[static_cast<size_t>(current_)].speed;
    if (next_ >= 0) {
        nextTime_ += step * states_[static_cast<size_t>(next_)].speed;
        // The blend runs on dt, not step, so speed changes how fast the clips play but not how
        // long the blend lasts: 0.05 s of a 0.2 s blend adds 0.25.
        blend_ += blendLength_ > 0.f ? dt / blendLength_ : 1.f;
        if (blend_ >= 1.f) {
            // The target takes over with the time it has already played, so its clip carries on
            // without a jump.
            current_ = next_;
            time_ = nextTime_;
            next_ = -1;
        }
    }
    // Sample.
    blender_.begin();
    State& cur = states_[static_cast<size_t>(current_)];
    // Bound on first use and kept, which saves matching the clip's track paths to bones every
    // frame.
    if (cur.binding < 0) cur.binding = blender_.bind(*cur.clip);
    // The two weights add up to 1: at blend_ 0.25 the old state counts 0.75 and the new one 0.25.
    const float wCur = next_ >= 0 ? 1.f - blend_ : 1.f;
    blender_.add(cur.binding, sampleTime(cur, time_), wCur);
    if (next_ >= 0) {
        State& nx = states_[static_cast<size_t>(next_)];
        if (nx.binding < 0) nx.binding = blender_.bind(*nx.clip);
        blender_.add(nx.binding, sampleTime(nx, nextTime_), blend_);
    }
    blender_.apply();
}

}  // namespace mk
