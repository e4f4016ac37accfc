/*
 * Checks what rays and sphere overlaps find in the physics world: which collider, how far away,
 * with what normal and on which body. Scenes mostly lie along +Z from the ray's start, so an
 * expected distance is usually the object's z less half its depth. A transform changed on an
 * existing collider reaches the queries through an engine frame or world.syncTransforms, so the
 * tests run one of these before the next ray. Creating, switching off and destroyImmediate are
 * also tested with no frame between, since those must show at once.
 */
#include "physics_fixture.h"

#include <functional>

namespace mk::test {
namespace {

using QueryTest = PhysicsTest;

// Static shapes sleep and are synced only when their transforms change; they must still stop
// rays and bodies, and follow every kind of move (their own, a parent's, one undone).
TEST_F(QueryTest, StandingSceneryStillBlocksAndFollowsItsMoves) {
    // The base stands at the origin, so the wall's local and world positions agree until the base
    // itself moves.
    GameObject* base = object("Base", {0, 0, 0});
    GameObject* wall = createBox("Wall", {0, 0, 10}, {4, 4, 1});
    wall->setParent(base);
    // The top of the shelf is at -0.5 + 0.5 = 0 and it spans x from 18 to 22, well clear of the
    // ray along Z at x = 0.
    GameObject* shelf = createBox("Shelf", {20, -0.5f, 0}, {4, 1, 4});
    simulate(1.f);  // long enough for anything to go to sleep
    // Gives the z of the first face ahead of the origin. A miss gives -1, which no hit can give
    // because the ray runs toward +Z.
    auto wallAt = [&]() -> float {
        RaycastHit hit;
        return world.raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit) ? hit.point.z : -1.f;
    };
    EXPECT_NEAR(wallAt(), 9.5f, 1e-3f);
    Rigidbody* crate = createDynamicBox("Crate", {20, 3, 0});
    simulate(2.f);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);  // landed on the shelf and stays
    // Told to ignore the crate and to meet it again, the shelf goes back into the world.
    Collider& shelfCollider = *shelf->getComponent<Collider>();
    world.ignoreCollision(shelfCollider, *crate->gameObject().getComponent<Collider>());
    world.ignoreCollision(shelfCollider, *crate->gameObject().getComponent<Collider>(), false);
    // A sleeping crate would hang at 0.5 even with nothing under it, so it is woken to make the
    // height check depend on the shelf really blocking it.
    crate->wakeUp();
    simulate(1.f);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
    RaycastHit down;
    // At x = 18.5 the ray comes down half a metre inside the shelf's edge and passes beside the
    // crate, which rests around x = 20.
    ASSERT_TRUE(world.raycast({18.5f, 5, 0}, {0, -1, 0}, 10, kAllLayers, down));
    EXPECT_EQ(down.collider, &shelfCollider);

