#pragma once
/// Clip-based animation of an object and its children: named clips played one at a time or
/// cross-faded, sampled in the late phase of every frame (after the game's own update, so a
/// state change made in update shows in the same frame).
///
///   auto* anim = soldier->addComponent<Animation>();
///   anim->addClip(runClip);  anim->addClip(idleClip);
///   anim->crossFade("Run", 0.3f);            // may be asked again every frame
///   if (anim->state("Bolt")->normalizedTime() > 0.9f) ...
///
/// States: one per clip, with its time (seconds, not wrapped: a loop at 2.5 s of a 1 s clip reads
/// normalizedTime 2.5), speed, weight and enabled flag. play() starts a clip at full weight and
/// stops (rewinds) every other; crossFade() fades the clip in over fadeLength seconds while the
/// others fade out and stop when they reach zero. A Once clip that reaches its end holds its
/// last pose with normalizedTime 1 until the next frame's sampling, then stops and rewinds; so
/// code in update() always sees the end of a clip at least once. ClampForever holds the last
/// pose and keeps playing.
/// Culling: with cullingType BasedOnRenderers the pose is not written while the renderer reports
/// the object invisible (setVisible(false)); time still advances. AlwaysAnimate ("play even when
/// off screen") ignores visibility.
/// Bad input: a clip name that is not there (play, crossFade) is reported once in the log and
/// changes nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/pose_blender.h"
#include "engine/core/component.h"

namespace mk {

enum class PlayMode : uint8_t { StopSameLayer, StopAll };
enum class AnimationCullingType : uint8_t { AlwaysAnimate, BasedOnRenderers };

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    /// Clip length in seconds.
    float length() const { return clip_->length(); }
    /// Seconds since the state started (not wrapped).
    float time = 0;
    /// Playback rate (1 normal, 0 frozen, negative backwards).
    float speed = 1;
    /// Blend weight 0..1 (weights of the enabled states are normalised when sampled).
    float weight = 0;
    /// Playing: the state advances and contributes its pose.
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Once;

    /// time / length (0 for an empty clip).
    float normalizedTime() const { return length() > 0.f ? time / length() : 0.f; }
    void setNormalizedTime(float n) { time = n * length(); }

private:
    friend class Animation;
    std::string name_;
    ClipPtr clip_;
    int binding_ = -1;
    float fadeTarget_ = -1;  // < 0: no fade
    float fadeSpeed_ = 0;    // weight per second
    bool stopAtZero_ = false;
    bool ended_ = false;  // a Once state past its end, to be stopped at the next advance
};

class Animation : public Component {
public:
    Animation() = default;
    /// Copies clips, settings and the default clip; playback starts fresh.
    Animation(const Animation& o);

    /// Adds a clip under name (default: the clip's own name); replaces a state of that name.
    void addClip(ClipPtr clip, std::string name = {});
    void removeClip(std::string_view name);
    int clipCount() const { return static_cast<int>(states_.size()); }

    /// Plays the default clip. Returns false when there is none.
    bool play(PlayMode mode = PlayMode::StopSameLayer);
    /// Plays the named clip at full weight, stopping all others. False for an unknown name.
    bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    /// Fades name in over fadeLength seconds (others out). Unknown name: logged once, no change.
    void crossFade(std::string_view name, float fadeLength = 0.3f,
                   PlayMode mode = PlayMode::StopSameLayer);
    /// Stops and rewinds every state.
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    /// Counts the calls that changed which clips play or how (play, crossFade, stop, addClip,
    /// removeClip). Asking again for a looping or holding clip that is still playing changes
    /// nothing while this count stands, so a caller that asks every frame may ask only when the
    /// count moved or it wants another clip. (Writing a state's fields directly is not counted.)
    uint32_t requestCount() const { return requests_; }

    /// The state of a clip, or nullptr. Pointers stay valid until the clip is removed.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;

    /// The default clip ("the current clip"), played by play() and when playAutomatically.
    const std::string& clipName() const { return defaultClip_; }
    void setClip(std::string_view name) { defaultClip_ = std::string(name); }

    /// Play the default clip when first run.
    bool playAutomatically = true;
    AnimationCullingType cullingType = AnimationCullingType::BasedOnRenderers;
    /// The renderer reports whether any renderer of the object was seen last frame.
    void setVisible(bool v) { visible_ = v; }

    /// Writes the current pose at once (normally done by the late phase).
    void sample();
    /// Looks the bone paths up again (after children were replaced).
    void rebind() { blender_.rebind(); }
    int boundBoneCount() const { return blender_.boundBoneCount(); }

    std::string_view typeName() const override { return "Animation"; }
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    /// Late phase: advance times and fades by dt seconds of game time, then sample.
    void advance(float dt);
    /// Starts loading what advance() reads, in stages: 3 this component, 2 its lists, 1 its
    /// states and bones (each stage reads what the one before loaded). Changes nothing.
    void warm(int stage) const;

    int animSlot_ = -1;  ///< the animation system's list index (not for game code)

    /// Binds every clip to its bones (done ahead, so that a clip's first play builds nothing;
    /// a model that adds its clips and bones in its own creation step calls it then).
    void bindClips();

private:
    AnimationState* find(std::string_view name);
    void stopState(AnimationState& s);
    void reportUnknown(std::string_view what, std::string_view name) const;

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::string defaultClip_;
    PoseBlender blender_;
    uint32_t requests_ = 0;
    bool visible_ = true;
    bool blenderReady_ = false;
};

}  // namespace mk
