#pragma once
// A headless physics context for the tests: a fresh engine, helpers that build bodies and
// colliders, simulate(seconds) in whole physics steps, and a recorder of contact events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/joints.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"

namespace mk::test {

/// Writes every contact and trigger call it gets as "<kind>:<other object's name>".
class EventRecorder : public Component {
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    void onCollisionEnter(const Collision& c) override { add("CE", c); }
    void onCollisionStay(const Collision& c) override { stays++; (void)c; }
    void onCollisionExit(const Collision& c) override { add("CX", c); }
    void onTriggerEnter(Collider& c) override { events.push_back("TE:" + c.gameObject().name()); }
    void onTriggerStay(Collider&) override { stays++; }
    void onTriggerExit(Collider& c) override { events.push_back("TX:" + c.gameObject().name()); }
    int stays = 0;

private:
    void add(const char* kind, const Collision& c) {
        events.push_back(std::string(kind) + ":" + c.gameObject->name());
        collisions.push_back(c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::of(engine);

    void SetUp() override {
        Log::clear();
        Log::setEcho(false);
    }
    void TearDown() override { Log::resetEcho(); }

    GameObject* object(const std::string& name, Vec3 pos, int layer = 0) {
        GameObject* g = engine.createObject(name);
        g->transform().setPosition(pos);
        g->setLayer(layer);
        return g;
    }
    /// A static box of full size at pos.
    GameObject* createBox(const std::string& name, Vec3 pos, Vec3 size, int layer = 0) {
        GameObject* g = object(name, pos, layer);
        g->addComponent<BoxCollider>(Vec3{}, size);
        return g;
    }
    /// A 200 × 1 × 200 floor whose top is at y = 0.
    GameObject* createFloor() { return createBox("Floor", {0, -0.5f, 0}, {200, 1, 200}); }
    Rigidbody* createDynamicBox(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}) {
        GameObject* g = createBox(name, pos, size);
        return g->addComponent<Rigidbody>();
    }
    Rigidbody* createDynamicSphere(const std::string& name, Vec3 pos, float radius = 0.5f) {
        GameObject* g = object(name, pos);
        g->addComponent<SphereCollider>(Vec3{}, radius);
        return g->addComponent<Rigidbody>();
    }
    /// Runs whole frames of one physics step each.
    void simulate(float seconds) {
        float dt = engine.time().fixedDeltaTime;
        int steps = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < steps; ++i) engine.frame(dt);
    }
};

}  // namespace mk::test
