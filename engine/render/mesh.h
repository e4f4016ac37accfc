#pragma once
/// Triangle mesh data: positions, normals, uvs and per-vertex colours, with 32-bit indices.
///
/// Winding: a triangle's front is the side from which its corners run clockwise, the usual rule
/// in a left-handed frame (cross(b - a, c - a) points out of the front). The mesh kit
/// (MeshKit) builds meshes that way; `orientToNormals` fixes hand-made ones.
///
/// The CPU copy is kept; the GL renderer uploads it on first draw and again after `markChanged`.
/// Shared between renderers through shared_ptr. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace mk {

/// Axis-aligned box around a mesh, object space (metres).
struct MeshBounds {
    Vec3 min{}, max{};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Mesh {
public:
    std::string name;
    std::vector<Vec3> positions;  ///< metres, object space
    std::vector<Vec3> normals;    ///< unit; computed by recalculateNormals when empty
    std::vector<Vec2> uvs;        ///< drawing uv (0,0 bottom-left of the image); may be empty
    std::vector<Color> colors;    ///< per vertex, multiplied with the material colour; may be empty
    std::vector<uint32_t> indices;  ///< three per triangle
    /// Per vertex, the part whose matrix places it when a PartGroup draws the mesh; may be
    /// empty (every vertex in part 0).
    std::vector<uint8_t> parts;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }

    /// Smooth normals from the triangles (area weighted).
    void recalculateNormals();
    /// Recomputes bounds; call after editing positions (markChanged does it).
    void recalculateBounds();
    const MeshBounds& bounds() const { return bounds_; }
    /// Flips triangles whose winding disagrees with their vertex normals.
    void orientToNormals();
    /// Fills missing normals/uvs/colours, drops indices out of range, recomputes the bounds and
    /// schedules a re-upload. Call after changing the arrays.
    void markChanged();
    /// Bumped by markChanged; the GL side re-uploads when it differs from what it has.
    uint32_t version() const { return version_; }

    // --- the GL renderer's handles (opaque here) ---
    struct Gpu {
        unsigned vao = 0, vbo = 0, ebo = 0;
        unsigned generation = 0;
        uint32_t version = 0;
        int32_t indexCount = 0;
    };
    mutable Gpu gpu;
    ~Mesh();

private:
    MeshBounds bounds_;
    uint32_t version_ = 1;
};

}  // namespace mk
