#include "physics_fixture.h"

#include <cctype>

namespace mk::test {
namespace {

class ControllerTest : public PhysicsTest {
protected:
    CharacterController* createWalker(Vec3 feet) {
        GameObject* g = object("Walker", feet);
        auto* cc = g->addComponent<CharacterController>();
        cc->setRadius(0.4f);
        cc->setHeight(1.8f);
        cc->setCenter({0, 0.9f, 0});
        return cc;
    }
    /// Moves each frame by velocity × dt plus a steady fall, as the soldiers do.
    void walk(CharacterController* cc, Vec3 velocity, float seconds) {
        float dt = 1.f / 60.f;
        for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
            cc->move((velocity + Vec3{0, -9.f, 0}) * dt);
            engine.frame(dt);
        }
    }
};

TEST_F(ControllerTest, FallsAndStandsOnTheGround) {
    createFloor();
    CharacterController* cc = createWalker({0, 3, 0});
    walk(cc, {}, 1.5f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(cc->collisionFlags() & CollisionBelow);
    EXPECT_NEAR(cc->transform().position().y, 0.f, 0.05f);
    // Standing still with a downward press stays put and grounded.
    walk(cc, {}, 0.5f);
    EXPECT_NEAR(cc->transform().position().y, 0.f, 0.05f);
    EXPECT_TRUE(cc->isGrounded());
    // Probing the ground from the centre of its bounds, as the soldier's ground check does.
    RaycastHit hit;
    Vec3 c = cc->bounds().center;
    EXPECT_NEAR(c.y, 0.9f, 0.06f);
    ASSERT_TRUE(world.raycast(c, {0, -1, 0}, 2.f, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Floor");  // not the controller itself
}

TEST_F(ControllerTest, SlidesAlongAWallInsteadOfStopping) {
    createFloor();
    createBox("Wall", {2.5f, 1.5f, 0}, {1, 3, 40});  // face at x = 2
    CharacterController* cc = createWalker({0, 0.01f, 0});
    walk(cc, {3, 0, 3}, 2.f);  // diagonally into the wall
    Vec3 p = cc->transform().position();
    EXPECT_LE(p.x, 2.f - 0.4f + 0.01f);  // never into the wall
    EXPECT_GT(p.x, 2.f - 0.4f - 0.1f);   // but pressed against it
    EXPECT_GT(p.z, 5.f);                 // and still moving along it
    EXPECT_TRUE(cc->collisionFlags() & CollisionSides);
    EXPECT_GT(cc->velocity().z, 2.5f);
}

TEST_F(ControllerTest, ClimbsLowStepsButNotHighOnes) {
    createFloor();
    createBox("Step", {0, 0.1f, 3}, {4, 0.2f, 2});      // 0.2 high, under the step offset
    createBox("Ledge", {10, 0.5f, 3}, {4, 1.0f, 2});    // 1 m high
    CharacterController* low = createWalker({0, 0.01f, 0});
    walk(low, {0, 0, 2}, 2.f);
    EXPECT_GT(low->transform().position().z, 3.f);
    EXPECT_NEAR(low->transform().position().y, 0.2f, 0.05f);
    low->gameObject().setActive(false);

    CharacterController* high = createWalker({10, 0.01f, 0});
    walk(high, {0, 0, 2}, 2.f);
    EXPECT_LT(high->transform().position().z, 2.f - 0.4f + 0.02f);
    EXPECT_NEAR(high->transform().position().y, 0.f, 0.05f);
}

TEST_F(ControllerTest, EntersTriggersAndIsNotBlockedByThem) {
    createFloor();
    GameObject* zone = createBox("Zone", {0, 1, 3}, {4, 2, 1});
    zone->getComponent<BoxCollider>()->setIsTrigger(true);
    auto* rec = zone->addComponent<EventRecorder>();
    CharacterController* cc = createWalker({0, 0.01f, 0});
    walk(cc, {0, 0, 3}, 2.f);
    EXPECT_GT(cc->transform().position().z, 5.f);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"TE:Walker", "TX:Walker"}));
}

TEST_F(ControllerTest, ProjectilesHittingTheControllerReportContacts) {
    createFloor();
    CharacterController* cc = createWalker({0, 0.01f, 0});
    auto* rec = cc->gameObject().addComponent<EventRecorder>();
    Rigidbody* shot = createDynamicSphere("Bullet", {0, 1, -3}, 0.1f);
    shot->setUseGravity(false);
    shot->setVelocity({0, 0, 20});
    walk(cc, {}, 0.5f);
    ASSERT_FALSE(rec->events.empty());
    EXPECT_EQ(rec->events.front(), "CE:Bullet");
    EXPECT_LT(shot->position().z, 0.f);  // it bounced off the capsule
    EXPECT_NEAR(cc->transform().position().x, 0.f, 1e-4f);
}

// A capsule standing still remembers its neighbourhood and skips its sweeps; anything that
// changes around it (or the capsule itself) must be met exactly as a full move would.
struct StandingCase {
    const char* what;
    void (*change)(PhysicsTest& t, PhysicsWorld& w, CharacterController& cc, GameObject& floor);
    float feetY;  // after a second of standing still; below -50: fell through
    float maxX;   // the capsule's x is at most this
};

void PrintTo(const StandingCase& c, std::ostream* os) { *os << c.what; }

class StandingTest : public ControllerTest, public ::testing::WithParamInterface<StandingCase> {
public:
    GameObject* box(const std::string& name, Vec3 pos, Vec3 size) { return createBox(name, pos, size); }
};

TEST_P(StandingTest, AStandingCapsuleNoticesWhatChangesAroundIt) {
    GameObject* floor = createFloor();
    CharacterController* cc = createWalker({0, 0.3f, 0});
    walk(cc, {}, 1.f);  // settled: from here on its moves may skip the sweeps
    ASSERT_TRUE(cc->isGrounded());
    ASSERT_NEAR(cc->transform().position().y, 0.f, 0.05f);
    GetParam().change(*this, world, *cc, *floor);
    walk(cc, {}, 1.f);
    const Vec3 p = cc->transform().position();
    if (GetParam().feetY < -50.f) {
        EXPECT_LT(p.y, -1.f);
        EXPECT_FALSE(cc->isGrounded());
    } else {
        EXPECT_NEAR(p.y, GetParam().feetY, 0.05f);
        EXPECT_TRUE(cc->isGrounded());
    }
    EXPECT_LE(p.x, GetParam().maxX);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StandingTest,
    ::testing::Values(
        StandingCase{"nothing", [](PhysicsTest&, PhysicsWorld&, CharacterController&, GameObject&) {}, 0.f, 1e-4f},
        StandingCase{"floor taken away",
                     [](PhysicsTest&, PhysicsWorld&, CharacterController&, GameObject& f) { f.setActive(false); },
                     -100.f, 1e-4f},
        StandingCase{"floor lowered",
                     [](PhysicsTest&, PhysicsWorld&, CharacterController&, GameObject& f) {
                         f.transform().setPosition({0, -1.f, 0});
                     },
                     -0.5f, 1e-4f},
        StandingCase{"floor ignored",
                     [](PhysicsTest&, PhysicsWorld& w, CharacterController& cc, GameObject& f) {
                         w.ignoreCollision(cc, *f.getComponent<Collider>());
                     },
                     -100.f, 1e-4f},
        StandingCase{"floor's layer no longer met",
                     [](PhysicsTest&, PhysicsWorld& w, CharacterController&, GameObject& f) {
                         w.setLayerCollision(0, 3, false);
                         f.setLayer(3);
                     },
                     -100.f, 1e-4f},
        StandingCase{"a box moved into its side",
                     [](PhysicsTest& t, PhysicsWorld&, CharacterController&, GameObject&) {
                         static_cast<StandingTest&>(t).box("Crate", {5, 0.5f, 0}, {1, 1, 1})->transform().setPosition(
                             {0.8f, 0.5f, 0});
                     },
                     0.f, -0.05f},
        StandingCase{"capsule lifted",
                     [](PhysicsTest&, PhysicsWorld&, CharacterController& cc, GameObject&) {
                         cc.transform().setPosition({0, 2.f, 0});
                     },
                     0.f, 1e-4f},
        StandingCase{"a ledge slid under it",
                     [](PhysicsTest& t, PhysicsWorld&, CharacterController&, GameObject&) {
                         static_cast<StandingTest&>(t).box("Ledge", {0, 0.1f, 5}, {2, 0.2f, 2})->transform().setPosition(
                             {0, 0.1f, 0});
                     },
                     0.2f, 1e-4f}),
    [](const ::testing::TestParamInfo<StandingCase>& i) {
        std::string n;
        for (const char* c = i.param.what; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return n;
    });

}  // namespace
}  // namespace mk::test
