/*
 * Feeds the physics layer unusable shapes, masses, forces and velocities, and checks that it logs
 * the problem and keeps the world usable. Each test sets up its objects, runs the simulation or a
 * direct move, then reads the log and the resulting positions. The log is shared by all objects,
 * so the shape test clears it before each case to keep the counts separate.
 */
#include "physics_fixture.h"

namespace mk::test {
namespace {

using BadInputTest = PhysicsTest;

// Counts lines, not occurrences: a line holding the needle twice still adds one.
size_t linesWith(const std::string& needle) {
    size_t n = 0;
    for (const std::string& l : Log::all()) n += l.find(needle) != std::string::npos;
    return n;
}

TEST_F(BadInputTest, UnusableShapesAreLoggedOnceAndLeftOut) {
    struct Case {
        const char* name;
        void (*add)(GameObject&);
    } cases[] = {
        {"ZeroBox", [](GameObject& g) { g.addComponent<BoxCollider>(Vec3{}, Vec3{0, 1, 1}); }},
        {"NegativeBox", [](GameObject& g) { g.addComponent<BoxCollider>(Vec3{}, Vec3{1, -1, 1}); }},
        {"NanBox", [](GameObject& g) { g.addComponent<BoxCollider>(Vec3{}, Vec3{NAN, 1, 1}); }},
        {"ZeroSphere", [](GameObject& g) { g.addComponent<SphereCollider>(Vec3{}, 0.f); }},
        {"NegativeCapsule", [](GameObject& g) { g.addComponent<CapsuleCollider>(Vec3{}, -1.f, 2.f); }},
        {"EmptyMesh", [](GameObject& g) { g.addComponent<MeshCollider>(); }},
        {"BadTriangles", [](GameObject& g) {
             // With two vertices, index 7 is out of range, and the second triangle repeats corner
             // 0, so it has no area.
             g.addComponent<MeshCollider>(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}},
                                          std::vector<uint32_t>{0, 1, 7, 0, 0, 1});
         }},
        {"BadTerrain", [](GameObject& g) {
             g.addComponent<TerrainCollider>(3, 3, std::vector<float>{1, 2}, 1.f);
         }},
        {"BadGrid", [](GameObject& g) {
             // The count is right here, nine heights for 3 by 3; only the NaN makes the grid bad.
             g.addComponent<MeshCollider>()->setGrid(3, 3, std::vector<float>{1, 2, NAN, 0, 0, 0, 0, 0, 0}, 1.f,
                                                     Vec3{-1, 0, -1});
         }},
        {"ZeroController", [](GameObject& g) { g.addComponent<CharacterController>()->setRadius(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        // Both copies share a name, so a message logged per object would give two matching lines
        // and fail the limit below.
        for (int copy = 0; copy < 2; ++copy) {
            GameObject* g = object(c.name, {0, 0, 0});
            c.add(*g);
            Rigidbody* rb = g->addComponent<Rigidbody>();  // bodies without a shape still work
            rb->setUseGravity(false);
        }
        simulate(0.1f);
        EXPECT_GE(Log::size(), 1u);
        EXPECT_LE(linesWith(c.name), 1u);  // once, not once per copy or per step
        RaycastHit hit;
        // The ray runs from z = -5 to z = 5, straight through the origin where both copies stand.
        EXPECT_FALSE(world.raycast({0, 0, -5}, {0, 0, 1}, 10, kAllLayers, hit));
        std::vector<Collider*> found;
        EXPECT_EQ(world.overlapSphere({0, 0, 0}, 1, kAllLayers, found), 0u);
        // All cases use the origin, so leftovers would mix with the next one.
        for (GameObject* g : engine.findAllWithTag("Untagged")) engine.destroyImmediate(g);
    }
}

TEST_F(BadInputTest, MassOfZeroIsReplacedAndTheWorldStaysFinite) {
    createFloor();
    Rigidbody* rb = createDynamicBox("Weightless", {0, 3, 0});
    rb->setMass(0);
    Rigidbody* other = createDynamicBox("Negative", {3, 3, 0});
    other->setMass(-5);
    rb->addForce({NAN, 0, 0});
    rb->setVelocity({INFINITY, 0, 0});
    simulate(2.f);
    // One line for each bad mass. The NaN force and infinite velocity must not add a line
    // containing this word.
    EXPECT_EQ(linesWith("mass"), 2u);
    EXPECT_TRUE(Log::contains("using 1 kg"));
    for (Rigidbody* b : {rb, other}) {
        Vec3 p = b->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_NEAR(p.y, 0.5f, 0.05f);
    }
    // A zero-size controller still moves, without collisions.
    GameObject* g = object("Flat", {10, 1, 0});
    auto* cc = g->addComponent<CharacterController>();
    cc->setHeight(-3);
    cc->setRadius(0);
    cc->move({0, -5, 0});
    // Start height 1 plus a move of -5 gives -4, so the full motion was applied.
    EXPECT_NEAR(g->transform().position().y, -4.f, 1e-4f);
    EXPECT_FALSE(cc->isGrounded());
}

}  // namespace
}  // namespace mk::test
