// The closed-form capsule-triangle sweep against Bullet's own stepping convex cast, on random
// capsules, triangles and motions: flat and sloped ground, walls, steep and overhanging faces,
// capsules lying down and spheres.

#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include <random>
#include <string>

#include <set>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/capsule_sweep.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"

namespace mk::test {
namespace {

btVector3 bv(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 mv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

struct Reference {
    bool hit = false;
    float t = 0;
    Vec3 normal{};
};

// What Bullet's triangle convex cast finds (as a sweep against a mesh does, triangle margin 0).
Reference bulletSweep(float radius, float half, const btQuaternion& rot, Vec3 from, Vec3 motion,
                      const Vec3 tri[3]) {
    btCapsuleShape capsule(radius, 2 * half);
    btTriangleShape triangle(bv(tri[0]), bv(tri[1]), bv(tri[2]));
    triangle.setMargin(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btContinuousConvexCollision cast(&capsule, &triangle, &simplex, &epa);
    btConvexCast::CastResult r;
    r.m_allowedPenetration = 0;
    r.m_fraction = 1;
    const btTransform a(rot, bv(from)), b(rot, bv(from + motion)), id = btTransform::getIdentity();
    Reference out;
    if (!cast.calcTimeOfImpact(a, b, id, id, r) || r.m_normal.length2() <= 1e-4f) return out;
    out = {true, r.m_fraction, mv(r.m_normal.normalized())};
    return out;
}

capsule::Capsule at(float radius, float half, const btQuaternion& rot, Vec3 centre) {
    const Vec3 axis = mv(btMatrix3x3(rot).getColumn(1)) * half;
    return {centre + axis, centre - axis, radius};
}

float gapAt(const capsule::Capsule& c, Vec3 shift, const Vec3 tri[3]) {
    Vec3 s, t;
    return capsule::segmentTriangleDistance(c.a + shift, c.b + shift, tri, s, t) - c.radius;
}

TEST(CapsuleSweep, FindsTheTouchBulletsConvexCastFinds) {
    std::mt19937 rng(21);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int hits = 0, grazes = 0, cases = 0;
    for (int i = 0; i < 8000; ++i) {
        // Kinds of triangle: gentle ground, steep ground, vertical wall, any orientation.
        Vec3 tri[3];
        const int kind = i % 4;
        for (Vec3& v : tri) {
            v = {uni(-1.5f, 1.5f), 0, uni(-1.5f, 1.5f)};
            if (kind == 0) v.y = uni(-0.2f, 0.2f);
            if (kind == 1) v.y = v.x * uni(0.8f, 1.5f);
            if (kind == 2) v = {uni(-1.5f, 1.5f), uni(-1.5f, 1.5f), 0.3f};
            if (kind == 3) v.y = uni(-1.5f, 1.5f);
        }
        if (cross(tri[1] - tri[0], tri[2] - tri[0]).length() < 0.05f) continue;
        // Mostly standing soldiers' capsules; some spheres and some lying or leaning ones.
        const float radius = uni(0.2f, 0.5f), half = i % 7 == 0 ? 0.f : uni(0.f, 0.8f);
        const btQuaternion rot = i % 5 == 0 ? btQuaternion(btVector3(uni(-1, 1), uni(-1, 1), uni(-1, 1)).normalized(), uni(0, 3))
                                            : btQuaternion::getIdentity();
        const Vec3 from{uni(-2, 2), uni(-2.5f, 2.5f), uni(-2, 2)};
        // Straight down or up as a settling or lifting soldier, else toward the triangle or anywhere.
        const Vec3 aim = (tri[0] + tri[1] + tri[2]) * (1.f / 3) - from;
        const Vec3 motion = i % 3 == 0   ? Vec3{0, uni(-2.5f, 2.5f), 0}
                            : i % 3 == 1 ? aim * uni(0.5f, 1.5f) + Vec3{uni(-1, 1), uni(-1, 1), uni(-1, 1)}
                                         : Vec3{uni(-3, 3), uni(-3, 3), uni(-3, 3)};
        const capsule::Capsule cap = at(radius, half, rot, from);
        if (gapAt(cap, {}, tri) < 2e-3f) continue;  // starts touching: checked on its own below
        ++cases;
        const Reference ref = bulletSweep(radius, half, rot, from, motion, tri);
        capsule::Contact c;
        const bool hit = capsule::sweep(cap, motion, tri, 1.f, c);
        SCOPED_TRACE(testing::Message() << "case " << i);
        if (hit && ref.hit) {
            ++hits;
            // Bullet stops once the gap is under a millimetre, so a little before the true
            // touch; now and then it steps a few millimetres past it.
            const float len = motion.length();
            EXPECT_LE(ref.t * len, c.t * len + 5e-3f);
            EXPECT_NEAR(gapAt(cap, motion * ref.t, tri), 0.f, 5e-3f);
            EXPECT_NEAR(gapAt(cap, motion * c.t, tri), 0.f, 1e-4f);
            EXPECT_GT(dot(c.normal, ref.normal), 0.95f);
        } else if (ref.hit) {
            // Bullet's millimetre: the capsule passes within it of the triangle.
            ++grazes;
            capsule::Capsule wider = cap;
            wider.radius += 2e-3f;
            EXPECT_TRUE(capsule::sweep(wider, motion, tri, 1.f, c)) << "missed a touch Bullet found";
        } else if (hit) {
            // Bullet's cast may give up on a touch at the very end of the motion.
            EXPECT_GT(c.t, 0.99f) << "found a touch Bullet did not";
        }
    }
    EXPECT_GT(cases, 6000);
    EXPECT_GT(hits, 1000);
    EXPECT_LT(grazes, cases / 50);
}

TEST(CapsuleSweep, AnOverlappingCapsuleIsHeldOnlyWhenItPressesIn) {
    const Vec3 ground[3] = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 0}};
    const capsule::Capsule sunk{{0, 1.2f, 0}, {0, 0.3f, 0}, 0.4f};  // 0.1 m into the ground
    capsule::Contact c;
    ASSERT_TRUE(capsule::sweep(sunk, {0.5f, -0.2f, 0}, ground, 1.f, c));
    EXPECT_EQ(c.t, 0.f);
    EXPECT_NEAR(c.normal.y, 1.f, 1e-5f);
    EXPECT_FALSE(capsule::sweep(sunk, {0, 0.5f, 0}, ground, 1.f, c));  // climbing out
    // Resting a skin above it, sliding along is free and pressing down is met at once.
    const capsule::Capsule resting{{0, 1.32f, 0}, {0, 0.42f, 0}, 0.4f};
    EXPECT_FALSE(capsule::sweep(resting, {2, 0, 1}, ground, 1.f, c));
    ASSERT_TRUE(capsule::sweep(resting, {0, -0.5f, 0}, ground, 1.f, c));
    EXPECT_NEAR(c.t * 0.5f, 0.02f, 1e-5f);
}

// Triangles as exact coordinates, to compare what two walks hand out.
struct Collect : btTriangleCallback {
    std::set<std::vector<float>> seen;
    void processTriangle(btVector3* v, int, int) override {
        seen.insert({v[0].x(), v[0].y(), v[0].z(), v[1].x(), v[1].y(), v[1].z(), v[2].x(), v[2].y(), v[2].z()});
    }
};

// A grid mesh hands a walker, by cell, every triangle its tree holds in the box, exactly as the
// tree holds it, for any box: across cells, off the edges, at a scale.
TEST(CapsuleSweep, AGridMeshHandsOutTheTrianglesItsTreeHolds) {
    std::mt19937 rng(7);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (Vec3 scale : {Vec3{1, 1, 1}, Vec3{2, 0.5f, 1.5f}}) {
        Engine engine;
        PhysicsWorld::of(engine);
        GameObject* g = engine.createObject("Ground");
        g->transform().setLocalScale(scale);
        const int cols = 9, rows = 7;
        std::vector<float> heights;
        for (int i = 0; i < cols * rows; ++i) heights.push_back(uni(-2, 2));
        auto* mesh = g->addComponent<MeshCollider>();
        mesh->setGrid(cols, rows, heights, 1.5f, {-4, 1, -3});
        ASSERT_EQ(mesh->triangleCount(), static_cast<size_t>((cols - 1) * (rows - 1) * 2));
        ASSERT_NE(mesh->shape(), nullptr);
        auto* tree = static_cast<btBvhTriangleMeshShape*>(mesh->shape());
        for (int i = 0; i < 300; ++i) {
            const Vec3 c{uni(-10, 16), uni(-3, 4), uni(-8, 10)}, h{uni(0, 2), uni(0, 2), uni(0, 2)};
            Collect byTree, byCell;
            tree->processAllTriangles(&byTree, bv(c - h), bv(c + h));
            ASSERT_TRUE(mesh->gridTriangles(c - h, c + h, byCell));
            for (const auto& t : byTree.seen) EXPECT_TRUE(byCell.seen.count(t)) << "box " << i << " lost a triangle";
            EXPECT_LE(byCell.seen.size(), byTree.seen.size() + 8);  // a few more at most
        }
    }
    MeshCollider plain({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    Collect none;
    EXPECT_FALSE(plain.gridTriangles({-1, -1, -1}, {1, 1, 1}, none));
}

}  // namespace
}  // namespace mk::test
