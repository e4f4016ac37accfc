#pragma once
/// Static collision geometry: a triangle mesh, and a terrain height field.
///
/// Both are concave: they never ride a dynamic body (a MeshCollider under a non-kinematic
/// Rigidbody is reported once and stays a static collider that follows its transform). The
/// geometry is shared between copies made by instantiate, so templates cost one copy of the data.

#include <memory>
#include <vector>

#include "engine/physics/collider.h"

class btTriangleCallback;

namespace mk {

/// A triangle mesh in the object's local frame (scaled by the object's scale).
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    /// vertices and triangle indices (three per triangle, counter- or clockwise).
    MeshCollider(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
        setMesh(std::move(vertices), std::move(indices));
    }

    /// Replaces the mesh. Indices out of range and degenerate triangles are dropped (logged
    /// once); a mesh with no usable triangle stays out of the world.
    void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    /// A ground of heights as a mesh: samplesX × samplesZ heights (row by row along X, index
    /// z * samplesX + x), cellSize apart, sample (0, 0) at `corner` in the object's frame. Each
    /// cell is split along the diagonal from (x + 1, z) to (x, z + 1), as TerrainCollider and
    /// the drawn terrain are. Rays meet it through the mesh's tree as any mesh; walkers find
    /// the triangles under them by cell. Bad sizes or heights are logged once and leave no
    /// triangles.
    void setGrid(int samplesX, int samplesZ, const std::vector<float>& heights, float cellSize, Vec3 corner);
    size_t triangleCount() const { return mesh_ ? mesh_->indices.size() / 3 : 0; }
    /// For a mesh made by setGrid: hands cb the triangles of the cells a box spans (in the
    /// frame of the shape in the world, so scaled) exactly as the shape holds them, and returns
    /// true. False, with nothing handed, for any other mesh or a scale the grid cannot follow.
    bool gridTriangles(Vec3 lo, Vec3 hi, btTriangleCallback& cb) const;

    btCollisionShape* makeShape(Vec3 scale) override;
    bool concave() const override { return true; }
    std::string_view typeName() const override { return "MeshCollider"; }

    /// Builds, on any thread, the shape a collider given this grid (setGrid) builds when it
    /// joins the world at this scale (for a large ground, mostly its bounding-volume tree), and
    /// keeps it for the first such collider, which then takes it instead of building its own: a
    /// scene's loader does this on its worker for the ground. The shape is exactly the one the
    /// collider would build. Only the last few prepared shapes are kept; a bad grid is ignored.
    static void prepareGridShape(int samplesX, int samplesZ, const std::vector<float>& heights, float cellSize,
                                 Vec3 corner, Vec3 scale);
    /// Prepared shapes not yet taken (tests).
    static size_t preparedShapes();

private:
    struct Mesh {
        std::vector<Vec3> vertices;
        std::vector<uint32_t> indices;
        int samplesX = 0, samplesZ = 0;  // a grid's size, or 0 for a general mesh
        float cellSize = 0;
        Vec3 corner{};
    };
    /// The mesh of a grid (setGrid), or nullptr for a bad one.
    static std::shared_ptr<Mesh> gridMesh(int samplesX, int samplesZ, const std::vector<float>& heights,
                                          float cellSize, Vec3 corner);
    std::shared_ptr<const Mesh> mesh_;
    Vec3 shapeScale_{1, 1, 1};  // baked into the shape by the last makeShape
};

/// A height field: samplesX × samplesZ heights in metres, row by row along X (index
/// z * samplesX + x), spaced cellSize apart. The object's origin is the corner of sample (0, 0);
/// the field extends along +X and +Z.
class TerrainCollider : public Collider {
public:
    TerrainCollider() = default;
    TerrainCollider(int samplesX, int samplesZ, std::vector<float> heights, float cellSize = 1.f) {
        setHeights(samplesX, samplesZ, std::move(heights), cellSize);
    }

    /// Replaces the field. Needs at least 2 × 2 samples, heights.size() == samplesX * samplesZ,
    /// finite heights and cellSize > 0; anything else is logged once and keeps the terrain out of
    /// the world.
    void setHeights(int samplesX, int samplesZ, std::vector<float> heights, float cellSize = 1.f);
    /// Height of the collision surface at a local (x, z) (two triangles per cell); 0 outside.
    float heightAt(float x, float z) const;

    btCollisionShape* makeShape(Vec3 scale) override;
    Vec3 localCenter() const override;
    bool concave() const override { return true; }
    std::string_view typeName() const override { return "TerrainCollider"; }

private:
    struct Field {
        int samplesX = 0, samplesZ = 0;
        float cellSize = 1.f;
        float minHeight = 0.f, maxHeight = 0.f;
        std::vector<float> heights;
    };
    std::shared_ptr<const Field> field_;
};

}  // namespace mk
