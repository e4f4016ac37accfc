// Enemy vehicles on their routes: the waypoint loop driven through trigger contacts of a
// kinematic body, the turn toward the next waypoint, the per-frame acceleration, the routes
// that are not loops, the spinning wheels, and a wreck that stops steering.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/combat/damage/vehicle_damage.h"
#include "game/combat/enemies/ais.h"

using namespace mk;

namespace {

class Driving : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override { Log::resetEcho(); }

    /// A trigger box standing in for a waypoint (or any other trigger volume).
    Transform* trigger(const char* name, Vec3 at, float size = 4.f) {
        GameObject* g = engine.createObject(name);
        g->transform().setPosition(at);
        auto* box = g->addComponent<BoxCollider>();
        box->setSize({size, 3, size});
        box->setIsTrigger(true);
        return &g->transform();
    }

    /// A vehicle: a kinematic body on its root, with one collider or two (hull and cab).
    AiS* vehicle(Vec3 at, float yaw, int colliders = 1) {
        GameObject* v = engine.createObject("Car");
        v->transform().setPosition(at);
        v->transform().setEulerAngles({0, yaw, 0});
        auto* rb = v->addComponent<Rigidbody>();
        rb->setIsKinematic(true);
        rb->setUseGravity(false);
        for (int i = 0; i < colliders; ++i) {
            GameObject* c = engine.createObject(i == 0 ? "Hull" : "Cab", v);
            c->transform().setLocalPosition({0, 0.5f + float(i), 0});
            c->addComponent<BoxCollider>()->setSize({1.8f, 0.8f, 4.5f});
        }
        return v->addComponent<AiS>();
    }

    void frames(int n, float dt = 1.f / 30.f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }

    Engine engine;
};

float headingTo(const Transform& from, const Transform& to) {
    Vec3 d = to.position() - from.position();
    d.y = 0;
    return dot(from.forward(), d.normalized());
}

TEST_F(Driving, ACarDrivesItsLoopThroughTheTriggersAndTurnsTowardTheNextPoint) {
    // A 60 m square, driven anticlockwise seen from above, starting between the last and the
    // first point, heading for the first.
    Transform* wp[4] = {trigger("WP1", {0, 0.5f, 60}), trigger("WP2", {60, 0.5f, 60}),
                        trigger("WP3", {60, 0.5f, 0}), trigger("WP4", {0, 0.5f, 0})};
    AiS* car = vehicle({0, 0.5f, 20}, 0, 2);  // two colliders: each trigger counts once
    for (Transform* t : wp) car->waypoints.emplace_back(t);

    std::vector<int> order;
    int last = car->WPindexPointer;
    float worstHeadingAfterTurn = 1.f;
    int framesSinceAdvance = 0;
    for (int f = 0; f < 30 * 40 && order.size() < 5; ++f) {
        frames(1);
        if (car->WPindexPointer != last) {
            last = car->WPindexPointer;
            order.push_back(last);
            framesSinceAdvance = 0;
            EXPECT_EQ(car->functionState, 1.f) << "a trigger sets state 1";
        }
        // A second after each advance it has turned to face the next point.
        if (++framesSinceAdvance == 30 && car->waypoint)
            worstHeadingAfterTurn = std::min(worstHeadingAfterTurn, headingTo(car->transform(), *car->waypoint));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0, 1})) << "each point once, in order, round again";
    EXPECT_GT(worstHeadingAfterTurn, 0.97f) << "within about 14 degrees of the next point";
    EXPECT_EQ(car->currentSpeed, car->speedLimit) << "state 1 keeps driving";
    EXPECT_LT(car->transform().position().x, 62.f);
    EXPECT_GT(car->transform().position().x, -2.f) << "it stayed on its square";
}

