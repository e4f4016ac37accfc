#pragma once
/// The close-range grounds of the Assault missions, built from a layout and a seed when their
/// level is first activated: seeded terrain with flat ground from the player's post to the
/// fight (hills beyond it), the layout's cover and buildings from the asset kit, the player's
/// post `post` metres south of the centre (at -Z, looking north), the scene's wind, the sky and
/// the haze. The post is the marksman's boarded tower, solid in its legs, rail, boards and roof,
/// so enemy rounds that clear the rail reach the player; the level's "PlayerSpawningPoint"
/// (a sibling of this object) is moved onto it.
///
/// Layouts and what stands at the centre:
///   compound    a walled yard with a gate toward the post, a barracks, a store, a tower and
///               cover inside the walls
///   streets     a street running north from the post between two rows of houses and flats,
///               with barricades and wrecks along it
///   checkpoint  a road through a barrier post: guard hut, sandbag nests, barriers, a tower
///               and concrete blocks either side of the road
///   hillside    a slope rising north from the post's foot (the ground climbs `slope` per
///               metre from z = -10 until 16 m up), with rocks, a ruin and bushes on it
/// The height of the slope at z (metres over the flat) is
///   clamp((z + 10) × slope, 0, 16) for hillside, 0 for the others,
/// so level data can stand soldiers on it.
/// Scene data (a child of the level object):
///   {"name": "World", "components": {"AssaultGround": {"layout": "streets", "seed": 4,
///    "post": 70, "wind": [0.3, 0, 0]}}}
/// Everything built is tagged "scene". Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh_kit.h"

namespace mk {

class AssaultGround : public Component {
public:
    std::string_view typeName() const override { return "AssaultGround"; }

    // --- fields (scene data) ---
    std::string layout = "compound";  ///< which layout (see above)
    int32_t seed = 1;                 ///< terrain shape and the scatter of cover and trees
    float post = 70.f;                ///< metres from the post to the centre (30 to 150)
    float slope = 0.22f;              ///< hillside: metres of rise per metre north
    Vec3 wind{};                      ///< the scene's wind while this ground is in play
    int32_t trees = 60;               ///< trees and rocks scattered on the hills
    bool atmosphere = true;           ///< set the sky and the distance fog

    /// The known layouts, in the order above.
    static const std::vector<std::string>& layouts();
    /// Height of the ground at world (x, z) (metres), the surface the collider has once built.
    float groundHeight(float x, float z) const;
    /// Where the player's eye is on the post (world), valid after awake.
    Vec3 postPoint() const { return postPoint_; }

    void awake() override;

private:
    float rampAt(float z) const;  // the hillside's rise over the flat at z (local)
    bool built_ = false;
    Vec3 postPoint_{};
    HeightField field_;
};

/// Registers AssaultGround with the data registry (start-up).
void registerAssaultGround();

}  // namespace mk
