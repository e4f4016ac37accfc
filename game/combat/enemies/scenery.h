#pragma once
/// Building blocks the mission grounds share (EnemyBase, Battlefield): the solid, drawn terrain
/// of a height field, a prop from the asset kit standing solid on the ground, a plain coloured
/// block, a road strip, and the sky and haze. Everything built is tagged "scene" (surfaces that
/// stop a bullet). Main thread only.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_kit.h"

namespace mk {

class GameObject;
struct Color;

namespace scenery {

/// The ground: drawn centred on the parent, solid as a triangle mesh (its bounding-volume tree
/// answers the scope's and the bullets' long rays far faster than a height field's cell walk).
void buildGround(GameObject& parent, const HeightField& field);
/// What buildGround makes that takes long, made ahead on any thread (a scene's loader): the
/// drawn mesh and the collider's tree, which buildGround then finds ready.
void prepareGround(const HeightField& field);

/// The colliders of a watch tower where it is built: legs and platform, and the roof, with the
/// cabin between them open (the sandbagged rail is not solid), so whoever stands on the
/// platform (the player on his post) can be shot at and shoots down past the rail.
void towerColliders(GameObject& tower);

/// A prop by its asset-kit name at `pos` (world), turned `yaw` degrees about Y, scaled, tinted
/// (white leaves the prop's own colours), with a box collider around its mesh (trees only by the
/// trunk, towers as towerColliders says). nullptr for an unknown prop.
GameObject* prop(GameObject& parent, std::string_view name, Vec3 pos, float yaw, Vec3 scale = {1, 1, 1},
                 Color tint = Color::white());

/// A solid block of `size` whose base centre stands at `base`, turned `yaw` degrees.
GameObject* block(GameObject& parent, Vec3 base, Vec3 size, float yaw, Color color);

/// Height of the ground (world y) at world (x, z).
using GroundHeight = std::function<float(float x, float z)>;

/// A flat road strip along local Z of `length` × `width`, its centre at `centre`, turned `yaw`;
/// solid from its drawn surface down (a slab), wherever the ground under it lies. Where the
/// ground beside it is lower than the asphalt, a dusty verge slopes from the road's edge down
/// to the ground (drawn and solid, at most 1 in 3), so the edge never floats and is walked up
/// like a slope, not climbed like a step.
GameObject* road(GameObject& parent, Vec3 centre, float yaw, float length, float width, const GroundHeight& ground);
/// The verge road() lays around a strip, in the road's object space (y 0 at `centre`): pairs of
/// points, on the asphalt's edge and at the foot, all the way round; the triangles of side k
/// (its far corner included) are sideTriangles[k] up to sideTriangles[k + 1].
struct RoadVerge {
    std::shared_ptr<Mesh> mesh;
    std::vector<size_t> sideTriangles;
};
RoadVerge roadVerge(Vec3 centre, float yaw, float length, float width, float top, const GroundHeight& ground);

/// Sky gradient and linear fog on the scene's renderer (when there is one).
void atmosphere(float fogStart, float fogEnd, Color fog, Color zenith, Color horizon);

}  // namespace scenery
}  // namespace mk
