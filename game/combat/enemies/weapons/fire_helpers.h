#pragma once
/// Small pieces the enemy weapons, their projectiles and the blasts share: sounds from a list,
/// the nearest tagged object in a cone, a rotation along a direction and one log line per fault.
/// None of them allocates once warm. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace mk {

class Engine;
class GameObject;
class Component;

namespace fire {

/// Plays a uniformly random clip of clips at position: through the AudioSource of at when it has
/// one (a pooled object carries its own, so nothing is made per shot), else from a temporary
/// one-shot object. Nothing when the list is empty.
void playRandom(Engine& engine, const std::vector<AudioClipPtr>& clips, GameObject* at, Vec3 position);

/// The nearest active object tagged with one of tags within range of from whose direction has a
/// cosine of at least minCos with forward, or nullptr. Walks the scene without building lists.
GameObject* nearestTagged(Engine& engine, const std::vector<std::string>& tags, Vec3 from, Vec3 forward,
                          float range, float minCos);

/// True when g carries one of tags.
bool hasTag(const GameObject& g, const std::vector<std::string>& tags);

/// The rotation whose forward is along v (v must not be zero).
Quat along(Vec3 v);

/// Logs "<Type> on <path>: what" the first time flag is false, then sets it.
void reportOnce(bool& flag, const Component& c, std::string_view what);

}  // namespace fire
}  // namespace mk
