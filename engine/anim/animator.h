#pragma once
/// A small state machine over clips: named states (a clip and a speed each), parameters (bool,
/// float, int, trigger) and transitions with conditions, optional exit time and a blend
/// duration. Sampled in the late phase like Animation. Disabling the component freezes the
/// pose where it is (the sprite and fade helpers switch it off and on); enabling resumes.
///
///   auto* a = obj->addComponent<Animator>();
///   a->addState("Idle", idle);  a->addState("Wave", wave);
///   a->addTransition({.from = "Idle", .to = "Wave", .parameter = "wave",
///                     .condition = Animator::Condition::Trigger, .duration = 0.2f});
///   a->setTrigger("wave");
///
/// The first state added is the default (entered on first run). Transitions are checked once per
/// frame before time advances, the ones from the current state first, then those from any
/// state; a trigger is used up by the transition it fires. During a transition no other starts.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/pose_blender.h"
#include "engine/core/component.h"

namespace mk {

class Animator : public Component {
public:
    enum class Condition : uint8_t { None, If, IfNot, Greater, Less, Equals, Trigger };
    struct Transition {
        std::string from;  ///< empty: from any state
        std::string to;
        std::string parameter;
        Condition condition = Condition::None;
        float threshold = 0;
        /// Fire only once the current state's normalised time reaches exitTime.
        bool hasExitTime = false;
        float exitTime = 1;
        /// Blend seconds.
        float duration = 0.25f;
    };

    Animator() = default;
    Animator(const Animator& o);

    void addState(std::string name, ClipPtr clip, float speed = 1.f);
    void addTransition(Transition t);
    void setDefaultState(std::string_view name);

    void setBool(std::string_view name, bool v);
    void setFloat(std::string_view name, float v);
    void setInteger(std::string_view name, int v);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;

    /// Jumps to a state at once (normalisedTime into it). Unknown name: logged once, no change.
    void play(std::string_view state, float normalizedTime = 0.f);
    /// Blends into a state over seconds. Unknown name: logged once, no change.
    void crossFade(std::string_view state, float seconds);

    /// The state playing (the target once a transition is under way); empty before first run.
    const std::string& currentState() const;
    /// Normalised time of the current state (not wrapped for looping clips).
    float normalizedTime() const;
    bool isInTransition() const { return next_ >= 0; }
    /// Playback rate of the whole machine.
    float speed = 1;

    std::string_view typeName() const override { return "Animator"; }
    void start() override;
    void onEnable() override;
    void onDisable() override;
    /// Late phase: transitions, time, sampling.
    void advance(float dt);

    int animSlot_ = -1;  ///< the animation system's list index (not for game code)

private:
    struct State {
        std::string name;
        ClipPtr clip;
        float speed = 1;
        int binding = -1;
    };
    struct Param {
        std::string name;
        float value = 0;
        bool trigger = false;
    };
    int findState(std::string_view name) const;
    Param& param(std::string_view name);
    const Param* findParam(std::string_view name) const;
    bool passes(const Transition& t);
    void beginTransition(int to, float duration);
    float sampleTime(const State& s, float time) const;
    void reportUnknown(std::string_view name) const;

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Param> params_;
    int default_ = -1;
    int current_ = -1, next_ = -1;
    float time_ = 0, nextTime_ = 0;
    float blend_ = 0, blendLength_ = 0;
    PoseBlender blender_;
    bool blenderReady_ = false;
};

}  // namespace mk
