// The player's bullet: which colliders it strikes and in what order, what it ignores, the first
// test from the muzzle, the look-aheads that tell the bullet camera (a near miss included), wind
// drift, the drop that the trajectory prediction locks onto, and the hit zones' damage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/components.h"
#include "engine/data/templates.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/anim/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/bullet/as_bullet.h"
#include "game/combat/bullet/as_bullet_hiter.h"
#include "game/combat/bullet/as_sniper_kit.h"
#include "game/combat/bullet/bullet_links.h"
#include "game/combat/bullet/bullet_trail.h"
#include "game/combat/rifle/gun.h"
#include "game/core/reuse_pool.h"
#include "game/game.h"

namespace mk::test {
namespace {

struct Event {
    std::string what;
    std::string target;
};

// A bullet camera that records what bullets tell it.
class RecordingCamera : public Component, public BulletCameraSource, public BulletEventReceiver {
public:
    std::vector<Event> events;
    BulletEventReceiver* GetPresets() override { return this; }
    void Shoot(AS_Bullet&) override { events.push_back({"Shoot", ""}); }
    void FirstDetected(AS_Bullet&, AS_BulletHiter& h, Vec3) override { events.push_back({"FirstDetected", h.name()}); }
    void TargetDetected(AS_Bullet&, AS_BulletHiter& h, Vec3) override { events.push_back({"TargetDetected", h.name()}); }
    void TargetHited(AS_Bullet&, AS_BulletHiter& h, Vec3) override { events.push_back({"TargetHited", h.name()}); }
    void OnBulletDestroy() override { events.push_back({"OnBulletDestroy", ""}); }
    int count(const std::string& what) const {
        int n = 0;
        for (auto& e : events) n += e.what == what;
        return n;
    }
};

// A soldier's damage component that records the hits.
class RecordingDamage : public Component, public BulletDamageReceiver {
public:
    struct Hit {
        int damage;
        float distance;
        int suffix;
    };
    std::vector<Hit> hits;
    void ApplyDamage(int32_t damage, Vec3, float distance, int32_t suffix) override {
        hits.push_back({damage, distance, suffix});
    }
};

// Records the order in which hit zones are struck (by the zones' names).
std::vector<std::string>* g_struck = nullptr;
class RecordingZone : public Hit_Normal {
public:
    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override {
        if (g_struck) g_struck->push_back(name());
        Hit_Normal::OnHit(hit, bullet);
    }
};

class BulletTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerEngineComponents();
        game::registerAll();
        TemplateLibrary::of(engine).setContentDir(MK_BINARY_DIR "/no-content-here");
        g_struck = &struck;
        PhysicsWorld::of(engine);
        engine.frame(0.02f);
    }
    void TearDown() override { g_struck = nullptr; }

    // A box target of size s at p; zone: with a recording hit zone.
    GameObject* box(const char* name, Vec3 p, Vec3 s, bool zone = true, const char* tag = "Untagged") {
        GameObject* g = engine.createObject(name);
        g->setTag(tag);
        g->transform().setPosition(p);
        g->addComponent<BoxCollider>(Vec3{}, s);
        if (zone) g->addComponent<RecordingZone>();
        return g;
    }
    RecordingCamera* bulletCamera() {
        return engine.createObject("ActionCamera")->addComponent<RecordingCamera>();
    }
    // A bullet at the origin flying along +Z, launched at once.
    AS_Bullet* fire(bool gravity = false, bool destroyWhenHit = true, Vec3 dir = {0, 0, 1}) {
        GameObject* g = engine.createObject("bullet");
        g->setTag("bullet");
        g->transform().setRotation(Quat::lookRotation(dir));
        auto* rb = g->addComponent<Rigidbody>();
        rb->setUseGravity(gravity);
        auto* b = g->addComponent<AS_Bullet>();
        b->DestroyWhenHit = destroyWhenHit;
        PhysicsWorld::of(engine).syncTransforms();
        b->launch();
        return b;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine.frame(0.02f);
    }

    Engine engine;
    std::vector<std::string> struck;
};

