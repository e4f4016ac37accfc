#pragma once
/// Procedural meshes: the primitives scenes are built from, a terrain from a height field, and
/// merging of several meshes (each with its own placement and colour) into one, so a composite
/// model such as a building or a soldier is a single draw.
///
/// All meshes are centred on the origin unless said otherwise, Y up, with normals, uvs and
/// per-vertex colours filled in, and wound so their outside is the front (see Mesh).

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace mk {

/// Heights on a regular grid: samples along X (columns) by Z (rows), row-major, metres.
struct HeightField {
    int columns = 0, rows = 0;   ///< at least 2 each
    float cellSize = 1.f;        ///< metres between samples
    std::vector<float> heights;  ///< columns × rows
    float at(int x, int z) const;
};

/// One piece of a merged mesh.
struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    Mat4 transform;               ///< placement of the piece in the merged mesh
    Color color = Color::white(); ///< multiplied into the piece's vertex colours
};

namespace MeshKit {

/// A box of the given size.
std::shared_ptr<Mesh> box(Vec3 size = {1, 1, 1});
/// A flat rectangle in the XZ plane facing up, subdivided into segX × segZ quads.
std::shared_ptr<Mesh> plane(float width, float depth, int segX = 1, int segZ = 1);
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// Along Y, height total, with caps.
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
/// Base disc at y = 0, tip at y = height.
std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.f, int segments = 24);
/// A capsule along Y of total height (at least 2 × radius).
std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.f, int segments = 24, int rings = 8);
/// Terrain over the height field, the first sample at (0, h, 0) and rows along +Z. colorAt
/// (optional) colours each vertex from its height and normal.
std::shared_ptr<Mesh> terrain(const HeightField& field,
                              const std::function<Color(float height, Vec3 normal)>& colorAt = {});
/// All parts in one mesh (positions and normals transformed, colours multiplied).
std::shared_ptr<Mesh> merge(const std::vector<MeshPart>& parts);

}  // namespace MeshKit

}  // namespace mk
