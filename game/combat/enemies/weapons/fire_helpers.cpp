/*
 * Helpers without state of their own, used by projectiles and effects: they play a sound, search
 * the scene for a target, build a rotation and log a fault once. Whatever must be remembered
 * between calls, such as the flag of reportOnce, belongs to the caller.
 */
#include "game/combat/enemies/weapons/fire_helpers.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace mk::fire {

void playRandom(Engine& engine, const std::vector<AudioClipPtr>& clips, GameObject* at, Vec3 position) {
    if (clips.empty()) return;
    // Relies on range leaving out its upper bound: three clips need an index of 0, 1 or 2.
    const AudioClipPtr& clip = clips[static_cast<size_t>(engine.random().range(0, static_cast<int>(clips.size())))];
    if (!clip) return;
    // A disabled or inactive source is passed over, and the clip then plays at position instead.
    if (at)
        if (AudioSource* src = at->getComponent<AudioSource>(); src && src->isActiveAndEnabled()) {
            src->playOneShot(clip);
            return;
        }
    AudioSource::playClipAtPoint(clip, position);
}

bool hasTag(const GameObject& g, const std::vector<std::string>& tags) {
    return std::find(tags.begin(), tags.end(), g.tag()) != tags.end();
}

GameObject* nearestTagged(Engine& engine, const std::vector<std::string>& tags, Vec3 from, Vec3 forward,
                          float range, float minCos) {
    if (tags.empty()) return nullptr;
    // A zero forward has no direction, so the world's forward stands in for it.
    const Vec3 fwd = forward.lengthSq() > 0.f ? forward.normalized() : Vec3::forward();
    GameObject* best = nullptr;
    float bestSq = range * range;
    // Inactive branches (the levels not being played) are skipped whole.
    auto visit = [&](auto& self, GameObject& g) -> void {
        if (!g.activeInHierarchy()) return;
        if (hasTag(g, tags)) {
            const Vec3 to = g.transform().position() - from;
            const float dSq = to.lengthSq();
            // bestSq starts at the squared range and shrinks with each find, so one test covers
            // both range and nearest. An object exactly at from is skipped, since its distance
            // would divide by zero. With minCos 0.5 the cone reaches 60 degrees to each side.
            if (dSq <= bestSq && dSq > 1e-12f && dot(to * (1.f / std::sqrt(dSq)), fwd) >= minCos) {
                best = &g;
                bestSq = dSq;
            }
        }
        for (int i = 0; i < g.childCount(); ++i) self(self, *g.child(i));
    };
    engine.forEachRoot([&](GameObject& root) { visit(visit, root); });
    return best;
}

Quat along(Vec3 v) {
    const Vec3 d = v.normalized();
    // Straight up or down has no heading; keep the up hint off the direction.
    const Vec3 up = std::fabs(d.y) > 0.999f ? Vec3::forward() : Vec3::up();
    return Quat::lookRotation(d, up);
}

void reportOnce(bool& flag, const Component& c, std::string_view what) {
    if (flag) return;
    flag = true;
    Log::warn(std::string(c.typeName()) + " on " + c.gameObject().path() + ": " + std::string(what));
}

}  // namespace mk::fire