    // The rows build on one another, so their order matters. setPosition sets the world position:
    // after the first row the wall is 20 from its base, and moving the base to -5 brings it to 15,
    // its face to 14.5. Turning the base by 180 degrees swings the wall to -5 - 20 = -25, behind
    // the ray, hence the miss.
    struct Move {
        const char* what;
        std::function<void()> apply;
        float expectZ;
    } moves[] = {
        {"own move", [&] { wall->transform().setPosition({0, 0, 20}); }, 19.5f},
        {"parent's move", [&] { base->transform().setPosition({0, 0, -5}); }, 14.5f},
        {"moved and put back", [&] {
             // The wall ends at 15, where the previous row left it, with its position read at the
             // stop in between. The net move is nothing, so the face must still be found at 14.5
             // and not at 2.5.
             wall->transform().setPosition({0, 0, 3});
             (void)wall->transform().position();
             wall->transform().setPosition({0, 0, 15});
         }, 14.5f},
        {"nudged within the room its broadphase box keeps", [&] { wall->transform().setPosition({0, 0, 15.05f}); },
         14.55f},
        {"nudged back", [&] { wall->transform().setPosition({0, 0, 15}); }, 14.5f},
        {"parent turned", [&] { base->transform().setEulerAngles({0, 180, 0}); }, -1.f},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.apply();
        // One fixed step is all the time the world gets to pick up the move before the ray is
        // cast.
        engine.frame(engine.time().fixedDeltaTime);
        EXPECT_NEAR(wallAt(), m.expectZ, 1e-3f);
    }
    // The shelf taken from under the sleeping crate: it falls.
    shelf->transform().setPosition({20, -10.5f, 0});
    // The shelf's top is now at -10. In one second a free fall covers about 4.9 m, taking the
    // crate from 0.5 to roughly -4.4, past the limit of -2 but still above the shelf.
    crate->wakeUp();
    simulate(1.f);
    EXPECT_LT(crate->position().y, -2.f);
    // Destroyed scenery leaves the queries at once.
    base->transform().setEulerAngles({0, 0, 0});
    engine.frame(engine.time().fixedDeltaTime);
    ASSERT_NEAR(wallAt(), 14.5f, 1e-3f);
    // No frame runs between this and the ray, so the wall has to leave the queries within the call
    // itself.
    engine.destroyImmediate(wall);
    EXPECT_EQ(wallAt(), -1.f);
}

TEST_F(QueryTest, SeveralShapesOnOneObjectFollowItWhicheverLeaves) {
    // Two boxes on one object, one above the other: a ray at each height finds its box's face.
    GameObject* post = object("Post", {0, 0, 10});
    // The boxes cover heights -0.5 to 0.5 and 2.5 to 3.5, so the rays at 0 and 3 each meet one box
    // and cannot touch the other.
    auto* low = post->addComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 1});
    auto* high = post->addComponent<BoxCollider>(Vec3{0, 3, 0}, Vec3{1, 1, 1});
    engine.frame(engine.time().fixedDeltaTime);
    auto faceAt = [&](float y) -> float {
        RaycastHit hit;
        return world.raycast({0, y, 0}, {0, 0, 1}, 100, kAllLayers, hit) ? hit.point.z : -1.f;
    };
    // Each row starts from the enabled states the last one left. The post moves 10 m further every
    // time, so a shape left behind shows up as a nearer face: with the post at 30, a box still at
    // 20 would be hit at 19.5 instead of 29.5 or a miss.
    struct Step {
        const char* what;
        std::function<void()> change;
        float z;               // where the post is moved next
        float lowZ, highZ;     // the faces found after the move (-1: none)
    } steps[] = {
        {"both", [] {}, 20, 19.5f, 19.5f},
        {"the first one off", [&] { low->setEnabled(false); }, 30, -1, 29.5f},
        {"the first one back", [&] { low->setEnabled(true); }, 40, 39.5f, 39.5f},
        {"the second one off", [&] { high->setEnabled(false); }, 50, 49.5f, -1},
        {"both off, then the second back", [&] { low->setEnabled(false); high->setEnabled(true); }, 60, -1, 59.5f},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.change();
        // This frame lets the change of shapes settle before the post moves, so the move is
        // followed by the set of shapes that remains.
        engine.frame(engine.time().fixedDeltaTime);
        post->transform().setPosition({0, 0, st.z});
        engine.frame(engine.time().fixedDeltaTime);
        EXPECT_NEAR(faceAt(0), st.lowZ, 1e-3f);
        EXPECT_NEAR(faceAt(3), st.highZ, 1e-3f);
    }
}