TEST_F(BulletTest, PassThroughBulletStrikesInDistanceOrderAndStopsAtTheScene) {
    // Out of order in the scene, beyond the first test's 20 units.
    box("C", {0, 0, 60}, {2, 2, 0.5f});
    box("A", {0, 0, 30}, {2, 2, 0.5f});
    box("Wall", {0, 0, 70}, {4, 4, 0.5f}, false, "scene");
    box("B", {0, 0, 45}, {2, 2, 0.5f});
    box("Beyond", {0, 0, 90}, {2, 2, 0.5f});
    AS_Bullet* b = fire(false, false);
    b->MuzzleVelocity = 790;
    run(0.3f);
    EXPECT_EQ(struck, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(b->hitcount, 4) << "three zones and the wall";
    EXPECT_TRUE(b->destroyed) << "a surface tagged scene ends the bullet";
    EXPECT_EQ(b->hittedList.size(), 4u) << "each collider is struck once";
}

// The stretch one step tests overlaps the one before (the first test reaches 20 units ahead, a
// slow bullet's stretch is at least 2 units long): a pass-through bullet still strikes each
// collider once.
TEST_F(BulletTest, APassThroughBulletStrikesEachColliderOnce) {
    struct Case {
        const char* what;
        float speed;
    };
    for (const Case& c : {Case{"fast, target inside the first test", 790}, Case{"slow", 40}}) {
        SCOPED_TRACE(c.what);
        struck.clear();
        GameObject* nearBox = box("Near", {0, 0, 10}, {2, 2, 0.5f});
        GameObject* farBox = box("Far", {0, 0, 30}, {2, 2, 0.5f});
        AS_Bullet* b = fire(false, false);
        b->MuzzleVelocity = c.speed;
        run(1.5f);
        EXPECT_EQ(struck, (std::vector<std::string>{"Near", "Far"}));
        EXPECT_EQ(b->hitcount, 2);
        engine.destroyImmediate(nearBox);
        engine.destroyImmediate(farBox);
        engine.destroyImmediate(&b->gameObject());
    }
}

TEST_F(BulletTest, HitCountMaxEndsAPassThroughBullet) {
    const char* names[] = {"Z0", "Z1", "Z2", "Z3", "Z4"};
    for (int i = 0; i < 5; ++i) box(names[i], {0, 0, 3.f + 3.f * static_cast<float>(i)}, {2, 2, 0.5f});
    AS_Bullet* shot = nullptr;
    {
        GameObject* g = engine.createObject("bullet");
        g->addComponent<Rigidbody>()->setUseGravity(false);
        shot = g->addComponent<AS_Bullet>();
        shot->DestroyWhenHit = false;
        shot->HitCountMax = 3;
        PhysicsWorld::of(engine).syncTransforms();
        shot->launch();
    }
    EXPECT_EQ(struck, (std::vector<std::string>{"Z0", "Z1", "Z2"})) << "all within the first 20 units";
    EXPECT_TRUE(shot->destroyed);
    EXPECT_TRUE(shot->firsthited);
}

TEST_F(BulletTest, IgnoredTagsAndHitsBehindTheMuzzleAreNeverStruck) {
    box("Self", {0, 0, 5}, {2, 2, 0.5f}, true, "Player");
    box("Behind", {0, 0, -1}, {2, 2, 0.5f});  // the running test starts 2 units back
    box("Target", {0, 0, 60}, {2, 2, 0.5f});
    AS_Bullet* b = fire();
    run(0.3f);
    EXPECT_EQ(struck, (std::vector<std::string>{"Target"}));
    EXPECT_TRUE(b->destroyed);
}

TEST_F(BulletTest, FirstTestWithinTwentyUnitsHitsAtLaunchWithoutCameraEvents) {
    RecordingCamera* cam = bulletCamera();
    box("Near", {0, 0, 12}, {2, 2, 0.5f});
    AS_Bullet* b = fire();
    EXPECT_EQ(struck, (std::vector<std::string>{"Near"})) << "struck in the frame of the shot";
    EXPECT_TRUE(b->firsthited);
    EXPECT_TRUE(b->destroyed);
    run(0.2f);
    EXPECT_EQ(cam->count("Shoot"), 1);
    EXPECT_EQ(cam->count("FirstDetected"), 0);
    EXPECT_EQ(cam->count("TargetDetected"), 0);
    EXPECT_EQ(cam->count("TargetHited"), 0);
    EXPECT_EQ(cam->count("OnBulletDestroy"), 1);
}

TEST_F(BulletTest, FarTargetIsAnnouncedAtLaunchThenHit) {
    RecordingCamera* cam = bulletCamera();
    box("Far", {0, 0, 300}, {2, 2, 0.5f});
    AS_Bullet* b = fire();
    ASSERT_EQ(cam->count("FirstDetected"), 1);
    EXPECT_TRUE(struck.empty());
    run(0.6f);
    EXPECT_EQ(struck, (std::vector<std::string>{"Far"}));
    EXPECT_TRUE(b->hited);
    EXPECT_EQ(cam->count("TargetHited"), 1);
    EXPECT_EQ(cam->count("OnBulletDestroy"), 1);
    EXPECT_EQ(cam->events.front().what, "Shoot");
}

TEST_F(BulletTest, LookAheadsStopAtAWallTheBulletCannotPass) {
    RecordingCamera* cam = bulletCamera();
    box("Wall", {0, 0, 100}, {6, 6, 1}, false, "scene");
    box("Hidden", {0, 0, 200}, {2, 2, 0.5f});
    fire();
    EXPECT_EQ(cam->count("FirstDetected"), 0) << "no bullet camera for a target behind a wall";
    run(0.5f);
    EXPECT_EQ(cam->count("TargetDetected"), 0);
    EXPECT_TRUE(struck.empty());
}

TEST_F(BulletTest, WindDriftsTheBulletOneUnitPerSecondSquared) {
    GameObject* env = engine.createObject("Environment");
    env->addComponent<AS_Environment>()->WindSpeed = {1, 0, 0};
    env->addComponent<AS_SniperManager>();
    ASSERT_TRUE(AS_SniperKit::of(engine).Environment);
    AS_Bullet* b = fire();
    b->LifeTime = 10;
    run(1.f);
    Rigidbody* rb = b->gameObject().getComponent<Rigidbody>();
    EXPECT_NEAR(rb->velocity().x, 1.f, 0.03f);
    EXPECT_NEAR(b->transform().position().x, 0.5f, 0.05f);
    EXPECT_NEAR(rb->velocity().z, 790.f, 0.5f);
}

TEST_F(BulletTest, PredictionLocksOntoATargetOnlyTheDropReaches) {
    RecordingCamera* cam = bulletCamera();
    // 300 units out the bullet has fallen ½ g t² = 0.71 units; the box lies wholly below the
    // line of sight, where the dropping bullet meets it.
    const float t = 300.f / 790.f;
    const float drop = 0.5f * 9.81f * t * t;
    GameObject* target = box("Low", {0, -drop, 300}, {2, 0.5f, 0.5f});
    AS_Bullet* b = fire(true);
    EXPECT_EQ(b->targetLocked.get(), target);
    EXPECT_EQ(cam->count("FirstDetected"), 1);
    run(0.6f);
    EXPECT_EQ(struck, (std::vector<std::string>{"Low"}));

    // Without gravity the straight look-ahead passes over it.
    struck.clear();
    RecordingCamera* cam2 = bulletCamera();
    cam->gameObject().setActive(false);
    AS_Bullet* straight = fire(false);
    EXPECT_FALSE(straight->targetLocked);
    EXPECT_EQ(cam2->count("FirstDetected"), 0);
}

TEST_F(BulletTest, ANearMissIsAnnouncedButNeverSteeredInto) {
    // A soldier a metre beside the dropping bullet's path (running into the led line): the
    // bullet camera hears of him at launch, but the bullet flies where it was aimed.
    const float t = 300.f / 790.f;
    const float drop = 0.5f * 9.81f * t * t;
    struct Case {
        float side;
        int announced;
    };
    for (const Case& c : {Case{1.2f, 1}, Case{3.f, 0}}) {
        SCOPED_TRACE(c.side);
        RecordingCamera* cam = bulletCamera();
        GameObject* target = box("Runner", {c.side, -drop, 300}, {0.5f, 1.8f, 0.5f});
        AS_Bullet* b = fire(true);
        EXPECT_EQ(cam->count("FirstDetected"), c.announced);
        EXPECT_FALSE(b->targetLocked);
        run(0.6f);
        EXPECT_TRUE(struck.empty());
        cam->gameObject().setActive(false);
        engine.destroy(target);
        engine.frame(0.02f);
    }
}

TEST_F(BulletTest, BodyZoneScalesTheDamageAndFindsTheDamageOnItsRoot) {
    GameObject* soldier = engine.createObject("Soldier");
    soldier->setTag("Enemy");
    auto* damage = soldier->addComponent<RecordingDamage>();
    GameObject* head = engine.createObject("Head", soldier);
    head->transform().setPosition({0, 0, 50});
    head->addComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 0.5f});
    auto* zone = head->addComponent<Hit_Head>();
    zone->DamageMult = 2.5f;
    zone->Suffix = 3;
    engine.frame(0.02f);  // first run: the zone finds the damage component
    AS_Bullet* b = fire();
    b->Damage = 11;
    run(0.2f);
    ASSERT_EQ(damage->hits.size(), 1u);
    EXPECT_EQ(damage->hits[0].damage, 27) << "11 × 2.5, truncated";
    EXPECT_EQ(damage->hits[0].suffix, 3);
    EXPECT_NEAR(damage->hits[0].distance, 49.75f, 0.05f);
}

