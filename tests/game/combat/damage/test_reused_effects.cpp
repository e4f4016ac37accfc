// What a hit or a kill shows, handed out again by the ReusePool: a hit pop-up, a vehicle's wreck
// (fire, smoke, blast and debris) and a crew member's body must look, sound and move as new ones
// do, with nothing built for them once the mission has loaded.
#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "engine/audio/audio_source.h"
#include "engine/data/templates.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/combat/damage/vehicle_crew.h"
#include "game/combat/damage/vehicle_damage.h"
#include "game/core/canvas_popup.h"
#include "game/core/reuse_pool.h"
#include "tests/game/combat/damage/damage_fixture.h"

using namespace mk;
using mk::test::Damage;

namespace {

class Reused : public Damage {
protected:
    ReusePool& pool() { return ReusePool::of(engine); }
    int plays(const char* clip) {
        int n = 0;
        for (const auto& r : AudioSystem::of(engine).playLog()) n += r.clip == clip;
        return n;
    }
    /// Roots of this name handed out by the pool (or made without it).
    std::vector<GameObject*> inPlay(const char* name) {
        std::vector<GameObject*> out;
        engine.forEachRoot([&](GameObject& r) {
            if (r.name() == name && (!pool().holds(&r) || pool().inUse(&r))) out.push_back(&r);
        });
        return out;
    }
};

// The head-shot pop-up made while the mission loads, shown for two hits in a row: each time at
// the screen centre (16:9 and 19.5:9) as a new one placed there, on top of the canvas, with its
// text and colour, its sound, and gone 1.5 s of real time later even in slow motion.
TEST_F(Reused, AHitPopupShownAgainLooksSoundsAndGoesAsANewOne) {
    GameObject* canvasObj = engine.createObject("Canvas");
    canvasObj->setTag("Canvas");
    canvasObj->addComponent<RectTransform>();
    auto* canvas = canvasObj->addComponent<Canvas>();
    canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
    engine.createObject("Other hud", canvasObj)->addComponent<RectTransform>();
    const TemplateRef head{"popups/HeadShotText"};
    reserveOnCanvas(engine, head);
    ASSERT_EQ(pool().count(head.name), 1u);
    frames(2);
    const int sounded = plays("hit_marker_head");
    EXPECT_EQ(sounded, 0) << "a pop-up made in advance stays quiet";
    const size_t built = pool().built();

    // What a new pop-up shows, for comparison.
    GameObject* fresh = Templates::instantiate(engine, head.name, Vec3{}, Quat{});
    ASSERT_NE(fresh, nullptr);
    fresh->setParent(canvasObj, true);
    fresh->setActive(false);
    auto rectOf = [](GameObject* g, const char* child) {
        return g->findChild(child)->getComponent<RectTransform>()->screenRect();
    };
    Input& input = Platform::of(engine).input();

    GameObject* first = nullptr;
    for (int hit = 0; hit < 2; ++hit) {
        SCOPED_TRACE(hit);
        engine.setTimeScale(hit == 0 ? 1.f : 0.2f);  // the second comes in the bullet's slow motion
        GameObject* g = instantiateOnCanvas(engine, head);
        ASSERT_NE(g, nullptr);
        if (hit == 0) first = g;
        EXPECT_EQ(g, first) << "the same pop-up again";
        EXPECT_EQ(pool().built(), built) << "a hit builds nothing";
        ASSERT_EQ(g->parent(), canvasObj);
        EXPECT_EQ(canvasObj->child(canvasObj->childCount() - 1), g) << "drawn over the rest of the canvas";
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2340, 1080}}) {
            SCOPED_TRACE(w);
            input.setScreenSize(w, h);
            for (const char* part : {"Label", "Shadow", "Marker"}) EXPECT_EQ(rectOf(g, part), rectOf(fresh, part)) << part;
            const Rect marker = rectOf(g, "Marker");
            EXPECT_NEAR(marker.x + marker.width / 2, w / 2.f, 0.5f);
            EXPECT_NEAR(marker.y + marker.height / 2, h / 2.f, 0.5f);
        }
        const Text* label = g->findChild("Label")->getComponent<Text>();
        EXPECT_EQ(label->text, "HEADSHOT");
        EXPECT_EQ(label->color, fresh->findChild("Label")->getComponent<Text>()->color);
        EXPECT_EQ(plays("hit_marker_head"), sounded + hit + 1) << "its sound, once a hit";
        EXPECT_TRUE(g->getComponent<AudioSource>()->isPlaying());
        // Real time: 1.2 s is 1.2 s however slow the game runs.
        for (int i = 0; i < 6; ++i) engine.frame(0.2f);
        EXPECT_TRUE(pool().inUse(g)) << "still up after 1.2 s";
        for (int i = 0; i < 2; ++i) engine.frame(0.2f);
        EXPECT_FALSE(pool().inUse(g)) << "gone after 1.5 s";
        EXPECT_NE(g->parent(), canvasObj) << "off the canvas";
        EXPECT_FALSE(g->getComponent<AudioSource>()->isPlaying());
        frames(30);  // waits parked, showing nothing
    }
    EXPECT_EQ(pool().count(head.name), 1u);
}