TEST_F(QueryTest, RaycastAllSortsByDistanceAndFiltersByMask) {
    // Made out of order on purpose: the result order must come from the distances.
    createBox("Far", {0, 0, 15}, {1, 1, 1}, 2);
    createBox("Near", {0, 0, 5}, {1, 1, 1}, 0);
    createBox("Mid", {0, 0, 10}, {1, 1, 1}, 1);
    // It spans x from 2.5 to 3.5, beside the ray, and must be missing from every result although
    // its layer is in some of the masks.
    createBox("Aside", {3, 0, 10}, {1, 1, 1}, 0);

    // Names and distances are listed nearest first. The limit of 12 drops Far, whose face is at
    // 14.5, and layer 7 holds nothing, so that row expects an empty result.
    struct Case {
        LayerMask mask;
        float maxDistance;
        std::vector<std::string> names;
        std::vector<float> distances;
    } cases[] = {
        {kAllLayers, 100, {"Near", "Mid", "Far"}, {4.5f, 9.5f, 14.5f}},
        {~layerBit(1), 100, {"Near", "Far"}, {4.5f, 14.5f}},
        {layerBit(1) | layerBit(2), 100, {"Mid", "Far"}, {9.5f, 14.5f}},
        {kAllLayers, 12, {"Near", "Mid"}, {4.5f, 9.5f}},
        {layerBit(7), 100, {}, {}},
    };
    std::vector<RaycastHit> hits;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask << " max " << c.maxDistance);
        // The direction has length 2 on purpose: distances must still come out in metres, 4.5 for
        // Near and not 2.25. The same vector serves every row, so each call has to replace the
        // hits of the row before.
        world.raycastAll({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, hits);
        ASSERT_EQ(hits.size(), c.names.size());
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].collider->gameObject().name(), c.names[i]);
            EXPECT_NEAR(hits[i].distance, c.distances[i], 1e-3f);
            EXPECT_NEAR(hits[i].point.z, c.distances[i], 1e-3f);
            EXPECT_NEAR(hits[i].normal.z, -1.f, 1e-4f);
            EXPECT_EQ(hits[i].transform, &hits[i].collider->transform());
        }
        // The single ray must agree with the head of the sorted list, and report a miss exactly
        // when the list is empty.
        RaycastHit first;
        bool any = world.raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, first);
        ASSERT_EQ(any, !c.names.empty());
        if (any) {
            EXPECT_EQ(first.collider->gameObject().name(), c.names.front());
        }
    }
}