// The wind lives on the engine: a second engine in the process flies in its own scene's air,
// not in the wind of the first engine's scene.
TEST(BulletEngines, ASecondEngineDoesNotFlyInTheFirstEnginesWind) {
    Engine first;
    PhysicsWorld::of(first);
    GameObject* env = first.createObject("Environment");
    env->addComponent<AS_Environment>()->WindSpeed = {5, 0, 0};
    env->addComponent<AS_SniperManager>();
    first.frame(0.02f);
    ASSERT_TRUE(AS_SniperKit::of(first).Environment);

    Engine second;  // current from here on
    PhysicsWorld::of(second);
    second.frame(0.02f);
    GameObject* g = second.createObject("bullet");
    g->setTag("bullet");
    g->addComponent<Rigidbody>()->setUseGravity(false);
    auto* b = g->addComponent<AS_Bullet>();
    PhysicsWorld::of(second).syncTransforms();
    b->launch();
    EXPECT_EQ(b->WindSpeed, Vec3{});
    EXPECT_FALSE(AS_SniperKit::of(second).Environment);
}

// A hit effect is handed out again once its 3 s are over: the second shot's hit gets the same
// effect back at its own point, bursting anew, and nothing new is built.
TEST_F(BulletTest, ASecondHitReusesTheFirstHitsEffectAndItBurstsAnew) {
    TemplateLibrary::of(engine).addSource(
        "Puff", R"({"name": "Puff", "components": {"ParticleSystem": {}, "HitEffect": {"kind": "dust"}}})");
    box("Wall", {0, 0, 30}, {20, 20, 0.5f}, false, "scene");
    ReusePool& pool = ReusePool::of(engine);
    auto shoot = [&](Vec3 dir) {
        GameObject* g = engine.createObject("bullet");
        g->setTag("bullet");
        g->transform().setRotation(Quat::lookRotation(dir.normalized()));
        g->addComponent<Rigidbody>()->setUseGravity(false);
        auto* b = g->addComponent<AS_Bullet>();
        b->ParticleHit = TemplateRef{"Puff"};
        PhysicsWorld::of(engine).syncTransforms();
        b->launch();
        run(0.1f);
        GameObject* fx = nullptr;
        engine.forEachRoot([&](GameObject& r) {
            if (r.name() == "Puff" && pool.inUse(&r)) fx = &r;
        });
        return fx;
    };
    GameObject* first = shoot({0, 0, 1});
    ASSERT_NE(first, nullptr);
    const int burst = first->getComponent<ParticleSystem>()->particleCount();
    EXPECT_GT(burst, 0);
    EXPECT_NEAR(first->transform().position().z, 29.75f, 0.3f);
    run(3.5f);
    EXPECT_FALSE(pool.inUse(first)) << "retired after its 3 s";
    EXPECT_EQ(first->getComponent<ParticleSystem>()->particleCount(), 0);

    const size_t built = pool.built();
    GameObject* second = shoot({0.2f, 0, 1});
    EXPECT_EQ(second, first) << "the same effect, handed out again";
    EXPECT_EQ(pool.built(), built);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(second->getComponent<ParticleSystem>()->particleCount(), 0) << "a new burst";
    EXPECT_NEAR(second->transform().position().x, 0.2f * 29.75f, 0.3f) << "at the new hit";
}

