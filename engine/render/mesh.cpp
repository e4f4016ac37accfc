/*
 * Keeps a mesh's arrays consistent with each other and frees its GL objects. Callers edit the
 * public arrays freely, then call markChanged(), which brings them back in step with the positions
 * before the version moves on.
 */
#include "engine/render/mesh.h"

#include "engine/render/gl.h"

namespace mk {

Mesh::~Mesh() {
    // The ids belong to the context that made them. Once it is gone or replaced, the same numbers
    // could name other objects.
    if (gpu.vao && gl::contextLive() && gpu.generation == gl::contextGeneration()) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
    }
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3{});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        Vec3 n = cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is twice the triangle's area long, so adding it unnormalized gives
        // larger faces more weight.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        n = n.normalized();
        // A vertex in no triangle, or whose faces cancel out, still gets a unit normal.
        if (n == Vec3{}) n = Vec3::up();
    }
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    bounds_.min = bounds_.max = positions[0];
    for (const Vec3& p : positions) {
        bounds_.min = minVec(bounds_.min, p);
        bounds_.max = maxVec(bounds_.max, p);
    }
}

void Mesh::orientToNormals() {
    if (normals.size() != positions.size()) return;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        Vec3 face = cross(positions[b] - positions[a], positions[c] - positions[a]);
        // Swapping two corners reverses the winding; a triangle of zero area gives 0 and stays as
        // it is.
        if (dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(indices[i + 1], indices[i + 2]);
    }
}

void Mesh::markChanged() {
    const size_t n = positions.size();
    // Bad data from outside (a loaded model) must not reach the GPU as out-of-range reads.
    indices.resize(indices.size() - indices.size() % 3);
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n)
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    indices.swap(kept);
    // Runs after the index filter so only kept triangles count. A wrong count replaces all the
    // normals, not just the missing ones.
    if (normals.size() != n) recalculateNormals();
    if (uvs.size() != n) uvs.assign(n, Vec2{});
    if (colors.size() != n) colors.assign(n, Color::white());
    recalculateBounds();
    ++version_;
}

}  // namespace mk
