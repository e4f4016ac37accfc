#include "physics_fixture.h"

namespace mk::test {
namespace {

using EventTest = PhysicsTest;

TEST_F(EventTest, TriggerEnterAndExitOnceEachOnBothSides) {
    GameObject* zone = createBox("Zone", {0, 5, 0}, {4, 1, 4});
    zone->getComponent<BoxCollider>()->setIsTrigger(true);
    auto* zoneRec = zone->addComponent<EventRecorder>();
    Rigidbody* ball = createDynamicSphere("Ball", {0, 8, 0}, 0.25f);
    auto* ballRec = ball->gameObject().addComponent<EventRecorder>();
    // A static collider inside the trigger never reports: it needs a body to take part.
    createBox("Crate", {1, 5, 1}, {0.5f, 0.5f, 0.5f});
    simulate(2.f);
    EXPECT_EQ(zoneRec->events, (std::vector<std::string>{"TE:Ball", "TX:Ball"}));
    EXPECT_EQ(ballRec->events, (std::vector<std::string>{"TE:Zone", "TX:Zone"}));
    EXPECT_GT(zoneRec->stays, 0);
    EXPECT_LT(ball->position().y, 4.f);  // a trigger does not stop anything
}

TEST_F(EventTest, LeavingTheWorldEndsContactsWithoutExit) {
    GameObject* zone = createBox("Zone", {0, 0, 0}, {4, 4, 4});
    zone->getComponent<BoxCollider>()->setIsTrigger(true);
    auto* zoneRec = zone->addComponent<EventRecorder>();
    Rigidbody* body = createDynamicBox("Crate", {0, 0, 0});
    body->setUseGravity(false);
    simulate(0.1f);
    ASSERT_EQ(zoneRec->events, (std::vector<std::string>{"TE:Crate"}));
    body->gameObject().setActive(false);
    simulate(0.1f);
    body->gameObject().setActive(true);
    simulate(0.1f);
    EXPECT_EQ(zoneRec->events, (std::vector<std::string>{"TE:Crate", "TE:Crate"}));
}

TEST_F(EventTest, CollisionEnterCarriesTheOtherSideAndContacts) {
    GameObject* floor = createFloor();
    auto* floorRec = floor->addComponent<EventRecorder>();
    Rigidbody* box = createDynamicBox("Crate", {0, 3, 0});
    auto* boxRec = box->gameObject().addComponent<EventRecorder>();
    simulate(1.5f);
    ASSERT_FALSE(boxRec->collisions.empty());
    ASSERT_EQ(boxRec->events.front(), "CE:Floor");
    ASSERT_EQ(floorRec->events.front(), "CE:Crate");
    EXPECT_EQ(std::count(boxRec->events.begin(), boxRec->events.end(), "CE:Floor"), 1);
    const Collision& onBox = boxRec->collisions.front();
    EXPECT_EQ(onBox.rigidbody, nullptr);  // the floor is static
    EXPECT_EQ(onBox.transform, &floor->transform());
    ASSERT_FALSE(onBox.contacts.empty());
    for (const ContactPoint& p : onBox.contacts) {
        EXPECT_GT(p.normal.y, 0.99f);  // from the floor toward the box
        EXPECT_NEAR(p.point.y, 0.f, 0.15f);  // it may sink in a little on arrival
    }
    // The box came down at about sqrt(2 g h) = 7 m/s; the floor sees it coming downward.
    EXPECT_GT(onBox.relativeVelocity.y, 5.f);
    const Collision& onFloor = floorRec->collisions.front();
    EXPECT_EQ(onFloor.rigidbody, box);
    EXPECT_LT(onFloor.contacts.front().normal.y, -0.99f);
    EXPECT_LT(onFloor.relativeVelocity.y, -5.f);
    EXPECT_NEAR(box->position().y, 0.5f, 0.05f);  // resting on top
    EXPECT_GT(boxRec->stays, 0);

    // Lifting it away ends the contact: one exit on each side.
    box->transform().setPosition({0, 5, 0});
    box->setVelocity({});
    simulate(0.1f);
    EXPECT_EQ(std::count(boxRec->events.begin(), boxRec->events.end(), "CX:Floor"), 1);
    EXPECT_EQ(std::count(floorRec->events.begin(), floorRec->events.end(), "CX:Crate"), 1);
}

TEST_F(EventTest, IgnoredPairsAndLayersPassThrough) {
    GameObject* floor = createFloor();
    Rigidbody* ghost = createDynamicBox("Ghost", {0, 2, 0});
    Rigidbody* crate = createDynamicBox("Crate", {3, 2, 0});
    Rigidbody* other = createDynamicBox("OtherLayer", {6, 2, 0});
    other->gameObject().setLayer(8);
    Physics::ignoreCollision(*ghost->gameObject().getComponent<Collider>(),
                             *floor->getComponent<Collider>());
    Physics::ignoreLayerCollision(0, 8);
    // The ghost is named twice in the ignore list; the crate's entry goes with the crate.
    Physics::ignoreCollision(*ghost->gameObject().getComponent<Collider>(),
                             *crate->gameObject().getComponent<Collider>());
    simulate(1.f);
    EXPECT_LT(ghost->position().y, -1.f);
    EXPECT_LT(other->position().y, -1.f);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
    engine.destroy(&crate->gameObject());
    ghost->transform().setPosition({0, 2, 0});
    ghost->setVelocity({});
    simulate(1.f);
    EXPECT_LT(ghost->position().y, -1.f) << "still ignores the floor";
    // Meeting again: the ghost, put back above the floor, lands.
    Physics::ignoreCollision(*ghost->gameObject().getComponent<Collider>(),
                             *floor->getComponent<Collider>(), false);
    ghost->transform().setPosition({0, 2, 0});
    ghost->setVelocity({});
    simulate(1.f);
    EXPECT_NEAR(ghost->position().y, 0.5f, 0.05f);
}

// The bullet's way of finding what it passed: a ray over the stretch flown in the last step.
class StretchProbe : public Component {
public:
    Vec3 latest{};
    std::string hitName;
    void start() override { latest = transform().position(); }
    void fixedUpdate() override {
        Vec3 now = transform().position();
        Vec3 d = now - latest;
        RaycastHit hit;
        if (hitName.empty() && d.length() > 0 &&
            Physics::raycast(latest, d, d.length(), ~layerBit(2), hit))
            hitName = hit.collider->gameObject().name();
        latest = now;
    }
};

TEST_F(EventTest, FastBodyIsCaughtByTheRayOverItsLastStretch) {
    createBox("ThinWall", {0, 0, 50}, {4, 4, 0.05f});
    Rigidbody* shot = createDynamicSphere("Shot", {0, 0, 0}, 0.05f);
    shot->gameObject().setLayer(2);  // the shot's own layer is masked out of its rays
    shot->setUseGravity(false);
    shot->setVelocity({0, 0, 790});
    auto* probe = shot->gameObject().addComponent<StretchProbe>();
    simulate(0.2f);
    EXPECT_EQ(probe->hitName, "ThinWall");
}

}  // namespace
}  // namespace mk::test
