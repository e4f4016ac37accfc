#pragma once
/// Hilly terrain for the missions: a seeded height field with a flat valley floor where the
/// base sits, rolling hills around it and rocky ridges toward the edges, coloured by height
/// and slope (grass, dry grass, dirt, rock) and textured with terrainDetail.

#include <memory>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh_kit.h"

namespace mk::game {

struct TerrainDesc {
    int samples = 129;          ///< samples per side (at least 2)
    float cellSize = 4.f;       ///< metres between samples (129 × 4: a 512 m square)
    float hillHeight = 38.f;    ///< metres, the tallest ridges
    float valleyRadius = 70.f;  ///< metres of flat ground around the centre
    float valleyBlend = 90.f;   ///< metres over which the ground rises into the hills
    uint32_t seed = 1;
};

/// Heights in metres, the centre sample at the middle of the field; the valley floor is at 0.
/// The last few fields and meshes made are kept (any thread): asking again for the same one
/// costs nothing, and terrainMesh hands out the same (shared, unchanging) mesh.
HeightField terrainHeights(const TerrainDesc& desc);
/// Height at (x, z) metres from the centre, the same function terrainHeights samples.
float terrainHeightAt(const TerrainDesc& desc, float x, float z);
/// The coloured mesh of a field, centred on the origin (x and z from −extent/2 to +extent/2).
std::shared_ptr<Mesh> terrainMesh(const HeightField& field);
/// Lit, with the detail texture.
std::shared_ptr<Material> terrainMaterial();
/// A flat road strip along Z, width × length metres, uv 0..1 across and along (the road
/// texture's lane lines), a few centimetres thick so it never z-fights the ground.
std::shared_ptr<Mesh> roadMesh(float width = 8.f, float length = 40.f);
/// Height of the drawn ground of a field at (x, z) metres from its centre: the field's
/// triangles as terrainMesh draws them (each cell split along its (x+1, z)–(x, z+1) diagonal).
float fieldHeightAt(const HeightField& field, float x, float z);
/// The road laid on the ground of a field: along Z through the centre, width × length metres,
/// lift metres above the drawn ground everywhere, its vertices on the field's grid lines (and
/// its cells split the same way) wherever the strip covers whole cells, so the road never
/// floats over a dip nor sinks under a bump. uv as roadMesh.
std::shared_ptr<Mesh> groundRoadMesh(const HeightField& field, float width, float length, float lift);
std::shared_ptr<Material> roadMaterial();

}  // namespace mk::game
