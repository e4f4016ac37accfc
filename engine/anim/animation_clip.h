#pragma once
/// A named clip of keyframed local placement tracks, one track per animated child transform.
///
/// A track names its transform by a slash path below the animated object ("Hips/Spine/Head";
/// the empty path is the object itself) and holds any of three channels: local position,
/// local rotation and local scale, each a time-sorted list of keys sampled with linear
/// interpolation (rotations by normalised lerp along the shorter arc). Between clips the tracks
/// of the same path blend. Times are seconds from the clip's start.
///
/// Clips are assets: build them once (the data loader or procedural code) and share them
/// between animated objects through shared_ptr; an AnimationClip is not changed while playing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace mk {

/// What a clip does at its end: stop (Once), start over (Loop) or hold the last pose (Clamp).
enum class WrapMode : uint8_t { Once, Loop, ClampForever };

template <class T>
struct Keyframe {
    float time = 0;
    T value{};
};

struct BoneTrack {
    std::string path;
    std::vector<Keyframe<Vec3>> position;
    std::vector<Keyframe<Quat>> rotation;
    std::vector<Keyframe<Vec3>> scale;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name, WrapMode wrap = WrapMode::Once);

    const std::string& name() const { return name_; }
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode w) { wrap_ = w; }
    /// Seconds: the last key's time unless set longer (or shorter) with setLength.
    float length() const { return length_; }
    void setLength(float seconds);

    /// Adds a key (kept sorted by time; a key at the same time replaces the old one).
    void addPositionKey(std::string_view path, float time, Vec3 localPosition);
    void addRotationKey(std::string_view path, float time, const Quat& localRotation);
    void addEulerKey(std::string_view path, float time, Vec3 localEulerDegrees);
    void addScaleKey(std::string_view path, float time, Vec3 localScale);

    const std::vector<BoneTrack>& tracks() const { return tracks_; }
    /// The track of path, or nullptr.
    const BoneTrack* track(std::string_view path) const;

    /// Value of a channel at time t (clamped to its first and last keys).
    static Vec3 sample(const std::vector<Keyframe<Vec3>>& keys, float t);
    static Quat sample(const std::vector<Keyframe<Quat>>& keys, float t);
    /// Where in the clip a state at `time` samples, by the wrap mode (Loop wraps, others clamp).
    float wrapTime(float time) const;
    /// Names what the clip's keys are now: unique in the process, new after every key added (a
    /// clip made at the address of a freed one has another). Samples may be kept under it.
    uint64_t keysVersion() const { return keysVersion_; }

private:
    BoneTrack& trackFor(std::string_view path);
    void grow(float time);
    void keysChanged();

    std::string name_;
    WrapMode wrap_;
    float length_ = 0;
    bool lengthSet_ = false;
    uint64_t keysVersion_ = 0;
    std::vector<BoneTrack> tracks_;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace mk