// A gun firing as fast as it can, every shot striking a hit zone or a wall in turn: the hit
// effects (the zone's, kept 5 s, and the bullet's own, kept 3 s) were all made before the first
// shot, as many as such fire has out at once, and no hit builds one.
TEST_F(BulletTest, RapidFireTakesEveryHitEffectFromThoseMadeBeforeTheFirstShot) {
    TemplateLibrary& lib = TemplateLibrary::of(engine);
    lib.addSource("Puff", R"({"name": "Puff", "components": {"ParticleSystem": {}, "HitEffect": {"kind": "dust"}}})");
    lib.addSource("Spark", R"({"name": "Spark", "components": {"ParticleSystem": {}, "HitEffect": {"kind": "sparks"}}})");
    lib.addSource("Shot", R"({"name": "Shot", "components": {"Rigidbody": {"useGravity": false},
                              "AS_Bullet": {"ParticleHit": "Puff"}}})");
    auto* gun = engine.createObject("Gun")->addComponent<Gun>();
    gun->FireRate = gun->CooldownTime = 0.1f;
    GameObject* target = box("Target", {0, 0, 30}, {4, 4, 0.5f}, false);
    auto* zone = target->addComponent<Hit_Normal>();
    zone->ParticleHit = TemplateRef{"Spark"};
    zone->ParticleLifeTime = 5;
    box("Wall", {20, 0, 30}, {10, 20, 0.5f}, false, "scene");
    ReusePool& pool = ReusePool::of(engine);
    pool.reserve("Shot", 40);  // as the gun does for the shots in the air
    run(0.04f);                // the zone's first run
    const size_t sparks = pool.count("Spark"), puffs = pool.count("Puff");
    // A spark's particles are gone 1 s after the hit (a 0.5 s cycle, lives up to 0.4 s, and a
    // frame's margin), a puff's 2 s after (lives up to 1.4 s): the effect goes back then, not
    // after the zone's 5 s. One per shot interval of that, and one for the frame it goes back.
    EXPECT_EQ(sparks, 11u);
    EXPECT_EQ(puffs, 21u);
    size_t most = 0;
    for (int shot = 0; shot < 70; ++shot) {
        const Vec3 dir = shot % 2 ? Vec3{20, 0, 30} : Vec3{0, 0, 1};
        GameObject* b = pool.take("Shot", {}, Quat::lookRotation(dir.normalized()));
        ASSERT_NE(b, nullptr);
        pool.release(b, 3.f);
        b->getComponent<AS_Bullet>()->launch();
        run(0.1f);
        size_t out = 0;
        engine.forEachRoot([&](GameObject& r) { out += r.name() == "Spark" && pool.inUse(&r); });
        most = std::max(most, out);
    }
    EXPECT_GE(most, 5u) << "the zone's effects pile up over their 1 s (a hit every 0.2 s)";
    EXPECT_EQ(pool.count("Spark"), sparks) << "no hit built an effect";
    EXPECT_EQ(pool.count("Puff"), puffs);
    run(1.1f);
    size_t out = 0;
    engine.forEachRoot([&](GameObject& r) { out += r.name() == "Spark" && pool.inUse(&r); });
    EXPECT_EQ(out, 0u) << "every spark went back once its particles were gone";
}

