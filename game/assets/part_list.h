#pragma once
/// A list of coloured, placed primitives that becomes one merged mesh: the way every model of
/// the asset kit is put together (a rifle body, a tank turret, a house). Sizes in metres; the
/// kit's unit primitives are shared, so building a model allocates only its merged mesh.
///
///   PartList p;
///   p.box({0, 0.5f, 0}, {2, 1, 4}, olive).cylinderZ({0, 1.2f, 2}, 0.06f, 3, steel);
///   std::shared_ptr<Mesh> hull = p.build("tank/hull");

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_kit.h"

namespace mk::game {

class PartList {
public:
    /// A box centred at c.
    PartList& box(Vec3 c, Vec3 size, Color col, const Quat& r = Quat::identity());
    /// A cylinder centred at c along its local Y (then rotated by r).
    PartList& cylinder(Vec3 c, float radius, float length, Color col, const Quat& r = Quat::identity(), int segments = 16);
    /// A cylinder centred at c lying along Z (barrels, tubes) or along X (axles, wheels).
    PartList& cylinderZ(Vec3 c, float radius, float length, Color col, int segments = 16);
    PartList& cylinderX(Vec3 c, float radius, float length, Color col, int segments = 16);
    /// A cylinder from point a to point b.
    PartList& rod(Vec3 a, Vec3 b, float radius, Color col, int segments = 12);
    /// A tapered tube from a (radius ra) to b (radius rb): a cone frustum, capped.
    PartList& taper(Vec3 a, Vec3 b, float ra, float rb, Color col, int segments = 16);
    /// An ellipsoid centred at c with the given radii.
    PartList& sphere(Vec3 c, Vec3 radii, Color col, const Quat& r = Quat::identity(), int segments = 16, int rings = 10);
    /// A capsule whose segment runs from a to b (rounded ends beyond them by radius).
    PartList& capsule(Vec3 a, Vec3 b, float radius, Color col, int segments = 14);
    /// A cone with its base centred at c, pointing along r's local Y.
    PartList& cone(Vec3 c, float radius, float height, Color col, const Quat& r = Quat::identity(), int segments = 16);
    /// Any mesh, placed.
    PartList& mesh(std::shared_ptr<const Mesh> m, const Mat4& transform, Color col);
    /// Everything of another list, placed by transform.
    PartList& append(const PartList& other, const Mat4& transform = Mat4::identity());

    bool empty() const { return parts_.empty(); }
    /// One merged mesh of every part (normals, uvs and colours filled).
    std::shared_ptr<Mesh> build(std::string name) const;

private:
    std::vector<MeshPart> parts_;
};

/// Recolours the vertices of a mesh whose colour is close to `key` with a camouflage pattern
/// sampled from 3D noise at each vertex position (scale: blotch size in metres), so a
/// uniform's cloth shows blotches with no texture and no uv seams. Vertices of other colours
/// (skin, boots, gear) keep theirs.
void camouflageVertices(Mesh& mesh, Color key, const Color (&pattern)[4], float scale, uint32_t seed);
/// Pushes every vertex along its normal by noise (amplitude metres, features of `scale`
/// metres), then recomputes normals: rocks and rough ground clumps from a sphere.
void displaceByNoise(Mesh& mesh, float amplitude, float scale, uint32_t seed);
/// Multiplies each vertex colour by 1 - amount × (noise at its position), a cheap grime.
void grimeVertices(Mesh& mesh, float amount, float scale, uint32_t seed);

}  // namespace mk::game