// The nearest hit wins even when the walk meets another collider first: a sloping ground whose
// box the ray starts inside, and a soldier standing half a metre before the ground's hit. Which
// of them the walk meets first depends on which has stood still longer, so both ways.
TEST_F(QueryTest, RaycastKeepsTheNearestHitNotTheFirstFound) {
    // The ray starts above the tilted slab but inside its axis-aligned bounds, which reach about
    // 0.5 cos 20 + 100 sin 20 = 34.7 m up and down.
    const Vec3 origin{0, 2, -40}, dir{0, 0, 1};
    auto makeGround = [&] {
        GameObject* g = createBox("Ground", {0, 0, 0}, {200, 1, 200});
        g->transform().setEulerAngles({-20, 0, 0});  // rising ahead
        return g;
    };
    // The distance to the slope is measured with the ground alone, then that ground is destroyed
    // so the rounds below start from an empty world. By the geometry it is about 44 m.
    float groundAt = 0;
    {
        GameObject* g = makeGround();
        engine.frame(engine.time().fixedDeltaTime);
        RaycastHit onGround;
        ASSERT_TRUE(world.raycast(origin, dir, 200, kAllLayers, onGround));
        groundAt = onGround.distance;
        engine.destroyImmediate(g);
    }
    const float front = groundAt - 0.5f;
    for (bool groundFirst : {true, false}) {
        SCOPED_TRACE(groundFirst ? "the ground stood still first" : "the soldier stood still first");
        // The soldier is 0.3 deep, so placing its centre 0.15 beyond front puts its near face
        // exactly at front.
        auto makeSoldier = [&] { return createBox("Soldier", origin + dir * (front + 0.15f), {0.6f, 1.8f, 0.3f}); };
        GameObject* first = groundFirst ? makeGround() : makeSoldier();
        // The first object stands still for two seconds before the second exists, which gives the
        // two different histories of rest.
        simulate(2.f);
        GameObject* second = groundFirst ? makeSoldier() : makeGround();
        engine.frame(engine.time().fixedDeltaTime);

        RaycastHit hit;
        ASSERT_TRUE(world.raycast(origin, dir, 200, kAllLayers, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Soldier");
        EXPECT_NEAR(hit.distance, front, 1e-3f);
        // Both go before the next round, or its ray would also meet the ground and soldier of this
        // one.
        engine.destroyImmediate(first);
        engine.destroyImmediate(second);
    }
}

// The shapes stand 5 m apart in x, in the same order as the cases, and the ray steps along with
// them.
TEST_F(QueryTest, EveryShapeIsHitAtItsSurface) {
    struct Case {
        const char* name;
        float expected;  // distance from the origin along +Z
    };
    GameObject* g = object("Box", {0, 0, 10});
    // The centre is at 10 - 1 = 9 and the half depth is 1, so the face is at 8.
    g->addComponent<BoxCollider>(Vec3{0, 0, -1}, Vec3{2, 2, 2});  // centre offset moves it nearer
    g = object("Sphere", {5, 0, 10});
    g->addComponent<SphereCollider>(Vec3{}, 1.5f);
    g = object("Capsule", {10, 0, 10});
    g->transform().setEulerAngles({90, 0, 0});  // lying along Z: the cap faces the ray
    // The height of 4 includes both caps: half of it, 2, puts the tip at 10 - 2 = 8.
    g->addComponent<CapsuleCollider>(Vec3{}, 0.5f, 4.f);
    g = object("ScaledBox", {15, 0, 10});
    g->transform().setLocalScale({1, 1, 4});
    // A default box is 1 m a side, so the scale of 4 along Z makes the half depth 2 and the face
    // 8.
    g->addComponent<BoxCollider>();
    g = object("Mesh", {20, 0, 10});
    g->addComponent<MeshCollider>(std::vector<Vec3>{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}},
                                  std::vector<uint32_t>{0, 1, 2});
    const Case cases[] = {{"Box", 8.f}, {"Sphere", 8.5f}, {"Capsule", 8.f}, {"ScaledBox", 8.f},
                          {"Mesh", 10.f}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(world.raycast({x, 0, 0}, {0, 0, 1}, 50, kAllLayers, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), c.name);
        EXPECT_NEAR(hit.distance, c.expected, 2e-3f);
        EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
        x += 5;
    }
}

TEST_F(QueryTest, TerrainIsHitFromAbove) {
    // 3 × 3 samples 10 m apart: a bump of 4 m in the middle.
    GameObject* g = object("Ground", {0, 0, 0});
    // The samples start at the object's position and cover x and z from 0 to 20.
    auto* t = g->addComponent<TerrainCollider>(3, 3, std::vector<float>{0, 0, 0, 0, 4, 0, 0, 0, 0}, 10.f);
    // The points are the top of the bump, the middle of a cell, and a spot off centre in another
    // cell. In a cell with corners 0, 0, 0 and 4 the middle is at 2 or 0 depending on which
    // diagonal splits it, so the ray and heightAt must agree on the split.
    for (Vec3 p : {Vec3{10, 0, 10}, Vec3{5, 0, 5}, Vec3{17, 0, 3}}) {
        RaycastHit hit;
        ASSERT_TRUE(world.raycast({p.x, 50, p.z}, {0, -1, 0}, 100, kAllLayers, hit));
        EXPECT_NEAR(hit.point.y, t->heightAt(p.x, p.z), 1e-2f) << p.x << "," << p.z;
        EXPECT_GT(hit.normal.y, 0.5f);
    }
    RaycastHit miss;
    // x = 25 is 5 m past the last sample, so there is no ground to hit.
    EXPECT_FALSE(world.raycast({25, 50, 5}, {0, -1, 0}, 100, kAllLayers, miss));
}

TEST_F(QueryTest, TriggersAndRaysStartingInsideAreSkipped) {
    GameObject* trig = createBox("Zone", {0, 0, 5}, {2, 2, 2});
    trig->getComponent<BoxCollider>()->setIsTrigger(true);
    createBox("Wall", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // With no trigger argument the ray passes through the zone, whose face at 4 is nearer than the
    // wall's at 9.
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 50, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 50, kAllLayers, hit, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
    // From inside the wall: the wall itself is not reported.
    EXPECT_FALSE(world.raycast({0, 0, 10}, {0, 0, 1}, 50, kAllLayers, hit));
    // Degenerate rays find nothing and do not crash.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 50, kAllLayers, hit));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, -1, kAllLayers, hit));
    EXPECT_FALSE(world.raycast({NAN, 0, 0}, {0, 0, 1}, 50, kAllLayers, hit));
}

TEST_F(QueryTest, OverlapSphereFindsShapesItTouches) {
    createBox("Box", {3, 0, 0}, {2, 2, 2});            // face at x = 2
    object("Ball", {0, 0, 3.4f})->addComponent<SphereCollider>(Vec3{}, 0.5f);  // 2.9 away
    // The centre is 5 m up, but the pole runs from y = -5 to 15, so its side comes within 3 - 0.5
    // = 2.5 of the origin. Testing centres alone would miss it.
    object("Pole", {-3, 5, 0})->addComponent<CapsuleCollider>(Vec3{}, 0.5f, 20.f);
    createBox("Far", {0, 0, -20}, {1, 1, 1});
    GameObject* zone = createBox("Zone", {0, 2, 0}, {1, 1, 1});
    zone->getComponent<BoxCollider>()->setIsTrigger(true);
    createBox("OtherLayer", {0, -2, 0}, {1, 1, 1}, 9);

    // Sorting the names keeps the checks independent of the order in which the overlap finds the
    // shapes.
    auto names = [](const std::vector<Collider*>& v) {
        std::vector<std::string> n;
        for (Collider* c : v) n.push_back(c->gameObject().name());
        std::sort(n.begin(), n.end());
        return n;
    };
    std::vector<Collider*> found;
    world.overlapSphere({0, 0, 0}, 3.f, ~layerBit(9), found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"Ball", "Box", "Pole"}));
    world.overlapSphere({0, 0, 0}, 3.f, kAllLayers, found, QueryTriggers::Collide);
    EXPECT_EQ(names(found), (std::vector<std::string>{"Ball", "Box", "OtherLayer", "Pole", "Zone"}));
    // At 1.9 the sphere falls just short of the box's face at 2. Zone and OtherLayer both begin
    // 1.5 away, but the zone is a trigger and is skipped by default.
    world.overlapSphere({0, 0, 0}, 1.9f, kAllLayers, found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"OtherLayer"}));
}

