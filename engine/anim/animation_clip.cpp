/*
 * Keeps keyframes per bone path in time order and reads values between them. The add methods find
 * or create the track, insert the key at its sorted place and call grow, which extends the length
 * and renews the version. Sampling searches the sorted keys and changes nothing.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace mk {
namespace {

// An equal time overwrites the value, so key times stay strictly increasing and sampleKeys never
// divides by a zero interval.
template <class T>
void insertKey(std::vector<Keyframe<T>>& keys, float time, const T& v) {
    auto it = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const Keyframe<T>& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == time) it->value = v;
    else keys.insert(it, Keyframe<T>{time, v});
}

// Index of the last key at or before t; keys has at least two entries and t lies inside.
template <class T>
size_t segment(const std::vector<Keyframe<T>>& keys, float t) {
    // Finds the first key after t and steps back one: with keys at 0, 1 and 2, t = 1 finds the key
    // at 2 and returns index 1.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const Keyframe<T>& k) { return x < k.time; });
    return static_cast<size_t>(it - keys.begin()) - 1;
}

// Holds the first and last keys outside the keyed range, blends the two keys around t inside.
template <class T, class Blend>
T sampleKeys(const std::vector<Keyframe<T>>& keys, float t, Blend blend) {
    if (keys.empty()) return {};
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    const size_t i = segment(keys, t);
    const auto& a = keys[i];
    const auto& b = keys[i + 1];
    // With values 10 at 1 s and 20 at 3 s, t = 1.5 gives a fraction of 0.25 and, blended linearly,
    // 12.5.
    return blend(a.value, b.value, (t - a.time) / (b.time - a.time));
}

}  // namespace

AnimationClip::AnimationClip(std::string name, WrapMode wrap) : name_(std::move(name)), wrap_(wrap) {
    keysChanged();
}

void AnimationClip::keysChanged() {
    // One counter serves all clips, and adding 1 keeps 0 from being handed out at first. Relaxed
    // order is enough because only uniqueness matters.
    static std::atomic<uint64_t> versions{0};
    keysVersion_ = versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

void AnimationClip::setLength(float seconds) {
    length_ = std::max(0.f, seconds);
    lengthSet_ = true;
}

void AnimationClip::grow(float time) {
    keysChanged();  // every key goes through here
    // Keys at 0.5 and 2 give length 2. After setLength(1.5), a key at 3 is still stored but the
    // length stays 1.5.
    if (!lengthSet_ && time > length_) length_ = time;
}

BoneTrack& AnimationClip::trackFor(std::string_view path) {
    for (auto& t : tracks_)
        if (t.path == path) return t;
    // Adding a track may move the others, so a returned reference holds only until the next new
    // path.
    tracks_.push_back(BoneTrack{std::string(path), {}, {}, {}});
    return tracks_.back();
}

const BoneTrack* AnimationClip::track(std::string_view path) const {
    for (auto& t : tracks_)
        if (t.path == path) return &t;
    return nullptr;
}

void AnimationClip::addPositionKey(std::string_view path, float time, Vec3 v) {
    insertKey(trackFor(path).position, std::max(0.f, time), v);
    grow(time);
}
void AnimationClip::addRotationKey(std::string_view path, float time, const Quat& q) {
    // Normalised on entry, because sampling returns a lone or outermost key as it is.
    insertKey(trackFor(path).rotation, std::max(0.f, time), q.normalized());
    grow(time);
}
void AnimationClip::addEulerKey(std::string_view path, float time, Vec3 deg) {
    // Stored as a quaternion, so a turn from 0 to 270 degrees plays as 90 degrees the other way
    // unless keys between them guide it.
    addRotationKey(path, time, Quat::euler(deg));
}
void AnimationClip::addScaleKey(std::string_view path, float time, Vec3 v) {
    insertKey(trackFor(path).scale, std::max(0.f, time), v);
    grow(time);
}

Vec3 AnimationClip::sample(const std::vector<Keyframe<Vec3>>& keys, float t) {
    return sampleKeys(keys, t, [](Vec3 a, Vec3 b, float u) { return lerpUnclamped(a, b, u); });
}

Quat AnimationClip::sample(const std::vector<Keyframe<Quat>>& keys, float t) {
    return sampleKeys(keys, t, [](const Quat& a, const Quat& b, float u) { return nlerp(a, b, u); });
}

float AnimationClip::wrapTime(float time) const {
    // Keeps fmod from dividing by zero. For a loop of length 2, time 5 gives 1 and -0.5 gives 1.5.
    if (length_ <= 0.f) return 0.f;
    if (wrap_ == WrapMode::Loop) {
        float w = std::fmod(time, length_);
        return w < 0.f ? w + length_ : w;
    }
    return std::clamp(time, 0.f, length_);
}

}  // namespace mk
