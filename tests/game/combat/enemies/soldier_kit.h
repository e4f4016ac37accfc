#pragma once
// The game's humanoid soldier for the tests, behind a header free of render types (the render
// and physics modules both name a Bounds type, so no test file includes both).

#include <string_view>

#include "engine/anim/animation_clip.h"

namespace mk {
class Engine;
class GameObject;
}  // namespace mk

namespace mk::test {

/// The soldier model at the scene root, rest pose, named "Soldier".
GameObject* buildTestSoldier(Engine& engine);
/// The skeleton's default clip ("Run", "Idle", "Walk", "ShootStraight").
ClipPtr testSoldierClip(std::string_view name);

}  // namespace mk::test