TEST_F(QueryTest, DeactivatedAndDestroyedObjectsLeaveQueriesAtOnce) {
    GameObject* box = createBox("Target", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 10, kAllLayers, hit));
    box->setActive(false);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 10, kAllLayers, hit));
    std::vector<Collider*> found;
    EXPECT_EQ(world.overlapSphere({0, 0, 5}, 1, kAllLayers, found), 0u);
    box->setActive(true);
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 10, kAllLayers, hit));
    // A body's colliders go with it too.
    Rigidbody* rb = createDynamicBox("Body", {0, 0, 3});
    // Without gravity the body stays at z = 3, in front of the target, and is the nearest hit
    // until it is switched off.
    rb->setUseGravity(false);
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 10, kAllLayers, hit));
    EXPECT_EQ(hit.rigidbody, rb);
    rb->gameObject().setActive(false);
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 10, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Target");
    engine.destroy(box);
    // destroy is given a frame to take effect, unlike destroyImmediate.
    engine.frame(0.001f);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 10, kAllLayers, hit));
    // The body's object still exists but is switched off, so its collider must not be counted
    // either.
    EXPECT_EQ(world.colliderCount(), 0u);
}

TEST_F(QueryTest, MovedStaticAndKinematicCollidersAreFoundWhereTheyAre) {
    GameObject* box = createBox("Door", {0, 0, 5}, {1, 1, 1});
    GameObject* lift = createBox("Lift", {10, 0, 5}, {1, 1, 1});
    lift->addComponent<Rigidbody>()->setIsKinematic(true);
    box->transform().setPosition({0, 0, 8});
    lift->transform().setPosition({10, 0, 8});
    // After an explicit sync the queries see both moves without a frame: each face is at 8 - 0.5 =
    // 7.5.
    world.syncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    ASSERT_TRUE(world.raycast({10, 0, 0}, {0, 0, 1}, 20, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // Without an explicit sync, the next frame picks the move up.
    box->transform().setPosition({0, 0, 12});
    // A frame of 1 ms is far shorter than a fixed step, and the move must be picked up all the
    // same.
    engine.frame(0.001f);
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
}

TEST_F(QueryTest, ChildCollidersOfABodyReportTheBody) {
    GameObject* root = object("Soldier", {0, 0, 10});
    auto* rb = root->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    // The head has no body of its own. Its collider must join the one on the parent, which makes
    // two with the root's capsule.
    GameObject* head = engine.createObject("Head", root);
    head->transform().setLocalPosition({0, 2, 0});
    head->addComponent<SphereCollider>(Vec3{}, 0.25f);
    root->addComponent<CapsuleCollider>(Vec3{0, 1, 0}, 0.4f, 2.f);
    ASSERT_EQ(rb->colliders().size(), 2u);
    RaycastHit hit;
    // At y = 2 the ray meets the head at 10 - 0.25 = 9.75, while the capsule, which spans y from 0
    // to 2, has just its tip there at z = 10. The hit names the head's collider but the soldier's
    // body.
    ASSERT_TRUE(world.raycast({0, 2, 0}, {0, 0, 1}, 20, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Head");
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 9.75f, 1e-3f);
    // At y = 1 the ray passes under the head, whose lowest point is 1.75, and meets the capsule's
    // side at 10 - 0.4 = 9.6.
    ASSERT_TRUE(world.raycast({0, 1, 0}, {0, 0, 1}, 20, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Soldier");
    EXPECT_NEAR(hit.distance, 9.6f, 1e-3f);
    // The bounds are in world space: the head's local (0, 2, 0) comes out at z = 10 with its
    // parent.
    Bounds b = head->getComponent<SphereCollider>()->bounds();
    EXPECT_NEAR(b.center.y, 2.f, 1e-4f);
    EXPECT_NEAR(b.center.z, 10.f, 1e-4f);
}

}  // namespace
}  // namespace mk::test

namespace mk::test {
namespace {

TEST_F(QueryTest, InstantiatedCopiesJoinTheWorldOnTheirOwn) {
    GameObject* tmpl = object("Crate", {0, 0, 5});
    tmpl->addComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 1})->setIsTrigger(false);
    tmpl->addComponent<Rigidbody>()->setUseGravity(false);
    // The template is switched off before copying, so it must neither block the ray, where its
    // face would be at 4.5, nor count as a body.
    tmpl->setActive(false);
    GameObject* copy = engine.instantiate(*tmpl, {0, 0, 9}, Quat{});
    copy->setActive(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 20));
    EXPECT_EQ(hit.collider->gameObject().name(), copy->name());
    // The hit must lead to the copy's own body and not to the one it was copied from.
    EXPECT_EQ(hit.rigidbody, copy->getComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    EXPECT_EQ(world.bodyCount(), 1u);
}

}  // namespace
}  // namespace mk::test