// How long a hit effect stays out: its particles' play when it is only particles, the hold
// given when anything else shows (a mark, a light) or a system loops.
TEST_F(BulletTest, AHitEffectGoesBackWhenItsParticlesAreGoneUnlessSomethingElseShows) {
    TemplateLibrary& lib = TemplateLibrary::of(engine);
    lib.addSource("Spark", R"({"name": "Spark", "components": {"ParticleSystem": {}, "HitEffect": {"kind": "sparks"}}})");
    lib.addSource("Delayed", R"({"name": "Delayed", "components": {"ParticleSystem": {
        "looping": false, "duration": 0.5, "startDelay": 0.3, "startLifetimeMin": 0.2, "startLifetimeMax": 0.6}}})");
    lib.addSource("Marked", R"({"name": "Marked", "components": {"HitEffect": {"kind": "sparks"}},
        "children": [{"name": "Mark", "components": {"MeshRenderer": {}}}]})");
    lib.addSource("Smoke", R"({"name": "Smoke", "components": {"ParticleSystem": {"looping": true}}})");
    struct Case {
        const char* name;
        float hold;
    };
    for (const Case& c : {Case{"Spark", 1.0f}, Case{"Delayed", 1.5f}, Case{"Marked", 5.f}, Case{"Smoke", 5.f}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(AS_Bullet::effectHold(engine, c.name, 5.f), c.hold, 1e-4f);
    }
    EXPECT_NEAR(AS_Bullet::effectHold(engine, "Spark", 0.5f), 0.5f, 1e-4f) << "never longer than the hold";
}