class Wrecks : public Reused {
protected:
    /// The mission of the fixture with the shipped cars at a and b as its enemies.
    void placeCars(Vec3 a, Vec3 b) {
        game::registerAssets(engine);
        buildSoldiers(1, {});
        GameObject* enemies = levels[0]->gameObject().findChild("Enemies");
        for (Vec3 at : {a, b}) cars.push_back(Templates::instantiate(engine, "vehicles/Car", at, Quat::identity(), enemies));
        ASSERT_TRUE(cars[0] && cars[1]);
        level()->setRemainingEnemies(3);
        frames(2);  // first runs: the damage arms, the wreck effects and their debris are made
    }
    static VehicleCrew* driverOf(GameObject* car) { return car->getComponentInChildren<VehicleCrew>(); }
    std::vector<GameObject*> cars;
};

// A car held back for a wave has its wreck effect, the effect's debris, its crew's body and its
// hit zones' effects made while the mission loads (ReadyAhead): neither its release nor its
// wreck builds anything, and making them drew none of the game's random numbers.
TEST_F(Wrecks, ACarHeldBackForAWaveMakesItsWreckAndDebrisAtLoad) {
    game::registerAssets(engine);
    buildSoldiers(1, {});
    GameObject* enemies = levels[0]->gameObject().findChild("Enemies");
    GameObject* car = Templates::instantiate(engine, "vehicles/Car", {0, 0, 50}, Quat::identity(), enemies);
    ASSERT_NE(car, nullptr);
    car->setActive(false);  // held back: no first run yet
    level()->setRemainingEnemies(2);
    frames(1);
    EXPECT_EQ(pool().count("effects/VehicleExplosion"), 0u) << "nothing made before it is readied";
    const Random game = engine.random();
    car->awakeAhead();
    ReusePool::readyAhead(*car);
    frames(2);  // the parked effect's first run makes its debris
    EXPECT_EQ(pool().count("effects/VehicleExplosion"), 1u);
    EXPECT_EQ(pool().count("effects/VehicleDebris"), 6u);
    EXPECT_GE(pool().count("effects/HitSparks"), 1u);
    EXPECT_TRUE(inPlay("VehicleExplosion").empty()) << "made in advance, nothing shows";
    EXPECT_EQ(Random(engine.random()).next(), Random(game).next()) << "no game number was drawn";
    const size_t built = pool().built();
    car->setActive(true);
    frames(2);
    EXPECT_EQ(pool().built(), built) << "its release builds nothing";
    driverOf(car)->ApplyDamage(500, {}, 100.f, 2);
    frames(1);
    EXPECT_EQ(inPlay("VehicleExplosion").size(), 1u);
    EXPECT_EQ(inPlay("VehicleDebris").size(), 6u);
    EXPECT_EQ(pool().built(), built) << "its wreck builds nothing";
}

