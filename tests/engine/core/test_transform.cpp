// Transforms and rotation math: the frame conventions (Y up, +Z forward, +X right, degrees),
// Euler round trips, world/local conversions and the interpolation helpers.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"

using namespace mk;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotation, AxesFollowTheConventions) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());   // yaw right
    expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());    // pitch down
    expectNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up());        // roll
    expectNear(cross(Vec3::right(), Vec3::up()), Vec3::forward());
}

TEST(Rotation, EulerRoundTrips) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 5, 0}, {0, 270, 45}, {80, 180, 10}, {0, 0, 0}};
    for (Vec3 e : cases) {
        Quat q = Quat::euler(e);
        Quat back = Quat::euler(q.eulerAngles());
        EXPECT_LT(angleBetween(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
        Vec3 r = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(r[i], 0.f);
            EXPECT_LT(r[i], 360.f);
        }
    }
}

TEST(Rotation, LookRotationAndInterpolation) {
    Quat q = Quat::lookRotation({1, 0, 1});
    expectNear(q * Vec3::forward(), Vec3(1, 0, 1).normalized());
    expectNear(q * Vec3::up(), Vec3::up());
    Quat a = Quat::euler(0, 0, 0), b = Quat::euler(0, 90, 0);
    EXPECT_NEAR(angleBetween(a, slerp(a, b, 0.5f)), 45.f, 0.01f);
    EXPECT_NEAR(angleBetween(a, nlerp(a, b, 0.5f)), 45.f, 0.01f);
    EXPECT_NEAR(angleBetween(a, rotateTowards(a, b, 10.f)), 10.f, 0.01f);
    expectNear(Quat::fromToRotation(Vec3::forward(), Vec3::up()) * Vec3::forward(), Vec3::up());
    expectNear(Quat::fromToRotation(Vec3::forward(), Vec3::back()) * Vec3::forward(), Vec3::back());
}

