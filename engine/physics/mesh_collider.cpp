/*
 * Builds Bullet shapes for static geometry from checked triangles or heights. The setters validate
 * their input, store it in a fresh shared block and call settingsChanged(); makeShape turns that
 * block and a scale into a shape holding its own copy of the data. A grid has a second route:
 * prepareGridShape builds the shape beforehand and leaves it in a mutex-guarded list, where
 * makeShape looks for an exact match before building. gridMesh, gridTriangles and heightAt split
 * cells along the same diagonal; changing one alone would make queries and contacts disagree.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"

namespace mk {

namespace {

// Bullet's mesh and height-field shapes only point at their data; these keep it alive with them.
struct MeshHolder {
    // 32-bit indices, so a mesh may hold more than 65,535 vertices; vertices have no fourth
    // component.
    btTriangleMesh mesh{true, false};
    MeshHolder(const std::vector<Vec3>& v, const std::vector<uint32_t>& idx, Vec3 s) {
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
            mesh.addTriangle(bt::vec(scale(v[idx[i]], s)), bt::vec(scale(v[idx[i + 1]], s)),
                             bt::vec(scale(v[idx[i + 2]], s)));
    }
};
// Bases are constructed in the order listed: MeshHolder fills the mesh before the Bullet base
// builds its tree from it, and outlives that base on destruction. Swapping them would hand Bullet
// an unbuilt mesh.
class OwningMeshShape : private MeshHolder, public btBvhTriangleMeshShape {
public:
    OwningMeshShape(const std::vector<Vec3>& v, const std::vector<uint32_t>& idx, Vec3 s)
        : MeshHolder(v, idx, s), btBvhTriangleMeshShape(&mesh, true) {}
};

// At least 2 × 2 finite heights, as many as the samples, a positive cell size.
bool validGrid(int samplesX, int samplesZ, const std::vector<float>& heights, float cellSize) {
    // The counts are widened before multiplying, so a large grid cannot overflow int; negative
    // counts have already failed the first tests.
    bool ok = samplesX >= 2 && samplesZ >= 2 && std::isfinite(cellSize) && cellSize > 0 &&
              heights.size() == static_cast<size_t>(samplesX) * static_cast<size_t>(samplesZ);
    for (size_t i = 0; ok && i < heights.size(); ++i) ok = std::isfinite(heights[i]);
    return ok;
}

}  // namespace

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    auto m = std::make_shared<Mesh>();
    size_t dropped = 0;
    // Stops before an incomplete last triple: 8 indices give triangles at 0 and 3, and the two
    // left over go into the warning.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        bool ok = a < vertices.size() && b < vertices.size() && c < vertices.size();
        if (ok) {
            Vec3 pa = vertices[a], pb = vertices[b], pc = vertices[c];
            // The cross product's length is twice the triangle's area, measured before scaling.
            // Right-angled legs of 2 mm give 4e-6, squared 1.6e-11, and pass; legs of 0.5 mm give
            // 2.5e-7, squared about 6e-14, and are dropped.
            ok = bt::finite(pa) && bt::finite(pb) && bt::finite(pc) &&
                 cross(pb - pa, pc - pa).lengthSq() > 1e-12f;
        }
        if (!ok) {
            ++dropped;
            continue;
        }
        m->indices.insert(m->indices.end(), {a, b, c});
    }
    if (indices.size() % 3 != 0 || dropped > 0)
        logOnce("physics.meshdrop", LogLevel::Warning,
                "MeshCollider: dropped " + std::to_string(dropped) +
                    " bad triangle(s) (index out of range, not finite or degenerate) and " +
                    std::to_string(indices.size() % 3) + " trailing index(es)");
    // Vertices are kept whole, even those no triangle uses, so the surviving indices still point
    // at the right ones.
    m->vertices = std::move(vertices);
    mesh_ = std::move(m);  // a general mesh: no grid
    settingsChanged();
}

std::shared_ptr<MeshCollider::Mesh> MeshCollider::gridMesh(int samplesX, int samplesZ, const std::vector<float>& heights,
                                                           float cellSize, Vec3 corner) {
    if (!validGrid(samplesX, samplesZ, heights, cellSize) || !bt::finite(corner)) return nullptr;
    auto m = std::make_shared<Mesh>();
    m->vertices.reserve(heights.size());
    // X runs fastest, so the vertex of sample (x, z) lands at z * samplesX + x, the same index as
    // its height.
    for (int z = 0; z < samplesZ; ++z)
        for (int x = 0; x < samplesX; ++x)
            m->vertices.push_back(corner + Vec3{x * cellSize, heights[static_cast<size_t>(z) * samplesX + x],
                                                z * cellSize});
    m->indices.reserve(static_cast<size_t>(samplesX - 1) * (samplesZ - 1) * 6);
    for (int z = 0; z + 1 < samplesZ; ++z)
        for (int x = 0; x + 1 < samplesX; ++x) {
            // With samplesX = 3, cell (1, 0) has i = 1, right = 2, up = 4, diag = 5 and gives
            // triangles (1, 4, 2) and (2, 4, 5).
            const uint32_t i = static_cast<uint32_t>(z * samplesX + x), right = i + 1,
                           up = i + static_cast<uint32_t>(samplesX), diag = up + 1;
            // Two triangles per cell, with none dropped for being small: gridTriangles computes
            // triangle numbers from the cell alone and relies on this order.
            m->indices.insert(m->indices.end(), {i, up, right, right, up, diag});
        }
    m->samplesX = samplesX;
    m->samplesZ = samplesZ;
    m->cellSize = cellSize;
    m->corner = corner;
    return m;
}

void MeshCollider::setGrid(int samplesX, int samplesZ, const std::vector<float>& heights, float cellSize,
                           Vec3 corner) {
    std::shared_ptr<Mesh> m = gridMesh(samplesX, samplesZ, heights, cellSize, corner);
    if (!m) {
        logOnce("physics.badgrid", LogLevel::Warning,
                "MeshCollider: a grid needs at least 2 x 2 finite heights matching samplesX * samplesZ, "
                "a positive cell size and a finite corner; the mesh is left empty");
        // Clears the old mesh through the general path; empty lists add no second warning.
        setMesh({}, {});
        return;
    }
    mesh_ = std::move(m);
    settingsChanged();
}

namespace {

// Shapes built ahead (prepareGridShape), each with the grid and scale it was built from.
struct PreparedShape {
    int samplesX;
    std::vector<Vec3> vertices;
    Vec3 scale;
    std::unique_ptr<OwningMeshShape> shape;
};
// Bounds the memory held by shapes that no collider ever takes.
constexpr size_t kPreparedKept = 4;
std::mutex gPreparedMutex;
std::vector<PreparedShape> gPrepared;

// Exact comparison is enough because both sides come out of gridMesh: equal inputs give equal
// floats.
bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The prepared shape of exactly this grid (its triangles follow from its vertices and row
// length) and scale, taken out of the list; nullptr if none.
OwningMeshShape* takePrepared(int samplesX, const std::vector<Vec3>& vertices, Vec3 s) {
    // Held through search and removal, so two colliders cannot take the same shape.
    std::lock_guard lock(gPreparedMutex);
    for (auto it = gPrepared.begin(); it != gPrepared.end(); ++it)
        if (it->samplesX == samplesX && same(it->scale, s) && it->vertices.size() == vertices.size() &&
            std::equal(vertices.begin(), vertices.end(), it->vertices.begin(), same)) {
            // Released before the erase, which would otherwise destroy the shape; the caller now
            // owns it.
            OwningMeshShape* shape = it->shape.release();
            gPrepared.erase(it);
            return shape;
        }
    return nullptr;
}

}  // namespace

void MeshCollider::prepareGridShape(int samplesX, int samplesZ, const std::vector<float>& heights, float cellSize,
                                    Vec3 corner, Vec3 scale) {
    std::shared_ptr<Mesh> m = gridMesh(samplesX, samplesZ, heights, cellSize, corner);
    if (!m || !bt::finite(scale) || scale.x == 0 || scale.y == 0 || scale.z == 0) return;
    // Built before the lock is taken, so other threads wait only for the list change and not for
    // the tree.
    auto shape = std::make_unique<OwningMeshShape>(m->vertices, m->indices, scale);
    std::lock_guard lock(gPreparedMutex);
    // The vertices can be moved out because the shape already holds its own scaled copy; they stay
    // as the key takePrepared compares.
    gPrepared.push_back({samplesX, std::move(m->vertices), scale, std::move(shape)});
    // Drops the oldest entry: a fifth prepared shape pushes out the first.
    if (gPrepared.size() > kPreparedKept) gPrepared.erase(gPrepared.begin());
}

size_t MeshCollider::preparedShapes() {
    std::lock_guard lock(gPreparedMutex);
    return gPrepared.size();
}

bool MeshCollider::gridTriangles(Vec3 lo, Vec3 hi, btTriangleCallback& cb) const {
    if (!mesh_ || mesh_->samplesX == 0) return false;
    const Mesh& m = *mesh_;
    const Vec3 s = shapeScale_;
    // A negative scale would mirror the grid and reverse the box's ends in cell units, so it is
    // left to the caller.
    if (!(s.x > 0 && s.y > 0 && s.z > 0)) return false;
    // Cells the box spans, a hair wider so rounding never loses a triangle at a cell's edge.
    auto span = [&](float a, float b, float scale, float corner, int samples, int& first, int& last) {
        // Undoes scale, corner and cell size to get cell units. With scale 2, corner 0 and
        // cellSize 1, a box from 4 to 7 gives 2 to 3.5; the margin then takes in cell 1 as well,
        // so cells 1 to 3 are visited.
        const float fa = (a / scale - corner) / m.cellSize, fb = (b / scale - corner) / m.cellSize;
        if (!(fb >= -1e-3f && fa <= samples - 1 + 1e-3f)) return false;
        first = std::clamp(static_cast<int>(std::floor(fa - 1e-3f)), 0, samples - 2);
        last = std::clamp(static_cast<int>(std::floor(fb + 1e-3f)), 0, samples - 2);
        return true;
    };
    int x0, x1, z0, z1;
    // A box beside the grid is still answered: true, with no triangles handed over.
    if (!span(lo.x, hi.x, s.x, m.corner.x, m.samplesX, x0, x1) || !span(lo.z, hi.z, s.z, m.corner.z, m.samplesZ, z0, z1))
        return true;
    btVector3 tri[3];
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const size_t i = static_cast<size_t>(z) * m.samplesX + x, up = i + m.samplesX;
            const btVector3 a = bt::vec(scale(m.vertices[i], s)), right = bt::vec(scale(m.vertices[i + 1], s)),
                            b = bt::vec(scale(m.vertices[up], s)), diag = bt::vec(scale(m.vertices[up + 1], s));
            const float top = std::max(std::max(a.y(), right.y()), std::max(b.y(), diag.y()));
            const float bottom = std::min(std::min(a.y(), right.y()), std::min(b.y(), diag.y()));
            // Both triangles lie between the cell's lowest and highest corner, so one test can
            // skip the pair.
            if (top < lo.y || bottom > hi.y) continue;
            // Numbers triangles as gridMesh stored them: with samplesX = 3, cell (0, 1) is cell 2
            // and owns triangles 4 and 5.
            const int cell = static_cast<int>(z * (m.samplesX - 1) + x);
            tri[0] = a, tri[1] = b, tri[2] = right;
            cb.processTriangle(tri, 0, cell * 2);
            tri[0] = right, tri[1] = b, tri[2] = diag;
            cb.processTriangle(tri, 0, cell * 2 + 1);
        }
    return true;
}

// Returns a new shape the caller owns, or nullptr to stay out of the world. Negative scale is
// accepted here, though gridTriangles then declines.
btCollisionShape* MeshCollider::makeShape(Vec3 s) {
    if (!mesh_ || mesh_->indices.empty()) {
        logOnce("physics.emptymesh." + describe(), LogLevel::Warning,
                describe() + ": the mesh has no triangles; the collider is left out of the world");
        return nullptr;
    }
    if (!bt::finite(s) || s.x == 0 || s.y == 0 || s.z == 0) {
        logOnce("physics.badsize." + describe(), LogLevel::Warning,
                describe() + ": zero or non-finite scale; the collider is left out of the world");
        return nullptr;
    }
    // Scale is baked into the vertices: Bullet's scaled BVH would rebuild the tree anyway.
    shapeScale_ = s;
    if (mesh_->samplesX > 0)
        if (OwningMeshShape* ready = takePrepared(mesh_->samplesX, mesh_->vertices, s)) return ready;
    return new OwningMeshShape(mesh_->vertices, mesh_->indices, s);
}

// --- TerrainCollider --------------------------------------------------------------------------

namespace {
// Listed first among the shape's bases for the same reason as MeshHolder: the heights must be in
// place before Bullet is given their address.
struct FieldHolder {
    std::vector<float> data;
};
class OwningFieldShape : private FieldHolder, public btHeightfieldTerrainShape {
public:
    // The 1 makes Y the up axis; false leaves the cell diagonal running from (x + 1, z) to (x, z +
    // 1), which heightAt depends on.
    OwningFieldShape(int sx, int sz, std::vector<float> h, float lo, float hi)
        : FieldHolder{std::move(h)}, btHeightfieldTerrainShape(sx, sz, data.data(), lo, hi, 1, false) {}
};
}  // namespace

void TerrainCollider::setHeights(int samplesX, int samplesZ, std::vector<float> heights,
                                 float cellSize) {
    if (!validGrid(samplesX, samplesZ, heights, cellSize)) {
        logOnce("physics.badterrain", LogLevel::Warning,
                "TerrainCollider: needs at least 2 x 2 finite heights matching samplesX * samplesZ "
                "and a positive cell size; the terrain is left out of the world");
        field_.reset();
        settingsChanged();
        return;
    }
    auto f = std::make_shared<Field>();
    f->samplesX = samplesX;
    f->samplesZ = samplesZ;
    f->cellSize = cellSize;
    // validGrid guarantees at least four heights, so both iterators can be dereferenced.
    auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    f->minHeight = *lo;
    f->maxHeight = *hi;
    f->heights = std::move(heights);
    field_ = std::move(f);
    settingsChanged();
}

float TerrainCollider::heightAt(float x, float z) const {
    if (!field_) return 0.f;
    const Field& f = *field_;
    float gx = x / f.cellSize, gz = z / f.cellSize;
    // Phrased so that NaN fails too and returns 0.
    if (!(gx >= 0 && gz >= 0 && gx <= f.samplesX - 1 && gz <= f.samplesZ - 1)) return 0.f;
    // A point on the far edge belongs to the last cell: with 5 samples, gx = 4 gives ix = 3 and tx
    // = 1, so ix + 1 stays in range.
    int ix = std::min(static_cast<int>(gx), f.samplesX - 2);
    int iz = std::min(static_cast<int>(gz), f.samplesZ - 2);
    float tx = gx - ix, tz = gz - iz;
    auto h = [&](int a, int b) { return f.heights[static_cast<size_t>(b) * f.samplesX + a]; };
    // The same two triangles per cell as the collision surface: split along the diagonal from
    // (x + 1, z) to (x, z + 1).
    if (tx + tz <= 1.f)
        return h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * tx + (h(ix, iz + 1) - h(ix, iz)) * tz;
    // The far triangle is measured back from its own corner. With heights 0, 1, 1 and 4 at (0,0),
    // (1,0), (0,1) and (1,1), tx = tz = 0.75 gives 4 - 0.75 - 0.75 = 2.5.
    return h(ix + 1, iz + 1) + (h(ix, iz + 1) - h(ix + 1, iz + 1)) * (1.f - tx) +
           (h(ix + 1, iz) - h(ix + 1, iz + 1)) * (1.f - tz);
}

// Unscaled: 5 x 3 samples, cellSize 2 and heights 0 to 10 give (4, 5, 2). PhysicsWorld passes it
// through the transform when placing the shape.
Vec3 TerrainCollider::localCenter() const {
    if (!field_) return {};
    const Field& f = *field_;
    // Bullet centres a height field on the middle of its bounds.
    return {(f.samplesX - 1) * f.cellSize * 0.5f, (f.minHeight + f.maxHeight) * 0.5f,
            (f.samplesZ - 1) * f.cellSize * 0.5f};
}

btCollisionShape* TerrainCollider::makeShape(Vec3 s) {
    if (!field_) {
        logOnce("physics.emptyterrain." + describe(), LogLevel::Warning,
                describe() + ": no height field set; the terrain is left out of the world");
        return nullptr;
    }
    // Stricter than MeshCollider: mirrored terrain is refused as well.
    if (!bt::finite(s) || s.x <= 0 || s.y <= 0 || s.z <= 0) {
        logOnce("physics.badsize." + describe(), LogLevel::Warning,
                describe() + ": terrain scale must be positive; the terrain is left out of the world");
        return nullptr;
    }
    const Field& f = *field_;
    auto* shape = new OwningFieldShape(f.samplesX, f.samplesZ, f.heights, f.minHeight, f.maxHeight);
    // The shape is built with samples one unit apart, so cellSize enters through the X and Z
    // scaling: cellSize 2 at scale 3 spaces them 6 apart. Heights take the object's scale alone.
    shape->setLocalScaling(btVector3(f.cellSize * s.x, s.y, f.cellSize * s.z));
    return shape;
}

}  // namespace mk
