#include "physics_fixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace mk::test {
namespace {

// What the solid scenery is made of: boxes, or triangle meshes such as the scenes' terrain
// (a capsule meets those in closed form, boxes through Bullet's convex cast).
enum class Solids { Boxes, Meshes };

class ControllerTest : public PhysicsTest {
protected:
    Solids solids = Solids::Boxes;

    CharacterController* createWalker(Vec3 feet, const std::string& name = "Walker") {
        GameObject* g = object(name, feet);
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
    /// A static box of full size at pos, as a BoxCollider or as a closed mesh of 12 triangles.
    GameObject* solid(const std::string& name, Vec3 pos, Vec3 size) {
        if (solids == Solids::Boxes) return createBox(name, pos, size);
        GameObject* g = object(name, pos);
        std::vector<Vec3> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(scale(size * 0.5f, {i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f}));
        g->addComponent<MeshCollider>(std::move(corners),
                                      std::vector<uint32_t>{0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                                            2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
        return g;
    }
    GameObject* ground() { return solid("Floor", {0, -0.5f, 0}, {200, 1, 200}); }
};

class GroundTest : public ControllerTest, public ::testing::WithParamInterface<Solids> {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        solids = GetParam();
    }
};

TEST_P(GroundTest, FallsAndStandsOnTheGround) {
    ground();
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

TEST_P(GroundTest, SlidesAlongAWallInsteadOfStopping) {
    ground();
    solid("Wall", {2.5f, 1.5f, 0}, {1, 3, 40});  // face at x = 2
    CharacterController* cc = createWalker({0, 0.01f, 0});
    walk(cc, {3, 0, 3}, 2.f);  // diagonally into the wall
    Vec3 p = cc->transform().position();
    EXPECT_LE(p.x, 2.f - 0.4f + 0.01f);  // never into the wall
    EXPECT_GT(p.x, 2.f - 0.4f - 0.1f);   // but pressed against it
    EXPECT_GT(p.z, 5.f);                 // and still moving along it
    EXPECT_TRUE(cc->collisionFlags() & CollisionSides);
    EXPECT_GT(cc->velocity().z, 2.5f);
}

TEST_P(GroundTest, ClimbsLowStepsButNotHighOnes) {
    ground();
    solid("Step", {0, 0.1f, 3}, {4, 0.2f, 2});      // 0.2 high, under the step offset
    solid("Ledge", {10, 0.5f, 3}, {4, 1.0f, 2});    // 1 m high
    CharacterController* low = createWalker({0, 0.01f, 0});
    walk(low, {0, 0, 2}, 2.f);
    EXPECT_GT(low->transform().position().z, 3.f);
    EXPECT_NEAR(low->transform().position().y, 0.2f, 0.05f);
    EXPECT_TRUE(low->isGrounded());
    low->gameObject().setActive(false);

    CharacterController* high = createWalker({10, 0.01f, 0});
    walk(high, {0, 0, 2}, 2.f);
    EXPECT_LT(high->transform().position().z, 2.f - 0.4f + 0.02f);
    EXPECT_NEAR(high->transform().position().y, 0.f, 0.05f);
}

TEST_P(GroundTest, WalksOffALedgeAndFallsToTheGroundBelow) {
    ground();
    solid("Roof", {0, 1.5f, 0}, {4, 3, 4});  // top at 3 m, edge at z = 2
    CharacterController* cc = createWalker({0, 3.01f, 0});
    walk(cc, {}, 0.3f);
    ASSERT_NEAR(cc->transform().position().y, 3.f, 0.05f);
    bool fell = false;
    for (int i = 0; i < 90; ++i) {
        walk(cc, {0, 0, 2}, 1.f / 60.f);
        fell = fell || (!cc->isGrounded() && cc->transform().position().y < 2.9f);
    }
    EXPECT_TRUE(fell);
    EXPECT_NEAR(cc->transform().position().y, 0.f, 0.05f);
    EXPECT_GT(cc->transform().position().z, 2.4f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_P(GroundTest, WalkersBlockEachOther) {
    ground();
    CharacterController* a = createWalker({-2, 0.01f, 0}, "A");
    CharacterController* b = createWalker({2, 0.01f, 0}, "B");
    for (int i = 0; i < 120; ++i) {
        a->move(Vec3{2, -9, 0} / 60.f);
        b->move(Vec3{-2, -9, 0} / 60.f);
        engine.frame(1.f / 60.f);
    }
    const float gap = b->transform().position().x - a->transform().position().x;
    EXPECT_GE(gap, 0.8f - 1e-3f);  // two radii: they never pass into each other
    EXPECT_LT(gap, 0.9f);          // but meet
    EXPECT_TRUE(a->isGrounded() && b->isGrounded());
    EXPECT_NEAR(a->transform().position().y, 0.f, 0.05f);
}

// A hill of triangles, flat, then rising 0.4 m a metre (22 degrees) up to a plateau at 2 m, as a
// mesh in the scenes' terrain layout, as the same mesh made from its heights, and as a height
// field: the feet follow it up and down.
TEST_F(ControllerTest, FollowsTriangleGroundUpAndDownAHill) {
    auto hill = [](float x) { return std::clamp(0.4f * x, 0.f, 2.f); };
    const int cols = 31, rows = 11;  // x from -10 to 20, z from -5 to 5, a metre apart
    std::vector<Vec3> verts;
    std::vector<float> heights;
    std::vector<uint32_t> tris;
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < cols; ++x) {
            verts.push_back({x - 10.f, hill(x - 10.f), z - 5.f});
            heights.push_back(hill(x - 10.f));
        }
    for (int z = 0; z + 1 < rows; ++z)
        for (int x = 0; x + 1 < cols; ++x) {
            const uint32_t i = static_cast<uint32_t>(z * cols + x), right = i + 1, up = i + cols, diag = up + 1;
            tris.insert(tris.end(), {i, up, right, right, up, diag});
        }
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind == 0 ? "mesh" : kind == 1 ? "grid mesh" : "height field");
        GameObject* g = object("Hill", kind == 2 ? Vec3{-10, 0, -5} : Vec3{});
        if (kind == 0) g->addComponent<MeshCollider>(verts, tris);
        else if (kind == 1) g->addComponent<MeshCollider>()->setGrid(cols, rows, heights, 1.f, {-10, 0, -5});
        else g->addComponent<TerrainCollider>(cols, rows, heights, 1.f);
        CharacterController* cc = createWalker({-3, 0.01f, 0});
        walk(cc, {}, 0.2f);
        float low = 0, high = 0;  // feet against the ground under the capsule's centre
        int airborne = 0;
        for (float vx : {2.f, -2.f})
            for (int i = 0; i < 240; ++i) {
                walk(cc, {vx, 0, 0}, 1.f / 60.f);
                const Vec3 p = cc->transform().position();
                low = std::min(low, p.y - hill(p.x));
                high = std::max(high, p.y - hill(p.x));
                airborne += cc->isGrounded() ? 0 : 1;
            }
        // The skin over the ground, and on the slope the round bottom's lift (r / cos - r).
        EXPECT_GT(low, -1e-3f);
        EXPECT_LT(high, 0.02f + 0.4f * (std::sqrt(1.16f) - 1.f) + 0.01f);
        EXPECT_EQ(airborne, 0);
        EXPECT_NEAR(cc->transform().position().x, -3.f, 0.3f);  // there and back at full speed
        g->setActive(false);
        cc->gameObject().setActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Solids, GroundTest, ::testing::Values(Solids::Boxes, Solids::Meshes),
                         [](const ::testing::TestParamInfo<Solids>& i) {
                             return i.param == Solids::Boxes ? std::string("Boxes") : std::string("Meshes");
                         });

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
    GameObject* group(const std::string& name) { return object(name, {}); }
    using ControllerTest::walk;
    GameObject* meshBlock(const std::string& name, Vec3 pos, Vec3 size) {
        solids = Solids::Meshes;
        return solid(name, pos, size);
    }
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
        StandingCase{"floor moved to a layer it does not meet",
                     [](PhysicsTest& t, PhysicsWorld& w, CharacterController& cc, GameObject& f) {
                         w.setLayerCollision(0, 3, false);
                         static_cast<StandingTest&>(t).walk(&cc, {}, 0.1f);  // still stands on it
                         f.setLayer(3);
                     },
                     -100.f, 1e-4f},
        StandingCase{"a box made in its side",
                     [](PhysicsTest& t, PhysicsWorld&, CharacterController&, GameObject&) {
                         static_cast<StandingTest&>(t).box("Crate", {0.8f, 0.5f, 0}, {1, 1, 1});
                     },
                     0.f, -0.05f},
        StandingCase{"a box moved into its side",
                     [](PhysicsTest& t, PhysicsWorld&, CharacterController&, GameObject&) {
                         static_cast<StandingTest&>(t).box("Crate", {5, 0.5f, 0}, {1, 1, 1})->transform().setPosition(
                             {0.8f, 0.5f, 0});
                     },
                     0.f, -0.05f},
        StandingCase{"a mesh moved into its side",
                     [](PhysicsTest& t, PhysicsWorld&, CharacterController&, GameObject&) {
                         static_cast<StandingTest&>(t).meshBlock("Rock", {5, 0.5f, 0}, {1, 1, 1})->transform().setPosition(
                             {0.8f, 0.5f, 0});
                     },
                     0.f, -0.05f},
        // Its own tree never blocks it: that follows the objects as they change parents.
        StandingCase{"floor moved under the capsule's object",
                     [](PhysicsTest&, PhysicsWorld&, CharacterController& cc, GameObject& f) {
                         f.setParent(&cc.gameObject(), true);
                     },
                     -100.f, 1e-4f},
        StandingCase{"capsule moved under the floor's object",
                     [](PhysicsTest&, PhysicsWorld&, CharacterController& cc, GameObject& f) {
                         cc.gameObject().setParent(&f, true);
                     },
                     0.f, 1e-4f},
        StandingCase{"floor moved under the capsule's parent, then under the capsule",
                     [](PhysicsTest& t, PhysicsWorld&, CharacterController& cc, GameObject& f) {
                         auto& st = static_cast<StandingTest&>(t);
                         GameObject* squad = st.group("Squad");
                         cc.gameObject().setParent(squad, true);
                         f.setParent(squad, true);
                         st.walk(&cc, {}, 0.1f);  // still stands on it
                         f.setParent(&cc.gameObject(), true);
                     },
                     -100.f, 1e-4f},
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
