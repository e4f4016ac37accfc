/*
 * Checks how rigid bodies respond to gravity, pushes, explosions, frozen axes, kinematic movers,
 * sleep and joints. The tests place bodies, apply a push or move a transform, step the world, and
 * compare the result with values worked out by hand. A continuous force needs a step before it
 * shows in the velocity, while the impulse at the blast centre and the wake-up are read straight
 * after the call.
 */
#include "physics_fixture.h"

namespace mk::test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, DynamicBodiesDriveTheirTransformsAndFallWithGravity) {
    Rigidbody* falling = createDynamicSphere("Falling", {0, 10, 0});
    Rigidbody* floating = createDynamicSphere("Floating", {5, 10, 0});
    floating->setUseGravity(false);
    simulate(1.f);
    // About half of g·t² in a second (the integrator lands a little short of the exact 4.9).
    EXPECT_NEAR(falling->transform().position().y, 10.f - 4.9f, 0.25f);
    // One second at 9.81 m/s² from rest.
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 10.f);

    world.setGravity({0, -20, 0});
    falling->transform().setPosition({0, 10, 0});  // a teleport from code
    // The body still carries about -9.81 m/s from the first second. Without this reset it would
    // drop some 4.9 m further in the next half second.
    falling->setVelocity({});
    simulate(0.5f);
    // Half of 20 · 0.5² is 2.5 m.
    EXPECT_NEAR(falling->transform().position().y, 10.f - 2.5f, 0.3f);
    EXPECT_EQ(Physics::gravity(), (Vec3{0, -20, 0}));
}

// Mass matters to Force and Impulse only, and the step length to Force and Acceleration only. A
// push of 10 on 2 kg thus gives 0.1, 0.2, 5 and 10 m/s in the order of the table.
TEST_F(BodyTest, ForceModesScaleWithMassAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed;  // after one step of 0.02 s with a push of 10
    } cases[] = {
        {ForceMode::Force, 2.f, 10.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 2.f, 10.f * 0.02f},
        {ForceMode::Impulse, 2.f, 10.f / 2.f},
        {ForceMode::VelocityChange, 2.f, 10.f},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = createDynamicSphere("Body", {0, 0, 0});
        rb->setUseGravity(false);
        rb->setMass(c.mass);
        rb->addForce({10, 0, 0}, c.mode);
        simulate(0.02f);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
        // The next case puts its body at the same point, so this one must be out of the way or the
        // two would collide.
        rb->gameObject().setActive(false);
    }
}

TEST_F(BodyTest, ExplosionPushesAwayAndHarderNearTheBlast) {
    Vec3 blast{0, 0, 0};
    Rigidbody* near = createDynamicSphere("Near", {2, 0, 0});
    Rigidbody* far = createDynamicSphere("Far", {0, 0, -6});
    Rigidbody* outside = createDynamicSphere("Outside", {11, 0, 0});
    for (Rigidbody* rb : {near, far, outside}) {
        rb->setUseGravity(false);
        rb->addExplosionForce(1000, blast, 10, 0, ForceMode::Force);
    }
    // ForceMode::Force acts over the step, so exactly one step of 0.02 s turns 800 into 16 m/s and
    // 400 into 8 m/s.
    simulate(0.02f);
    Vec3 vn = near->velocity(), vf = far->velocity();
    EXPECT_GT(dot(vn.normalized(), Vec3{1, 0, 0}), 0.999f);
    EXPECT_GT(dot(vf.normalized(), Vec3{0, 0, -1}), 0.999f);
    // Linear fall-off: 0.8 of full strength at 2 m, 0.4 at 6 m.
    EXPECT_NEAR(vn.length(), 1000 * 0.8f * 0.02f, 0.01f);
    EXPECT_NEAR(vf.length(), 1000 * 0.4f * 0.02f, 0.01f);
    // At 11 m the body lies beyond the radius of 10, and with gravity off its velocity must stay
    // exactly zero.
    EXPECT_EQ(outside->velocity(), Vec3{});

    // The upward modifier lowers the blast point: the push gains an upward part.
    Rigidbody* lifted = createDynamicSphere("Lifted", {20, 0, 0});
    lifted->setUseGravity(false);
    lifted->addExplosionForce(1000, {18, 0, 0}, 10, 3, ForceMode::Impulse);
    simulate(0.02f);
    EXPECT_GT(lifted->velocity().y, 0.f);
    EXPECT_GT(lifted->velocity().x, 0.f);
    // At the blast point itself: straight up, no NaN.
    Rigidbody* centre = createDynamicSphere("Centre", {40, 0, 0});
    centre->setUseGravity(false);
    centre->addExplosionForce(100, {40, 0, 0}, 5, 0, ForceMode::Impulse);
    // Read without a step, because an impulse changes the velocity at once.
    EXPECT_GT(centre->velocity().y, 0.f);
}

