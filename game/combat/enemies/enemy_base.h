#pragma once
/// The enemy base the first Sniper missions play in, built from a seed on the creation step:
/// hilly terrain around a flat valley (drawn and solid), a road through the valley, the base's
/// buildings, watch towers, crates, sandbags and barrels, trees and rocks on the hills, and the
/// atmosphere (sky gradient, distance fog). The player's post stands on the hill to the south
/// (at -Z), looking north over the base. Scene data places one per mission scene:
///   {"name": "EnemyBase", "tag": "scene", "components": {"EnemyBase": {"seed": 3}}}
/// Everything it builds is tagged "scene" (surfaces that stop a bullet). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh_kit.h"

namespace mk {

class EnemyBase : public Component {
public:
    std::string_view typeName() const override { return "EnemyBase"; }

    // --- fields (scene data) ---
    int32_t seed = 3;          ///< terrain shape and the placement of trees and rocks
    float extent = 512.f;      ///< metres per side of the terrain square
    float hillHeight = 38.f;   ///< metres, the tallest ridges
    int32_t trees = 140;       ///< trees scattered on the hills
    bool atmosphere = true;    ///< set the sky gradient and the distance fog
    float fogStart = 180.f;    ///< metres
    float fogEnd = 900.f;      ///< metres

    /// Height of the ground at world (x, z) (metres): once built, the drawn ground, which is
    /// also the collider's surface; before, the smooth shape it is sampled from.
    float groundHeight(float x, float z) const;
    /// Metres the road is laid above the ground.
    static constexpr float kRoadLift = 0.05f;

    void awake() override;

    /// One prop of the base: name as in the asset kit's prop list, position on the valley
    /// floor (y is added to the ground height), turn about Y in degrees.
    struct Placement {
        std::string prop;
        Vec3 position;
        float yaw = 0;
    };
    /// The fixed layout of the base's buildings, towers and cover.
    static const std::vector<Placement>& baseLayout();

private:
    bool built_ = false;
    HeightField field_;  // the sampled ground, once built
};

/// Registers EnemyBase with the data registry (start-up).
void registerEnemyBase();

}  // namespace mk
