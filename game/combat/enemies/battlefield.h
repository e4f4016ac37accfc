#pragma once
/// The ground a mission is played on, built from a kind and a seed when its level is first
/// activated: seeded hilly terrain (drawn and solid) around a flat centre where the enemies
/// are, the place its kind names built from the asset kit, trees and rocks on the hills, the
/// player's post at `post` metres south of the centre (at -Z, looking north), the scene's wind
/// and the sky and haze. The post is a watch tower (a tall block of flats for "rooftop") on a
/// rock plinth as high as the line of sight over the hills needs; the level's
/// "PlayerSpawningPoint" (a sibling of this object) is moved onto it.
///
/// Kinds and what stands at the centre:
///   base        the enemy base: walled yard, towers, warehouse, barracks, artillery park
///   fields      farmland: crop rows, a farmhouse and barn, fences, hay
///   bridge      a river along X crossed by the road bridge at x = 0 (deck at ground level)
///   river       a wide river along X with a ford of stepping rocks and reeds on its banks
///   city        a crossroads of two roads, blocks of flats and houses on the four corners
///   tunnels     a narrow valley under high ridges, the road along X into two tunnel mouths
///   whitehouse  a white mansion with columns behind a lawn, fence and drive
///   valley      a dry valley with rocks, scrub and a ruined farm
///   forest      a hideout in thick woods: tents, crates and clearings
///   bank        a main street along X with the pillared bank on its north side
///   museum      a square with the museum's long colonnade and a fountain
///   rooftop     a city riverside seen from the roof of a tower block, bridge at x = 0
///   jail        a prison: walled yard, cell block and corner towers
/// Scene data (a child of the level object):
///   {"name": "World", "components": {"Battlefield": {"kind": "bridge", "seed": 6, "post": 120,
///    "wind": [0.6, 0, 0.1]}}}
/// Everything built is tagged "scene". Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh_kit.h"

namespace mk {

class Battlefield : public Component {
public:
    std::string_view typeName() const override { return "Battlefield"; }

    // --- fields (scene data) ---
    std::string kind = "base";  ///< which place (see above)
    int32_t seed = 1;           ///< terrain shape and the scatter of trees, rocks and props
    float post = 120.f;         ///< metres from the post to the centre
    Vec3 wind{};                ///< the scene's wind while this ground is in play (AS_Environment)
    int32_t trees = 120;        ///< trees and rocks scattered on the hills
    bool atmosphere = true;     ///< set the sky and the distance fog

    /// The known kinds, in the order above.
    static const std::vector<std::string>& kinds();
    /// Height of the ground at world (x, z), the same surface the collider has (after awake).
    float groundHeight(float x, float z) const;
    /// Where the player stands on the post (world), valid after awake.
    Vec3 postPoint() const { return postPoint_; }

    void awake() override;

private:
    bool built_ = false;
    Vec3 postPoint_{};
    HeightField field_;  // the ground as built (river cut in)
};

/// Registers Battlefield with the data registry (start-up).
void registerBattlefield();

}  // namespace mk