TEST_F(BodyTest, ConstraintsFreezeAxes) {
    Rigidbody* rb = createDynamicBox("Slider", {0, 0, 0});
    rb->setUseGravity(false);
    rb->setConstraints(FreezePositionX | FreezeRotation);
    rb->addForce({5, 0, 5}, ForceMode::VelocityChange);
    rb->addTorque({0, 10, 0}, ForceMode::VelocityChange);
    simulate(0.5f);
    EXPECT_NEAR(rb->position().x, 0.f, 1e-5f);
    // 5 m/s for half a second is at most 2.5 m, so 2 leaves some slack while proving that the free
    // axis still moves.
    EXPECT_GT(rb->position().z, 2.f);
    EXPECT_LT(angleBetween(rb->transform().rotation(), Quat{}), 0.01f);
}

TEST_F(BodyTest, KinematicBodyPushesDynamicOnes) {
    createFloor();
    GameObject* pusher = createBox("Pusher", {-2, 1, 0}, {1, 2, 2});
    pusher->addComponent<Rigidbody>()->setIsKinematic(true);
    Rigidbody* crate = createDynamicBox("Crate", {0, 0.5f, 0});
    for (int i = 0; i < 50; ++i) {
        // Each 0.04 m move is followed by one 0.02 s step, so the pusher advances at 2 m/s instead
        // of jumping into the crate.
        pusher->transform().setPosition({-2.f + i * 0.04f, 1, 0});
        simulate(0.02f);
    }
    EXPECT_FLOAT_EQ(pusher->transform().position().x, -2.f + 49 * 0.04f);  // not pushed back
    EXPECT_GT(crate->position().x, 0.5f);
}

TEST_F(BodyTest, SleepingBodiesWakeOnForce) {
    createFloor();
    Rigidbody* rb = createDynamicBox("Crate", {0, 0.5f, 0});
    // Time for the crate to settle and be put to sleep; the checks below rely on it.
    simulate(3.f);
    EXPECT_TRUE(rb->isSleeping());
    rb->addForce({0, 5, 0}, ForceMode::VelocityChange);
    // Checked before any step: the push itself must wake the body, or the next simulation would
    // leave it lying there.
    EXPECT_FALSE(rb->isSleeping());
    simulate(0.1f);
    // 5 m/s for 0.1 s, less about 0.05 m for gravity, lifts the centre from 0.5 to roughly 0.95.
    EXPECT_GT(rb->position().y, 0.6f);
}

TEST_F(BodyTest, JointsKeepRagdollPartsTogether) {
    // An upper arm hanging from the world at a shoulder, a forearm on an elbow hinge.
    Rigidbody* upper = createDynamicBox("Upper", {0, 9, 0}, {0.2f, 2, 0.2f});
    // Both boxes are 2 m tall: the upper spans 8 to 10 and the lower 6 to 8, so they meet at the
    // elbow at height 8.
    Rigidbody* lower = createDynamicBox("Lower", {0, 7, 0}, {0.2f, 2, 0.2f});
    // No connected body is set, which ties this joint to the world.
    auto* shoulder = upper->gameObject().addComponent<CharacterJoint>();
    shoulder->anchor = {0, 1, 0};
    shoulder->axis = {0, -1, 0};
    auto* elbow = lower->gameObject().addComponent<HingeJoint>();
    elbow->connectedBody = upper;
    elbow->anchor = {0, 1, 0};
    elbow->useLimits = true;
    elbow->minAngle = 0;
    elbow->maxAngle = 120;
    lower->addForce({3, 0, 2}, ForceMode::VelocityChange);
    simulate(2.f);
    EXPECT_TRUE(shoulder->built());
    EXPECT_TRUE(elbow->built());
    Vec3 shoulderNow = upper->transform().transformPoint({0, 1, 0});
    // The elbow as seen from each part: the bottom of the upper arm and the top of the forearm. A
    // holding joint keeps the two points together.
    Vec3 elbowOnUpper = upper->transform().transformPoint({0, -1, 0});
    Vec3 elbowOnLower = lower->transform().transformPoint({0, 1, 0});
    EXPECT_LT(distance(shoulderNow, {0, 10, 0}), 0.05f);
    EXPECT_LT(distance(elbowOnUpper, elbowOnLower), 0.05f);
    // Taking one part away takes its joints down without harm.
    upper->gameObject().setActive(false);
    simulate(0.1f);
    // The elbow sits on the forearm's object, which is still active, yet it must come down because
    // the body it connects to is gone.
    EXPECT_FALSE(elbow->built());
    EXPECT_TRUE(std::isfinite(lower->position().y));
}

}  // namespace
}  // namespace mk::test
