// Parking: a pooled object's bodies, joints and colliders leave Bullet's world while it waits
// (no query finds them, nothing settles against them) and come back where it is next placed.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "tests/engine/physics/physics_fixture.h"

namespace mk::test {
namespace {

using ParkingTest = PhysicsTest;

bool rayHits(PhysicsWorld& w, Vec3 from, const GameObject& what) {
    RaycastHit hit;
    return w.raycast(from, {0, -1, 0}, 20, kAllLayers, hit) && hit.collider && &hit.collider->gameObject() == &what;
}

// A ball dropped on the floor at x = 0, its height at every step of 1.5 s.
std::vector<float> fallOf(Engine& engine, GameObject* ball) {
    std::vector<float> heights;
    const float dt = engine.time().fixedDeltaTime;
    for (int i = 0; i < 90; ++i) {
        engine.frame(dt);
        heights.push_back(ball->transform().position().y);
    }
    return heights;
}

TEST_F(ParkingTest, ParkedPartsAreOutOfQueriesAndOfTheStepAndComeBackWherePlaced) {
    createFloor();
    // A crate (a body) and a post (a static collider), parked right in a falling ball's path.
    Rigidbody* crate = createDynamicBox("Crate", {0, 1, 0});
    GameObject* post = createBox("Post", {0, 2.5f, 0}, {0.5f, 1, 0.5f});
    simulate(0.1f);
    const size_t bodies = world.bodyCount(), colliders = world.colliderCount();
    world.park(crate->gameObject());
    world.park(*post);
    world.park(*post);  // a second park changes nothing
    EXPECT_TRUE(crate->parked());
    EXPECT_TRUE(post->getComponent<BoxCollider>()->parked());
    EXPECT_EQ(world.bodyCount(), bodies - 1);
    EXPECT_EQ(world.colliderCount(), colliders - 2);
    EXPECT_FALSE(rayHits(world, {0, 10, 0}, *post));
    EXPECT_FALSE(rayHits(world, {0, 1.8f, 0}, crate->gameObject()));
    std::vector<Collider*> near;
    world.overlapSphere({0, 1.5f, 0}, 1.2f, kAllLayers, near);
    EXPECT_TRUE(std::none_of(near.begin(), near.end(), [&](Collider* c) {
        return &c->gameObject() == post || &c->gameObject() == &crate->gameObject();
    }));

    // A ball falls through where they wait exactly as it falls in a world that never had them.
    GameObject* ball = &createDynamicSphere("Ball", {0, 6, 0}, 0.25f)->gameObject();
    const std::vector<float> here = fallOf(engine, ball);
    Engine plain;
    {
        GameObject* floor = plain.createObject("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>(Vec3{}, Vec3{200, 1, 200});
        GameObject* other = plain.createObject("Ball");
        other->transform().setPosition({0, 6, 0});
        other->addComponent<SphereCollider>(Vec3{}, 0.25f);
        other->addComponent<Rigidbody>();
        EXPECT_EQ(fallOf(plain, other), here);
    }
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);

    // Moved while parked, nothing of them moves in the world; back, they are where placed.
    crate->transform().setPosition({5, 3, 0});
    post->transform().setPosition({-5, 0.5f, 0});
    simulate(0.2f);
    EXPECT_EQ(crate->transform().position(), (Vec3{5, 3, 0}));
    world.unpark(crate->gameObject());
    world.unpark(*post);
    EXPECT_FALSE(crate->parked());
    EXPECT_EQ(world.bodyCount(), bodies + 1);  // with the ball
    EXPECT_TRUE(rayHits(world, {-5, 10, 0}, *post));
    EXPECT_TRUE(rayHits(world, {5, 10, 0}, crate->gameObject()));
    crate->wakeUp();
    simulate(1.5f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);  // fell onto the floor

    // Parked parts may be switched off or destroyed while they wait.
    world.park(crate->gameObject());
    world.park(*post);
    post->setActive(false);
    engine.destroy(&crate->gameObject());
    simulate(0.1f);
    EXPECT_EQ(world.bodyCount(), 1u);
    post->setActive(true);  // a switched-off collider comes back as a new one
    EXPECT_TRUE(rayHits(world, {-5, 10, 0}, *post));
}

TEST_F(ParkingTest, AParkedRagdollKeepsItsJointsAndBringsThemBack) {
    Rigidbody* upper = createDynamicBox("Upper", {0, 9, 0}, {0.2f, 2, 0.2f});
    Rigidbody* lower = createDynamicBox("Lower", {0, 7, 0}, {0.2f, 2, 0.2f});
    upper->setUseGravity(false);
    auto* elbow = lower->gameObject().addComponent<HingeJoint>();
    elbow->connectedBody = upper;
    elbow->anchor = {0, 1, 0};
    simulate(0.1f);
    ASSERT_TRUE(elbow->built());
    const btTypedConstraint* built = elbow->constraint();
    world.park(upper->gameObject());
    world.park(lower->gameObject());
    EXPECT_EQ(world.bullet().getNumConstraints(), 0);
    simulate(0.2f);
    EXPECT_EQ(elbow->constraint(), built);  // kept, out of the world
    // Placed 10 m away, one part back: its joint waits for the other.
    upper->transform().setPosition({10, 9, 0});
    lower->transform().setPosition({10, 7, 0});
    world.unpark(upper->gameObject());
    EXPECT_EQ(world.bullet().getNumConstraints(), 0);
    simulate(0.1f);
    world.unpark(lower->gameObject());
    EXPECT_EQ(world.bullet().getNumConstraints(), 1);
    lower->addForce({3, 0, 2}, ForceMode::VelocityChange);
    simulate(1.f);
    EXPECT_EQ(elbow->constraint(), built);
    const Vec3 onUpper = upper->transform().transformPoint({0, -1, 0});
    const Vec3 onLower = lower->transform().transformPoint({0, 1, 0});
    EXPECT_LT(distance(onUpper, onLower), 0.05f);
    EXPECT_GT(lower->position().x, 10.1f);
}

}  // namespace
}  // namespace mk::test