// An enemy projectile the pool makes ahead has its impact effects made with it (two, as a shot
// one goes off twice); one built for a shot leaves them for when it goes off, so the volley's
// frame builds no more than the projectile.
TEST_F(Reused, AProjectileMadeAheadBringsItsEffectsAndOneBuiltForAShotDoesNot) {
    game::registerAssets(engine);
    const char* bullet = "bullets/EnemyBullet";
    const char* impact = "effects/BulletImpact";
    ASSERT_NE(pool().take(bullet, {0, 50, 0}, Quat::identity()), nullptr);
    EXPECT_EQ(pool().count(impact), 0u) << "built for a shot: nothing more";
    pool().reserve(bullet, 3);
    EXPECT_EQ(pool().count(impact), 4u) << "two with each made ahead";
    pool().reserve(bullet, 12);
    EXPECT_EQ(pool().count(impact), 16u) << "up to 16 in all";
}

// Two cars shot one after the other, the second after the first wreck's effect has gone: the
// second blows up where it is with the same fireball, smoke, push and six pieces of debris.
TEST_F(Wrecks, ASecondWreckBurnsAndThrowsItsDebrisAsTheFirst) {
    GameObject* ground = engine.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({400, 1, 400});
    placeCars({0, 0, 50}, {40, 0, 80});
    EXPECT_TRUE(inPlay("VehicleExplosion").empty()) << "made in advance, nothing shows";
    EXPECT_TRUE(inPlay("VehicleDebris").empty()) << "and no debris is thrown at the parking spot";
    const size_t built = pool().built();

    struct Blast {
        GameObject* fx = nullptr;
        int fire = 0, cloud = 0;
        bool smoking = false;
        Vec3 fireCentre{};
        int pieces = 0, piecesNear = 0, piecesFlying = 0;
        float pushed = 0;
    };
    auto wreck = [&](GameObject* car) {
        Blast b;
        const Vec3 at = car->transform().position();
        // A loose box beside the car, for the blast's push.
        GameObject* crate = engine.createObject("Crate");
        crate->transform().setPosition(at + Vec3{4, 0.5f, 0});
        crate->addComponent<BoxCollider>()->setSize({1, 1, 1});
        auto* body = crate->addComponent<Rigidbody>();
        frames(1);
        driverOf(car)->ApplyDamage(500, {}, 100.f, 2);
        frames(1);  // a quarter second: the fireball is out, the pieces fly
        const auto fx = inPlay("VehicleExplosion");
        EXPECT_EQ(fx.size(), 1u);
        if (fx.empty()) return b;
        b.fx = fx[0];
        const auto* fire = b.fx->findChild("Fireball")->getComponent<ParticleSystem>();
        b.fire = fire->particleCount();
        for (const auto& p : fire->particles()) b.fireCentre += p.position / static_cast<float>(fire->particleCount());
        b.cloud = b.fx->findChild("Cloud")->getComponent<ParticleSystem>()->particleCount();
        b.smoking = b.fx->findChild("Smoke")->getComponent<ParticleSystem>()->isEmitting();
        for (GameObject* p : inPlay("VehicleDebris")) {
            ++b.pieces;
            b.piecesNear += distance(p->transform().position(), at) < 8.f;
            b.piecesFlying += p->getComponent<Rigidbody>()->velocity().length() > 0.5f;
        }
        b.pushed = body->velocity().x;
        engine.destroy(crate);
        return b;
    };

    const Blast first = wreck(cars[0]);
    ASSERT_NE(first.fx, nullptr);
    EXPECT_GT(first.fire, 10);
    EXPECT_GT(first.cloud, 5);
    EXPECT_TRUE(first.smoking);
    EXPECT_LT(distance(first.fireCentre, cars[0]->transform().position() + Vec3{0, 1.2f, 0}), 2.5f);
    EXPECT_EQ(first.pieces, 6);
    EXPECT_EQ(first.piecesNear, 6);
    EXPECT_GE(first.piecesFlying, 4);
    EXPECT_GT(first.pushed, 0.1f);
    seconds(10.5f);  // the effect (10 s of real time) and its debris (8 s) go back
    EXPECT_TRUE(inPlay("VehicleExplosion").empty());
    EXPECT_TRUE(inPlay("VehicleDebris").empty());
    EXPECT_EQ(first.fx->findChild("Smoke")->getComponent<ParticleSystem>()->particleCount(), 0) << "its smoke cleared";

    const Blast second = wreck(cars[1]);
    ASSERT_NE(second.fx, nullptr);
    EXPECT_EQ(pool().built(), built) << "two wrecks, nothing built";
    EXPECT_NEAR(second.fire, first.fire, 10);
    EXPECT_NEAR(second.cloud, first.cloud, 8);
    EXPECT_TRUE(second.smoking);
    EXPECT_LT(distance(second.fireCentre, cars[1]->transform().position() + Vec3{0, 1.2f, 0}), 2.5f);
    EXPECT_EQ(second.pieces, 6);
    EXPECT_EQ(second.piecesNear, 6) << "thrown from the second car";
    EXPECT_GE(second.piecesFlying, 4);
    EXPECT_GT(second.pushed, 0.1f) << "its blast pushes too";
}