// The gun's bullets come from the reuse pool. A bullet handed back and out again flies the
// second shot as a new one flew the first: the same object, nothing new built, the same flight,
// the same streak behind it, the same hit and the same camera events; and the Refs taken to
// the first shot read empty once it is parked, as if it had been destroyed.
TEST_F(BulletTest, ASecondShotFromTheReusePoolFliesAndHitsAsTheFirst) {
    TemplateLibrary::of(engine).addSource("PooledBullet", R"({
      "name": "PooledBullet", "tag": "bullet",
      "components": {"Rigidbody": {"useGravity": true},
                     "AS_Bullet": {"MuzzleVelocity": 150, "LifeTime": 1, "DestroyDuration": 0.2,
                                   "IgnoreTag": ["bullet"]},
                     "BulletTrail": {"Length": 6}}})");
    box("Target", {0, -0.5f, 60}, {3, 3, 0.5f});
    RecordingCamera* cam = bulletCamera();
    ReusePool& pool = ReusePool::of(engine);
    struct Shot {
        GameObject* object = nullptr;
        std::vector<Vec3> flight, trail;
        std::vector<std::string> struck, events;
        Vec3 lastPoint{};
        size_t built = 0;
    };
    auto shoot = [&]() {
        Shot s;
        struck.clear();
        cam->events.clear();
        s.object = pool.take("PooledBullet", {0, 0, 0}, Quat::lookRotation({0, 0, 1}));
        if (!s.object) return s;
        s.built = pool.built();
        pool.release(s.object, 5.f);
        AS_Bullet* b = s.object->getComponent<AS_Bullet>();
        b->launch();
        const Ref<GameObject> watched(s.object);
        for (int i = 0; i < 100 && watched; ++i) {
            engine.frame(0.02f);
            if (!watched) break;
            s.flight.push_back(s.object->transform().position());
            if (i == 0 || i == 3) {  // from the muzzle, then cut to its length
                const std::vector<Vec3>& points = s.object->getComponent<BulletTrail>()->points();
                s.trail.insert(s.trail.end(), points.begin(), points.end());
            }
        }
        EXPECT_FALSE(watched) << "the Ref taken at the shot reads empty once the bullet is parked";
        EXPECT_FALSE(pool.inUse(s.object));
        EXPECT_LT(s.object->transform().position().y, -1000.f) << "parked out of the world";
        s.struck = struck;
        for (const Event& e : cam->events) s.events.push_back(e.what + " " + e.target);
        return s;
    };
    const Shot first = shoot();
    ASSERT_NE(first.object, nullptr);
    EXPECT_EQ(first.struck, (std::vector<std::string>{"Target"}));
    EXPECT_EQ(first.events, (std::vector<std::string>{"Shoot ", "FirstDetected Target", "TargetDetected Target",
                                                      "TargetHited Target", "OnBulletDestroy "}));
    ASSERT_GT(first.flight.size(), 20u);
    ASSERT_GE(first.trail.size(), 5u);

    const Shot second = shoot();
    EXPECT_EQ(second.object, first.object) << "the same bullet, handed out again";
    EXPECT_EQ(second.built, first.built) << "nothing new was built";
    EXPECT_EQ(second.struck, first.struck);
    EXPECT_EQ(second.events, first.events);
    ASSERT_EQ(second.flight.size(), first.flight.size());
    for (size_t i = 0; i < first.flight.size(); ++i)
        EXPECT_LT(distance(second.flight[i], first.flight[i]), 1e-3f) << "step " << i;
    ASSERT_EQ(second.trail.size(), first.trail.size());
    for (size_t i = 0; i < first.trail.size(); ++i)
        EXPECT_LT(distance(second.trail[i], first.trail[i]), 1e-3f) << "trail point " << i;
}

}  // namespace
}  // namespace mk::test