TEST(Interpolation, HelpersReachTheirTargets) {
    EXPECT_FLOAT_EQ(moveTowards(0.f, 1.f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(moveTowards(0.9f, 1.f, 0.25f), 1.f);
    expectNear(moveTowards(Vec3{}, Vec3{10, 0, 0}, 3.f), {3, 0, 0});
    EXPECT_FLOAT_EQ(deltaAngle(350.f, 10.f), 20.f);
    float v = 0, x = 0;
    for (int i = 0; i < 300; ++i) x = smoothDamp(x, 10.f, v, 0.3f, 1.f / 60.f);
    EXPECT_NEAR(x, 10.f, 0.01f);
    EXPECT_EQ(roundToEven(0.5f), 0);
    EXPECT_EQ(roundToEven(1.5f), 2);
    EXPECT_EQ(roundToEven(54.5f), 54);
}

TEST(TransformTest, WorldAndLocalThroughAHierarchy) {
    Engine engine;
    GameObject* p = GameObject::create("p");
    p->transform().setPosition({0, 10, 0});
    p->transform().setRotation(Quat::euler(0, 90, 0));
    p->transform().setLocalScale({2, 2, 2});
    GameObject* c = GameObject::create("c", p);
    c->transform().setLocalPosition({0, 0, 1});
    expectNear(c->transform().position(), {2, 10, 0});
    expectNear(c->transform().forward(), Vec3::right());
    expectNear(c->transform().lossyScale(), {2, 2, 2});
    c->transform().setPosition({0, 10, 4});
    expectNear(c->transform().localPosition(), {-2, 0, 0});
    expectNear(p->transform().inverseTransformPoint({0, 10, 4}), {-2, 0, 0});
    expectNear(p->transform().transformDirection(Vec3::forward()), Vec3::right());
    expectNear(p->transform().transformVector(Vec3::forward()), Vec3::right() * 2.f);
    // Moving the parent moves the child (the cache follows).
    p->transform().setPosition({0, 0, 0});
    expectNear(c->transform().position(), {0, 0, 4});
    c->transform().lookAt({0, 0, 10});
    expectNear(c->transform().forward(), Vec3::forward());
}

// World matrices are cached and marked stale down the tree: after reparenting, reordering and
// destroying children, moving a parent still reaches exactly its descendants of the moment.
TEST(TransformTest, StaleMarksFollowTheHierarchyAsItChanges) {
    Engine engine;
    GameObject* p = GameObject::create("p");
    GameObject* kids[4];
    for (int i = 0; i < 4; ++i) {
        kids[i] = GameObject::create("k" + std::to_string(i), p);
        kids[i]->transform().setLocalPosition({static_cast<float>(i), 0, 0});
    }
    GameObject* deep = GameObject::create("deep", kids[3]);
    deep->transform().setLocalPosition({0, 1, 0});
    GameObject* other = GameObject::create("other");
    auto readAll = [&] {  // every cache clean, so a missed stale mark shows as an old value
        for (GameObject* k : kids)
            if (k) (void)k->transform().position();
        (void)deep->transform().position();
        (void)other->transform().position();
    };
    readAll();
    kids[1]->setParent(deep, false);  // k1 now below k3/deep
    kids[2]->setSiblingIndex(0);
    kids[0]->setParent(other, false);
    readAll();
    p->transform().setPosition({0, 0, 10});
    expectNear(kids[2]->transform().position(), {2, 0, 10});
    expectNear(kids[3]->transform().position(), {3, 0, 10});
    expectNear(deep->transform().position(), {3, 1, 10});
    expectNear(kids[1]->transform().position(), {4, 1, 10});  // its own x 1 below deep
    expectNear(kids[0]->transform().position(), {0, 0, 0});   // left with its new parent
    other->transform().setPosition({0, 5, 0});
    expectNear(kids[0]->transform().position(), {0, 5, 0});
    // A destroyed child leaves the links: its siblings still follow, and it is not walked.
    GameObject* gone = kids[2];
    engine.destroy(gone);
    engine.frame(0.01f);
    kids[2] = nullptr;
    readAll();
    p->transform().setPosition({0, 0, 20});
    expectNear(kids[3]->transform().position(), {3, 0, 20});
    expectNear(kids[1]->transform().position(), {4, 1, 20});
    EXPECT_EQ(p->transform().childCount(), 1);
    EXPECT_EQ(kids[1]->transform().parent(), &deep->transform());
    EXPECT_EQ(kids[0]->transform().parent(), &other->transform());
    EXPECT_EQ(other->transform().parent(), nullptr);
}

struct CountingWatcher final : TransformWatcher {
    int heard = 0;
    void transformMoved(Transform&) override { ++heard; }
};

// A skeleton posed at once (poseLocal, then refreshBelow and finishPose, as the animation
// blender poses) ends with the same world values, bit for bit, as one posed through the setters
// and read every frame, and its watchers hear the same changes.
TEST(TransformTest, APoseWrittenAtOnceMatchesTheSettersAndTellsTheWatchersAlike) {
    Engine engine;
    // root > a > b > c > w(atched); a > s(ide, watched, never posed); out (another root).
    struct Tree {
        GameObject* n[7];
        CountingWatcher side, deep;
    };
    auto build = [](Tree& t) {
        t.n[0] = GameObject::create("root");
        t.n[1] = GameObject::create("a", t.n[0]);
        t.n[2] = GameObject::create("b", t.n[1]);
        t.n[3] = GameObject::create("c", t.n[2]);
        t.n[4] = GameObject::create("w", t.n[3]);
        t.n[5] = GameObject::create("s", t.n[1]);
        t.n[6] = GameObject::create("out");
        t.n[4]->transform().setLocalPosition({0, 0.1f, 0.02f});
        t.n[5]->transform().setLocalPosition({0.3f, 0, 0});
        t.n[5]->transform().setWatcher(&t.side);
        t.n[4]->transform().setWatcher(&t.deep);
        t.n[6]->transform().setPosition({5, 0, 0});
    };
    Tree set, posed;
    build(set);
    build(posed);
    auto readAll = [](Tree& t) {
        for (GameObject* g : t.n) (void)g->transform().localToWorld();
    };
    readAll(set);
    readAll(posed);
    for (int round = 0; round < 6; ++round) {
        const float f = static_cast<float>(round);
        // Round 2 poses nothing below b's parent but moves the root; round 4 poses nothing.
        const Quat qa = Quat::euler({10 * f, 5, 0}), qb = Quat::euler({0, 20 * f, 3});
        const Vec3 pb{0, 0.4f + 0.01f * f, 0}, sc{1, 1 + 0.1f * f, 1};
        if (round == 2) {
            set.n[0]->transform().setPosition({f, 0, 1});
            posed.n[0]->transform().setPosition({f, 0, 1});
        }
        if (round == 3) {  // c moves out from below the root, then is posed
            set.n[3]->setParent(set.n[6], false);
            posed.n[3]->setParent(posed.n[6], false);
        }
        if (round != 4) {
            set.n[1]->transform().setLocalRotation(qa);
            set.n[2]->transform().setLocalPositionAndRotation(pb, qb);
            set.n[3]->transform().setLocalScale(sc);
            Transform* bones[] = {&posed.n[1]->transform(), &posed.n[2]->transform(),
                                  &posed.n[3]->transform()};
            bones[0]->poseLocal(nullptr, &qa, nullptr);
            bones[1]->poseLocal(&pb, &qb, nullptr);
            bones[2]->poseLocal(nullptr, nullptr, &sc);
            posed.n[0]->transform().refreshBelow();
            for (Transform* b : bones) b->finishPose();
        }
        for (int i = 0; i < 7; ++i) {
            const Transform& a = set.n[i]->transform();
            const Transform& b = posed.n[i]->transform();
            for (int k = 0; k < 16; ++k)
                ASSERT_EQ(a.localToWorld().m[k], b.localToWorld().m[k]) << "round " << round << " node " << i;
            ASSERT_EQ(a.rotation(), b.rotation()) << "round " << round << " node " << i;
            ASSERT_EQ(a.lossyScale(), b.lossyScale()) << "round " << round << " node " << i;
        }
        EXPECT_EQ(set.side.heard, posed.side.heard) << "round " << round;
        EXPECT_EQ(set.deep.heard, posed.deep.heard) << "round " << round;
        readAll(set);
        readAll(posed);
    }
    EXPECT_EQ(set.deep.heard, 5) << "the watched bone end hears each round it moved";
    EXPECT_EQ(set.side.heard, 5) << "the side one hears the rounds its parent moved";
}

TEST(TransformTest, ProjectionMapsForwardIntoTheDepthRange) {
    Mat4 proj = Mat4::perspective(60.f, 16.f / 9.f, 0.3f, 1000.f);
    Vec3 nearP = proj.projectPoint({0, 0, 0.3f});
    Vec3 farP = proj.projectPoint({0, 0, 1000.f});
    EXPECT_NEAR(nearP.z, -1.f, 1e-4f);
    EXPECT_NEAR(farP.z, 1.f, 1e-3f);
    Vec3 top = proj.projectPoint({0, std::tan(30.f * kDeg2Rad) * 10.f, 10.f});
    EXPECT_NEAR(top.y, 1.f, 1e-4f);
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {1, 2, 3});
    Mat4 id = m * m.inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1.f : 0.f, 1e-4f);
}

}  // namespace