TEST_F(Driving, TopSpeedComesAfterSixteenFramesWhateverTheFrameRate) {
    for (float fps : {30.f, 60.f}) {
        SCOPED_TRACE(fps);
        AiS* car = vehicle({0, 0, 0}, 0);
        frames(15, 1.f / fps);
        EXPECT_NEAR(car->currentSpeed, 15 * 0.64f, 1e-4f) << "0.8 × 0.8 a frame";
        frames(1, 1.f / fps);
        EXPECT_EQ(car->currentSpeed, car->speedLimit);
        engine.destroyImmediate(&car->gameObject());
    }
}

TEST_F(Driving, RoutesThatAreNotLoopsAndTriggersThatAreNotWaypoints) {
    // One waypoint: every trigger leaves the index at 0, and it circles the point.
    Transform* only = trigger("WP", {0, 0.5f, 20});
    AiS* one = vehicle({0, 0.5f, 0}, 0);
    one->waypoints.emplace_back(only);
    // A stray trigger on the way of a two-point route skips a waypoint.
    Transform* a = trigger("A", {100, 0.5f, 40}), *b = trigger("B", {100, 0.5f, -40});
    trigger("Stray", {100, 0.5f, 12});
    AiS* two = vehicle({100, 0.5f, 0}, 0);
    two->waypoints = {Ref<Transform>(a), Ref<Transform>(b)};
    two->WPindexPointer = 0;
    // No waypoints: it drives straight on.
    AiS* none = vehicle({-100, 0.5f, 0}, 90);

    int strayIndex = -1;
    for (int f = 0; f < 30 * 6; ++f) {
        frames(1);
        EXPECT_EQ(one->WPindexPointer, 0);
        if (strayIndex < 0 && two->WPindexPointer != 0) strayIndex = two->WPindexPointer;
    }
    EXPECT_EQ(strayIndex, 1) << "the stray trigger moved it on to B before it reached A";
    EXPECT_NEAR(none->transform().position().z, 0.f, 1e-3f);
    EXPECT_GT(none->transform().position().x, -100.f + 50.f) << "straight along +x";
    EXPECT_LT(distance(one->transform().position(), only->position()), 25.f) << "circling its point";
    EXPECT_TRUE(Log::contains("has no waypoints"));
    EXPECT_TRUE(Log::contains("has one waypoint"));
}

TEST_F(Driving, AWaypointAboveTiltsTheCarAndWheelsSpin) {
    Transform* high = trigger("High", {0, 30, 40});
    AiS* car = vehicle({0, 0, 0}, 0);
    car->waypoints.emplace_back(high);
    GameObject* w = engine.createObject("Wheel", &car->gameObject());
    w->addComponent<wheel>();
    frames(30);
    EXPECT_GT(car->transform().forward().y, 0.3f) << "full 3D turn toward the point";
    // −130 degrees a second about its own x axis: after one second its forward has turned down
    // and back by 130 degrees (forward·(0,0,1) = cos 130°).
    const Vec3 f = car->transform().inverseTransformDirection(w->transform().forward());
    EXPECT_NEAR(f.z, std::cos(130.f * kDeg2Rad), 0.05f);
}

TEST_F(Driving, AWreckStopsSteeringAndCoastsToAStand) {
    Transform* wp = trigger("WP", {0, 0.5f, 200});
    AiS* car = vehicle({0, 0.5f, 0}, 0);
    car->waypoints.emplace_back(wp);
    GameObject* bar = engine.createObject("Bar", &car->gameObject());
    auto* s = bar->addComponent<Slider>();
    s->setValueWithoutNotify(1.f);
    auto* d = car->gameObject().addComponent<DamageManager1>();
    d->healthCar = s;
    frames(30);
    ASSERT_EQ(car->currentSpeed, car->speedLimit);
    d->ApplyDamage1(10);  // one explosion kills a DamageManager1 vehicle (removed 2 s later)
    frames(25);
    EXPECT_TRUE(car->wrecked());
    EXPECT_TRUE(car->slowState);
    EXPECT_EQ(car->currentSpeed, 0.f);
    const Vec3 p = car->transform().position();
    frames(10);
    EXPECT_EQ(car->transform().position(), p);
}

}  // namespace
