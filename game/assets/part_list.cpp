/*
 * Collects coloured, transformed primitives and merges them into one mesh, then offers vertex
 * passes that recolour or reshape the result. The shape calls only append a mesh, a matrix and a
 * colour, and return the list so that calls chain; build does the merging. Boxes, cylinders,
 * spheres and cones share unit meshes scaled by their matrix, while tapers and capsules get a mesh
 * of their own because scaling would distort them. Camouflage finds its vertices by colour, so it
 * has to run before grime, which shifts the colours.
 */
#include "game/assets/part_list.h"

#include <algorithm>
#include <cmath>

#include "game/assets/noise.h"

namespace mk::game {

namespace {

// Unit primitives shared by every model (built once on first use).
const std::shared_ptr<Mesh>& unitBox() {
    // This mesh is shared by every box in every list, so it must not be edited in place.
    static const std::shared_ptr<Mesh> m = MeshKit::box({1, 1, 1});
    return m;
}
// Requests are rounded up to the next stock mesh, so 10 segments gives 12, and anything above 16
// gives 24. The radius is 0.5, making the unit mesh 1 across.
const std::shared_ptr<Mesh>& unitCylinder(int segments) {
    static const std::shared_ptr<Mesh> m8 = MeshKit::cylinder(0.5f, 1.f, 8);
    static const std::shared_ptr<Mesh> m12 = MeshKit::cylinder(0.5f, 1.f, 12);
    static const std::shared_ptr<Mesh> m16 = MeshKit::cylinder(0.5f, 1.f, 16);
    static const std::shared_ptr<Mesh> m24 = MeshKit::cylinder(0.5f, 1.f, 24);
    if (segments <= 8) return m8;
    if (segments <= 12) return m12;
    if (segments <= 16) return m16;
    return m24;
}
// Unlike the cylinder, the radius here is 1, so callers scale by the radius and not the diameter.
const std::shared_ptr<Mesh>& unitSphere(int segments) {
    static const std::shared_ptr<Mesh> lo = MeshKit::sphere(1.f, 10, 6);
    static const std::shared_ptr<Mesh> mid = MeshKit::sphere(1.f, 16, 10);
    static const std::shared_ptr<Mesh> hi = MeshKit::sphere(1.f, 24, 14);
    if (segments <= 10) return lo;
    if (segments <= 16) return mid;
    return hi;
}
const std::shared_ptr<Mesh>& unitCone(int segments) {
    static const std::shared_ptr<Mesh> lo = MeshKit::cone(1.f, 1.f, 8);
    static const std::shared_ptr<Mesh> hi = MeshKit::cone(1.f, 1.f, 16);
    return segments <= 8 ? lo : hi;
}

// Rotation taking +Y onto the direction of d.
Quat alongY(Vec3 d) {
    Vec3 n = d.normalized();
    // A direction this short has no usable heading, so coincident end points leave the part
    // upright.
    if (d.length() < 1e-6f) return Quat::identity();
    return Quat::fromToRotation(Vec3::up(), n);
}

// Builds a capped, tapered tube from radius ra at y = 0 to rb at y = h. h must be above zero
// because the slope divides by it; taper guarantees that.
std::shared_ptr<Mesh> frustum(float ra, float rb, float h, int segments) {
    // Built by hand: the kit's cone has no top cap, and a frustum needs one.
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    // This is the upward lean of the side normals. With ra = 2, rb = 1 and h = 1 it is 1, which
    // tilts them 45 degrees; equal radii give level normals.
    float slope = (ra - rb) / h;
    for (int ring = 0; ring < 2; ++ring) {
        float r = ring == 0 ? ra : rb, y = ring == 0 ? 0.f : h;
        // The loop runs one step past the last segment so the seam has two vertices in one place,
        // with u = 0 and u = 1. Sharing one would squeeze the whole texture into the last segment.
        for (int j = 0; j <= segments; ++j) {
            float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            m->positions.push_back({r * std::cos(a), y, r * std::sin(a)});
            m->normals.push_back(Vec3{std::cos(a), slope, std::sin(a)}.normalized());
            m->uvs.push_back({static_cast<float>(j) / static_cast<float>(segments), static_cast<float>(ring)});
        }
    }
    auto s = static_cast<uint32_t>(segments + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
        m->indices.insert(m->indices.end(), {j, j + s, j + 1, j + 1, j + s, j + s + 1});
    // The caps repeat the rim positions with their own flat normals, which keeps the edge between
    // side and cap sharp.
    for (int cap = 0; cap < 2; ++cap) {
        float r = cap == 0 ? ra : rb, y = cap == 0 ? 0.f : h;
        Vec3 n = cap == 0 ? Vec3::down() : Vec3::up();
        auto centre = static_cast<uint32_t>(m->positions.size());
        m->positions.push_back({0, y, 0});
        m->normals.push_back(n);
        m->uvs.push_back({0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j) {
            float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            m->positions.push_back({r * std::cos(a), y, r * std::sin(a)});
            m->normals.push_back(n);
            m->uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
            m->indices.insert(m->indices.end(), {centre, centre + 1 + j, centre + 2 + j});
    }
    // Both caps are indexed in the same rotational order although their normals point opposite
    // ways, so the winding has to be matched to the normals here.
    m->orientToNormals();
    m->markChanged();
    return m;
}

}  // namespace

PartList& PartList::box(Vec3 c, Vec3 size, Color col, const Quat& r) {
    parts_.push_back({unitBox(), Mat4::trs(c, r, size), col});
    return *this;
}

PartList& PartList::cylinder(Vec3 c, float radius, float length, Color col, const Quat& r, int segments) {
    // The unit mesh has radius 0.5 and length 1, so the radius is doubled and the length is used
    // as it is.
    parts_.push_back({unitCylinder(segments), Mat4::trs(c, r, {radius * 2.f, length, radius * 2.f}), col});
    return *this;
}

PartList& PartList::cylinderZ(Vec3 c, float radius, float length, Color col, int segments) {
    // A quarter turn about X lays the cylinder's Y axis along Z; cylinderX does the same about Z.
    return cylinder(c, radius, length, col, Quat::euler(90, 0, 0), segments);
}

PartList& PartList::cylinderX(Vec3 c, float radius, float length, Color col, int segments) {
    return cylinder(c, radius, length, col, Quat::euler(0, 0, 90), segments);
}

PartList& PartList::rod(Vec3 a, Vec3 b, float radius, Color col, int segments) {
    // The cylinder is centred on its origin, hence the midpoint. The minimum length keeps the
    // matrix from collapsing when a and b coincide.
    return cylinder((a + b) * 0.5f, radius, std::max(distance(a, b), 1e-4f), col, alongY(b - a), segments);
}

PartList& PartList::taper(Vec3 a, Vec3 b, float ra, float rb, Color col, int segments) {
    float h = std::max(distance(a, b), 1e-4f);
    // The frustum starts at y = 0, so it is placed at a and not at the midpoint; ra belongs to a
    // and rb to b.
    parts_.push_back({frustum(ra, rb, h, segments), Mat4::trs(a, alongY(b - a), {1, 1, 1}), col});
    return *this;
}

// The last parameter is ignored: segments alone selects one of the stock spheres, which fix their
// own ring counts.
PartList& PartList::sphere(Vec3 c, Vec3 radii, Color col, const Quat& r, int segments, int) {
    parts_.push_back({unitSphere(segments), Mat4::trs(c, r, radii), col});
    return *this;
}

PartList& PartList::capsule(Vec3 a, Vec3 b, float radius, Color col, int segments) {
    float len = distance(a, b);
    // The height passed includes both round ends, so they reach past a and b by the radius: points
    // 2 apart with radius 0.5 give 3. Stretching a shared mesh would turn the ends into
    // ellipsoids.
    auto m = MeshKit::capsule(radius, len + 2.f * radius, segments, 6);
    parts_.push_back({m, Mat4::trs((a + b) * 0.5f, alongY(b - a), {1, 1, 1}), col});
    return *this;
}

PartList& PartList::cone(Vec3 c, float radius, float height, Color col, const Quat& r, int segments) {
    parts_.push_back({unitCone(segments), Mat4::trs(c, r, {radius, height, radius}), col});
    return *this;
}

PartList& PartList::mesh(std::shared_ptr<const Mesh> m, const Mat4& transform, Color col) {
    parts_.push_back({std::move(m), transform, col});
    return *this;
}

PartList& PartList::append(const PartList& other, const Mat4& transform) {
    // The part's own placement applies first, then the group's. Meshes are shared and not copied.
    // The other list must not be this one, since adding to a list while walking it invalidates the
    // loop.
    for (const MeshPart& p : other.parts_) parts_.push_back({p.mesh, transform * p.transform, p.color});
    return *this;
}

// The list is left unchanged, so it can be extended and built again.
std::shared_ptr<Mesh> PartList::build(std::string name) const {
    auto m = MeshKit::merge(parts_);
    m->name = std::move(name);
    return m;
}

// Repaints only the vertices whose colour matches key, using noise over their positions. A larger
// scale gives larger patches.
void camouflageVertices(Mesh& mesh, Color key, const Color (&pattern)[4], float scale, uint32_t seed) {
    auto near = [](Color a, Color b) {
        // The three channel differences are summed and compared with a small tolerance; alpha
        // plays no part in the match.
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.02f;
    };
    float inv = 1.f / std::max(scale, 1e-3f);
    // Checking both sizes means a mesh without vertex colours passes through unchanged.
    for (size_t i = 0; i < mesh.positions.size() && i < mesh.colors.size(); ++i) {
        if (!near(mesh.colors[i], key)) continue;
        Vec3 p = mesh.positions[i] * inv;
        float n1 = noise::value3(p.x, p.y, p.z, seed);
        float n2 = noise::value3(p.x + 17.3f, p.y, p.z, seed + 1);
        float n3 = noise::value3(p.x * 1.7f, p.y * 1.7f, p.z * 1.7f, seed + 2);
        Color c = pattern[0];
        // Later tests override earlier ones, so pattern[3] lies on top: n1 = 0.6 with n3 = 0.7
        // gives pattern[3]. Where no threshold is passed, pattern[0] remains as the ground colour.
        if (n1 > 0.55f) c = pattern[1];
        if (n2 > 0.6f) c = pattern[2];
        if (n3 > 0.68f) c = pattern[3];
        c.a = mesh.colors[i].a;
        mesh.colors[i] = c;
    }
    mesh.markChanged();
}

void displaceByNoise(Mesh& mesh, float amplitude, float scale, uint32_t seed) {
    float inv = 1.f / std::max(scale, 1e-3f);
    // Vertices that share a position (uv seams) must move together or the surface tears, so
    // the offset depends on the position alone, along the direction from the centre.
    Vec3 centre = mesh.bounds().center();
    for (Vec3& p : mesh.positions) {
        Vec3 q = p * inv;
        // The weights add up to 1, so n stays within 0 to 1 and the shift below within plus or
        // minus amplitude: n = 0.75 moves a vertex outwards by half of it.
        float n = noise::value3(q.x, q.y, q.z, seed) * 0.65f + noise::value3(q.x * 2.3f, q.y * 2.3f, q.z * 2.3f, seed + 1) * 0.35f;
        Vec3 dir = (p - centre).normalized();
        p += dir * ((n - 0.5f) * 2.f * amplitude);
    }
    // The old normals describe the surface before it moved, so they are dropped and rebuilt from
    // the new positions.
    mesh.normals.clear();
    mesh.recalculateNormals();
    mesh.markChanged();
}

void grimeVertices(Mesh& mesh, float amount, float scale, uint32_t seed) {
    float inv = 1.f / std::max(scale, 1e-3f);
    for (size_t i = 0; i < mesh.positions.size() && i < mesh.colors.size(); ++i) {
        Vec3 q = mesh.positions[i] * inv;
        float n = noise::value3(q.x, q.y, q.z, seed);
        // Grime only darkens while amount is within 0 to 1: an amount of 0.4 at n = 0.5 scales the
        // colour by 0.8. Above 1 the factor could turn negative.
        float f = 1.f - amount * n;
        Color& c = mesh.colors[i];
        c = {c.r * f, c.g * f, c.b * f, c.a};
    }
    mesh.markChanged();
}

}  // namespace mk::game
