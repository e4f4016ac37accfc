/*
 * Builds meshes in code by appending vertices and index triples, then passing the result through
 * one shared last step. Round shapes are profiles revolved around Y, with flat discs as caps;
 * boxes are made of quads, planes and terrain of grids, and merging copies existing meshes through
 * their transforms. Builders write normals themselves, because the last step trusts those normals,
 * not the index order, to decide which side of a triangle is out.
 */
#include "engine/render/mesh_kit.h"

#include <algorithm>

namespace mk {

// Coordinates outside the grid read the nearest edge sample, which lets terrain() ask for
// neighbours without checks. With 4 columns and 2 rows, (5, 1) becomes (3, 1), index 1 * 4 + 3 =
// 7. A sample absent from heights reads as 0.
float HeightField::at(int x, int z) const {
    x = std::clamp(x, 0, columns - 1);
    z = std::clamp(z, 0, rows - 1);
    size_t i = static_cast<size_t>(z) * columns + x;
    return i < heights.size() ? heights[i] : 0.f;
}

namespace MeshKit {

namespace {

// Winding is settled before markChanged() so that the version bump covers the swapped indices.
// Builders may therefore emit triangles either way round as long as their normals point out: the
// box's back quad has a cross product along +Z against a normal along -Z, so its triangles get
// flipped here.
std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->orientToNormals();
    m->markChanged();
    return m;
}

// Corners must go round the edge in order, since the quad is split along a-c: with 4 vertices
// already in the mesh, the triangles are 4, 5, 6 and 4, 6, 7. Each quad has its own four vertices,
// so neighbouring faces keep flat normals and full uvs.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = static_cast<uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

struct ProfilePoint {
    float r, y;    // radius and height
    float nr, ny;  // normal in the (radial, up) plane
};

// Revolves a profile (bottom to top) around Y.
void lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    segments = std::max(segments, 3);
    auto base = static_cast<uint32_t>(m.positions.size());
    // The profile needs at least two points, as v is divided by its size minus one.
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        // The loop includes j == segments: that column repeats the first one's place so u can end
        // at 1 instead of running back to 0 across the last quad. 24 segments make 25 vertices per
        // ring.
        for (int j = 0; j <= segments; ++j) {
            float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(a), s = std::sin(a);
            m.positions.push_back({p.r * c, p.y, p.r * s});
            m.normals.push_back(Vec3{p.nr * c, p.ny, p.nr * s}.normalized());
            m.uvs.push_back({static_cast<float>(j) / static_cast<float>(segments),
                             static_cast<float>(i) / static_cast<float>(profile.size() - 1)});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            // a and b are neighbours on one ring, c and d lie above them on the next. With 24
            // segments and base 0, i = 1 and j = 0 give 25, 26, 50 and 51. The order a, c, b faces
            // outwards when the profile runs upwards.
            uint32_t a = base + i * stride + j, b = a + 1, c = a + stride, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
}

// A fan around a centre vertex. The rim has its own vertices, apart from those of the side it
// closes, so the edge stays sharp instead of blending two normals.
void disc(Mesh& m, float radius, float y, bool up, int segments) {
    segments = std::max(segments, 3);
    auto center = static_cast<uint32_t>(m.positions.size());
    Vec3 n = up ? Vec3::up() : Vec3::down();
    m.positions.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
        float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        m.positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        m.normals.push_back(n);
        m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // In this order the triangles face down; for an upward disc finish() flips them to match the
    // normals.
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
        m.indices.insert(m.indices.end(), {center, center + 1 + j, center + 2 + j});
}

// Quarter-circle profile points of a hemisphere (bottom: from pole to equator).
void hemisphere(std::vector<ProfilePoint>& out, float radius, float yCenter, bool bottom, int rings) {
    rings = std::max(rings, 2);
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);  // 0..1
        // The bottom goes from -90 to 0 degrees and the top from 0 to 90, so both run upwards as
        // lathe() expects. With 2 rings the bottom's angles are -90, -45 and 0.
        float a = bottom ? (-kPi * 0.5f + t * kPi * 0.5f) : (t * kPi * 0.5f);
        out.push_back({radius * std::cos(a), yCenter + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
}

}  // namespace

std::shared_ptr<Mesh> box(Vec3 s) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = s * 0.5f;
    // Corners 0 to 3 go round the -Z face and 4 to 7 round the +Z face in the same order, so c[i +
    // 4] lies straight across from c[i].
    Vec3 c[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                 {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    addQuad(*m, c[0], c[1], c[2], c[3], Vec3::back());
    addQuad(*m, c[5], c[4], c[7], c[6], Vec3::forward());
    addQuad(*m, c[4], c[0], c[3], c[7], Vec3::left());
    addQuad(*m, c[1], c[5], c[6], c[2], Vec3::right());
    addQuad(*m, c[3], c[2], c[6], c[7], Vec3::up());
    addQuad(*m, c[4], c[5], c[1], c[0], Vec3::down());
    return finish(m, "Box");
}

std::shared_ptr<Mesh> plane(float width, float depth, int segX, int segZ) {
    auto m = std::make_shared<Mesh>();
    segX = std::max(segX, 1);
    segZ = std::max(segZ, 1);
    // One more vertex than quads each way: 2 by 1 quads need 3 by 2 vertices.
    for (int z = 0; z <= segZ; ++z)
        for (int x = 0; x <= segX; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(segX);
            float v = static_cast<float>(z) / static_cast<float>(segZ);
            m->positions.push_back({(u - 0.5f) * width, 0, (v - 0.5f) * depth});
            m->normals.push_back(Vec3::up());
            m->uvs.push_back({u, v});
        }
    const auto stride = static_cast<uint32_t>(segX + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(segZ); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(segX); ++x) {
            // Going a, c, b turns from +Z to +X, whose cross product points up, so these quads
            // already face the right way.
            uint32_t a = z * stride + x, b = a + 1, c = a + stride, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return finish(m, "Plane");
}

std::shared_ptr<Mesh> sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    rings = std::max(rings, 3);
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= rings; ++i) {
        // Latitude from pole to pole, 11.25 degrees a step with 16 rings. The unit circle point is
        // the normal, and scaled by the radius it is the position.
        float a = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(rings);
        p.push_back({radius * std::cos(a), radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    lathe(*m, p, segments);
    return finish(m, "Sphere");
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    float h = height * 0.5f;
    // Both points have a purely radial normal, so the side shades as round without tilting towards
    // the caps.
    lathe(*m, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
    disc(*m, radius, h, true, segments);
    disc(*m, radius, -h, false, segments);
    return finish(m, "Cylinder");
}

std::shared_ptr<Mesh> cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    // The side's normal leans up by the slope; the tip ring collapses to a point.
    float len = std::sqrt(radius * radius + height * height);
    // This is perpendicular to the side's direction (-radius, height). Radius 3 and height 4 give
    // len 5 and the normal (0.8, 0.6).
    float nr = height / len, ny = radius / len;
    lathe(*m, {{radius, 0, nr, ny}, {0, height, nr, ny}}, segments);
    disc(*m, radius, 0, false, segments);
    return finish(m, "Cone");
}

std::shared_ptr<Mesh> capsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    // Keeps half from going negative: a height below the diameter gives a sphere. Radius 0.5 and
    // height 2 put the centres at -0.5 and 0.5.
    height = std::max(height, 2.f * radius);
    float half = height * 0.5f - radius;  // centre of each hemisphere
    std::vector<ProfilePoint> p;
    hemisphere(p, radius, -half, true, rings);
    // The bottom's last point and the top's first are the two equators; lathe() joins them, which
    // makes the straight wall.
    hemisphere(p, radius, half, false, rings);
    lathe(*m, p, segments);
    return finish(m, "Capsule");
}

std::shared_ptr<Mesh> terrain(const HeightField& f,
                              const std::function<Color(float, Vec3)>& colorAt) {
    auto m = std::make_shared<Mesh>();
    // At least 2 samples each way keep the uv divisors, cols - 1 and rows - 1, above zero.
    const int cols = std::max(f.columns, 2), rows = std::max(f.rows, 2);
    const float cs = f.cellSize > 0 ? f.cellSize : 1.f;
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < cols; ++x) {
            float h = f.at(x, z);
            // Central differences: smooth shading that follows the slope.
            float dx = (f.at(x + 1, z) - f.at(x - 1, z)) / (2.f * cs);
            float dz = (f.at(x, z + 1) - f.at(x, z - 1)) / (2.f * cs);
            // The normal leans against the slope. With 1 m cells and neighbours at 1 m and 3 m
            // along X, dx is 1 and the normal about (-0.71, 0.71, 0).
            Vec3 n = Vec3{-dx, 1.f, -dz}.normalized();
            m->positions.push_back({static_cast<float>(x) * cs, h, static_cast<float>(z) * cs});
            m->normals.push_back(n);
            m->uvs.push_back({static_cast<float>(x) / static_cast<float>(cols - 1),
                              static_cast<float>(z) / static_cast<float>(rows - 1)});
            m->colors.push_back(colorAt ? colorAt(h, n) : Color::white());
        }
    const auto stride = static_cast<uint32_t>(cols);
    for (uint32_t z = 0; z + 1 < static_cast<uint32_t>(rows); ++z)
        for (uint32_t x = 0; x + 1 < static_cast<uint32_t>(cols); ++x) {
            uint32_t a = z * stride + x, b = a + 1, c = a + stride, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return finish(m, "Terrain");
}

std::shared_ptr<Mesh> merge(const std::vector<MeshPart>& parts) {
    auto m = std::make_shared<Mesh>();
    for (const MeshPart& part : parts) {
        if (!part.mesh) continue;
        const Mesh& src = *part.mesh;
        // Indices in a part count from its own first vertex, so they are shifted by what is
        // already merged: after a 24-vertex box, index 2 becomes 26.
        auto base = static_cast<uint32_t>(m->positions.size());
        // Normals go through the inverse transpose so scaled parts stay lit right.
        Mat4 normalMat = part.transform.inverse().transposed();
        for (size_t i = 0; i < src.positions.size(); ++i) {
            m->positions.push_back(part.transform.transformPoint(src.positions[i]));
            // Missing normals, uvs and colours get a default per vertex, so the merged arrays stay
            // equally long and later parts stay aligned.
            Vec3 n = i < src.normals.size() ? src.normals[i] : Vec3::up();
            m->normals.push_back(normalMat.transformVector(n).normalized());
            m->uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vec2{});
            m->colors.push_back((i < src.colors.size() ? src.colors[i] : Color::white()) * part.color);
        }
        for (uint32_t idx : src.indices) m->indices.push_back(base + idx);
    }
    // A mirroring transform (negative scale) flips winding; the normals say which side is out.
    return finish(m, "Merged");
}

}  // namespace MeshKit

}  // namespace mk
