/*
 * Checks generated geometry on the CPU alone, with no window or renderer. Facing is judged by
 * winding: signedVolume sums over whole closed shapes, while the open plane and terrain take the
 * cross product of their first triangle's edges. The remaining checks compare counts, positions,
 * normals, colours and bounds with values worked out by hand, and the last test feeds a hand-made
 * broken mesh to markChanged.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_kit.h"

namespace mk {
namespace {

// Signed volume: positive only when every triangle's front faces outward.
float signedVolume(const Mesh& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        // Each triangle forms a tetrahedron with the origin, and the signed parts outside a closed
        // shape cancel, so the shape may lie anywhere, as the merged boxes at x = 10 and -10 do.
        v += dot(a, cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

TEST(MeshKit, ClosedPrimitivesHaveTheirVolumeAndFaceOutward) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float volume;
        float tolerance;  // tessellation makes round shapes a little smaller
    };
    const float r = 0.5f;
    // The capsule's length of 2 includes its caps: with r = 0.5 the straight part is 2 - 2 * 0.5 =
    // 1 long, and the two caps add one whole sphere.
    const Case cases[] = {
        {"box", MeshKit::box({1, 2, 3}), 6.f, 1e-4f},
        {"sphere", MeshKit::sphere(r, 32, 24), 4.f / 3.f * kPi * r * r * r, 0.02f},
        {"cylinder", MeshKit::cylinder(r, 2.f, 32), kPi * r * r * 2.f, 0.02f},
        {"cone", MeshKit::cone(r, 1.f, 32), kPi * r * r / 3.f, 0.01f},
        {"capsule", MeshKit::capsule(r, 2.f, 32, 12), kPi * r * r * 1.f + 4.f / 3.f * kPi * r * r * r, 0.03f},
    };
    for (const Case& c : cases) {
        const Mesh& m = *c.mesh;
        EXPECT_NEAR(signedVolume(m), c.volume, c.tolerance) << c.name;
        // Fatal, because the loop below reads normals with position indices.
        ASSERT_EQ(m.normals.size(), m.positions.size()) << c.name;
        ASSERT_EQ(m.colors.size(), m.positions.size()) << c.name;
        // Each vertex normal agrees with the front of the triangles that use it.
        int disagree = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            uint32_t a = m.indices[i], b = m.indices[i + 1], cc = m.indices[i + 2];
            Vec3 face = cross(m.positions[b] - m.positions[a], m.positions[cc] - m.positions[a]);
            if (face.length() < 1e-7f) continue;  // collapsed pole triangles
            if (dot(face, m.normals[a]) < 0) ++disagree;
        }
        EXPECT_EQ(disagree, 0) << c.name;
    }
}

TEST(MeshKit, PlaneFacesUpAndBoundsAreTheShape) {
    auto p = MeshKit::plane(4, 2, 4, 2);
    // 4 by 2 cells share their corners: 5 * 3 = 15 vertices, and 4 * 2 * 2 = 16 triangles.
    EXPECT_EQ(p->vertexCount(), 15u);
    EXPECT_EQ(p->triangleCount(), 16u);
    Vec3 face = cross(p->positions[p->indices[1]] - p->positions[p->indices[0]],
                      p->positions[p->indices[2]] - p->positions[p->indices[0]]);
    EXPECT_GT(face.y, 0);
    EXPECT_EQ(p->bounds().min, (Vec3{-2, 0, -1}));
    EXPECT_EQ(p->bounds().max, (Vec3{2, 0, 1}));
}

TEST(MeshKit, TerrainFollowsTheHeightFieldWithSlopeNormalsAndColours) {
    HeightField f;
    f.columns = 5;
    f.rows = 4;
    f.cellSize = 2.f;
    // Heights are stored row by row, so column x of row z is at z * columns + x; here the height
    // equals x, since 0.5 * 2 = 1.
    for (int z = 0; z < f.rows; ++z)
        for (int x = 0; x < f.columns; ++x) f.heights.push_back(0.5f * static_cast<float>(x) * f.cellSize);  // rises along +X
    auto t = MeshKit::terrain(f, [](float h, Vec3) { return Color{h, 0, 0, 1}; });
    ASSERT_EQ(t->vertexCount(), 20u);
    EXPECT_EQ(t->triangleCount(), 2u * 4u * 3u);
    Vec3 p = t->positions[2 * 5 + 3];  // row 2, column 3
    EXPECT_EQ(p, (Vec3{6, 3, 4}));
    // A slope of 0.5 along +X tilts the normal to (-0.5, 1, 0), whose length is sqrt(1.25).
    Vec3 n = t->normals[2 * 5 + 2];
    EXPECT_NEAR(n.x, -0.5f / std::sqrt(1.25f), 1e-4f);
    EXPECT_NEAR(n.y, 1.f / std::sqrt(1.25f), 1e-4f);
    EXPECT_NEAR(n.z, 0, 1e-5f);
    EXPECT_FLOAT_EQ(t->colors[2 * 5 + 3].r, 3.f);
    // The surface faces up.
    Vec3 face = cross(t->positions[t->indices[1]] - t->positions[t->indices[0]],
                      t->positions[t->indices[2]] - t->positions[t->indices[0]]);
    EXPECT_GT(face.y, 0);
}

TEST(MeshKit, MergePlacesPartsAndTintsThemAndKeepsMirroredPartsOutward) {
    auto box = MeshKit::box();
    std::vector<MeshPart> parts = {
        {box, Mat4::translation({10, 0, 0}), Color{1, 0, 0, 1}},
        {box, Mat4::trs({-10, 0, 0}, {}, {-2, 1, 1}), Color{0, 0, 1, 1}},  // mirrored and scaled
    };
    auto m = MeshKit::merge(parts);
    ASSERT_EQ(m->vertexCount(), 2 * box->vertexCount());
    ASSERT_EQ(m->triangleCount(), 2 * box->triangleCount());
    // The mirrored unit box is 2 wide around x = -10, so it reaches -11; the other ends at 10 +
    // 0.5.
    EXPECT_NEAR(m->bounds().min.x, -11.f, 1e-5f);
    EXPECT_NEAR(m->bounds().max.x, 10.5f, 1e-5f);
    EXPECT_EQ(m->colors.front(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(m->colors.back(), (Color{0, 0, 1, 1}));
    // Mirroring reverses winding, so merge has to flip those triangles back; otherwise the sum
    // would be 1 - 2 = -1.
    EXPECT_NEAR(signedVolume(*m), 1.f + 2.f, 1e-4f);
}

TEST(Mesh, MarkChangedDropsBadIndicesAndFillsMissingArrays) {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // With three vertices, (0, 2, 1) stays, (0, 1, 7) goes because 7 is out of range, and the last
    // 2 completes no triangle.
    m.indices = {0, 2, 1, 0, 1, 7, 2};  // a triangle out of range and a stray index
    uint32_t v = m.version();
    m.markChanged();
    EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 2, 1}));
    EXPECT_EQ(m.normals.size(), 3u);
    EXPECT_EQ(m.uvs.size(), 3u);
    EXPECT_EQ(m.colors.size(), 3u);
    EXPECT_NE(m.version(), v);
    EXPECT_EQ(m.bounds().max, (Vec3{1, 1, 0}));
}

}  // namespace
}  // namespace mk