// A driver's body (when a level gives the crew one) is made while the mission loads and, handed
// out at his death, falls as a body made on the spot falls.
TEST_F(Reused, ACrewsBodyComesReadyAndFallsAsANewOne) {
    lib->addSource("CrewBody", R"({"name": "CrewBody", "components": {"Rigidbody": {"mass": 70},
        "BoxCollider": {"size": [0.5, 1.6, 0.4]}}})");
    GameObject* ground = engine.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({40, 1, 40});
    // ready: after his first run (the body waits in the pool); else killed before it.
    auto fall = [&](Vec3 at, bool ready) {
        GameObject* g = engine.createObject("Driver");
        g->transform().setPositionAndRotation(at, Quat::euler({0, 30, 0}));
        auto* crew = g->addComponent<VehicleCrew>();
        crew->deadbody = {"CrewBody"};
        if (ready) {
            frames(1);
            EXPECT_EQ(pool().count("CrewBody") - inPlay("CrewBody").size(), 1u) << "one waits for him";
        }
        const size_t built = pool().built();
        crew->ApplyDamage(200, {}, 50.f, 0);
        EXPECT_EQ(pool().built(), built + (ready ? 0 : 1));
        std::vector<Vec3> path;
        GameObject* body = nullptr;
        for (GameObject* b : inPlay("CrewBody"))
            if (distance(b->transform().position(), at) < 1e-3f) body = b;
        if (!body) {
            ADD_FAILURE() << "no body where he was";
            return path;
        }
        EXPECT_GT(std::fabs(dot(body->transform().rotation(), g->transform().rotation())), 0.9999f);
        for (int i = 0; i < 4; ++i) {
            seconds(0.25f);
            path.push_back(body->transform().position() - at);
        }
        return path;
    };
    const auto fresh = fall({0, 3, 0}, false);
    const auto ready = fall({5, 3, 0}, true);
    ASSERT_EQ(fresh.size(), 4u);
    ASSERT_EQ(ready.size(), 4u);
    EXPECT_LT(fresh[0].y, -0.2f) << "a body falls";
    // A new body joins the physics a step after it is made, the one handed out at once: their
    // falls differ by that one step (20 ms) at most.
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_LT(distance(fresh[i], ready[i]), 0.06f) << i;
    EXPECT_GT(ready.back().y, -3.f) << "onto the ground, not through it";
}

}  // namespace
