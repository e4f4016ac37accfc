#pragma once
// A small headless world for the soldier tests: a fresh engine with physics, a flat floor, and
// soldiers built from the game's humanoid model with a character controller, the default clips
// and an Enemy heading for a target point.

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "game/combat/enemies/enemy.h"
#include "tests/game/combat/enemies/soldier_kit.h"

namespace mk::test {

/// Stands in for the enemy weapon controller: Enemy switches components by this type name.
class FakeWeaponController : public Component {
public:
    std::string_view typeName() const override { return "WeaponController"; }
};

class EnemyTest : public ::testing::Test {
protected:
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::of(engine);
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        Log::clear();
        Log::setEcho(false);
        GameObject* floor = engine.createObject("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>()->setSize({400, 1, 400});
    }
    void TearDown() override { Log::resetEcho(); }

    /// A soldier standing at pos, heading for target, in the given state. Built in a creation
    /// batch, as the data loader does, so the Enemy wakes with its target set.
    Enemy* soldier(Vec3 pos, Vec3 target, int state) {
        Engine::CreationBatch batch(engine);
        GameObject* root = buildTestSoldier(engine);
        root->transform().setPosition(pos);
        auto* cc = root->addComponent<CharacterController>();
        cc->setRadius(0.3f);
        cc->setHeight(1.8f);
        cc->setCenter({0, 0.9f, 0});
        auto* anim = root->addComponent<Animation>();
        for (const char* clip : {"Run", "Idle", "Walk", "ShootStraight"})
            anim->addClip(testSoldierClip(clip));
        GameObject* point = engine.createObject("Target");
        point->transform().setPosition(target);
        auto* e = root->addComponent<Enemy>();
        e->targetTransform = &point->transform();
        e->state = state;
        return e;
    }

    void run(float seconds) {
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.frame(kDt);
    }
    void frame() { engine.frame(kDt); }

    /// The clip with the most weight right now ("" when none plays).
    static std::string dominantClip(Animation& a) {
        std::string best;
        float w = 0.f;
        for (const char* c : {"Run", "Idle", "Walk", "ShootStraight"}) {
            const AnimationState* s = a.state(c);
            if (s && s->enabled && s->weight > w) {
                w = s->weight;
                best = c;
            }
        }
        return best;
    }
};

}  // namespace mk::test
