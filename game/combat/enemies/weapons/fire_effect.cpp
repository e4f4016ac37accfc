/*
 * Turns a kind name and a scale into settings for the particle emitter on the same object, then
 * starts it. The settings are written once, on awake; a pooled object that is used again only
 * restarts its emitter with what was written then. A kind or size changed after awake therefore
 * has no effect. Looping kinds emit at a steady rate, the others throw one burst.
 */
#include "game/combat/enemies/weapons/fire_effect.h"

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"

namespace mk {

namespace {

// Writes the shared defaults first, then what the kind changes. k scales particle sizes (and the
// wreck smoke's emitter radius) but not speeds or lifetimes: a fireball with k = 2 has sizes from
// 2.4 to 5.2 and still flies at 3 to 9.
void setUp(ParticleSystem& ps, const std::string& kind, float k) {
    ps.looping = false;
    ps.duration = 0.5f;
    ps.rateOverTime = 0;
    ps.startDelay = 0;
    ps.gravityModifier = 0;
    ps.drag = 0;
    ps.radius = 0;
    // World space leaves particles where they were emitted, so a flying rocket draws a trail
    // instead of dragging its smoke along.
    ps.simulationSpace = SimulationSpace::World;
    ParticleBurst burst;
    if (kind == "smoke") {
        ps.looping = true;
        ps.duration = 1;
        ps.rateOverTime = 60;
        ps.startLifetimeMin = 0.8f, ps.startLifetimeMax = 1.4f;
        ps.startSpeedMin = 0.2f, ps.startSpeedMax = 0.8f;
        ps.startSizeMin = 0.25f * k, ps.startSizeMax = 0.45f * k;
        ps.startColor = Color{0.78f, 0.78f, 0.76f, 0.7f};
        ps.coneAngle = 180;
        ps.sizeOverLife.keys = {{0, 0.6f}, {1, 3.f}};
        ps.colorOverLife.keys = {{0, Color::white()}, {1, Color{1, 1, 1, 0}}};
        // Looping kinds clear the bursts and return here, before the last line of the function
        // would give them one.
        ps.bursts.clear();
        return;
    }
    if (kind == "wrecksmoke") {  // a burning wreck: dark, slow, rising for as long as it lasts
        ps.looping = true;
        ps.duration = 1;
        ps.rateOverTime = 14;
        ps.startLifetimeMin = 2.f, ps.startLifetimeMax = 3.5f;
        ps.startSpeedMin = 1.5f, ps.startSpeedMax = 3;
        ps.startSizeMin = 0.8f * k, ps.startSizeMax = 1.6f * k;
        ps.startColor = Color{0.12f, 0.11f, 0.1f, 0.75f};
        ps.gravityModifier = -0.15f;
        ps.drag = 0.5f;
        ps.coneAngle = 15;
        ps.radius = 0.8f * k;
        // Room to spare: 14 a second living at most 3.5 s makes about 49 alive at once.
        ps.maxParticles = 80;
        ps.sizeOverLife.keys = {{0, 0.5f}, {1, 3.f}};
        ps.colorOverLife.keys = {{0, Color{1, 1, 1, 0.9f}}, {1, Color{1, 1, 1, 0}}};
        ps.bursts.clear();
        return;
    }
    if (kind == "fireball") {
        burst.minCount = 26, burst.maxCount = 34;
        ps.startLifetimeMin = 0.3f, ps.startLifetimeMax = 0.7f;
        ps.startSpeedMin = 3, ps.startSpeedMax = 9;
        ps.startSizeMin = 1.2f * k, ps.startSizeMax = 2.6f * k;
        ps.startColor = Color{1.f, 0.62f, 0.2f, 1};
        ps.coneAngle = 180;
        ps.drag = 2;
        ps.sizeOverLife.keys = {{0, 0.5f}, {1, 1.6f}};
        // The last key has alpha 0, so particles fade out instead of vanishing at full strength.
        ps.colorOverLife.keys = {{0, Color{1, 1, 0.8f, 1}}, {0.5f, Color{1, 0.5f, 0.15f, 0.9f}}, {1, Color{0.3f, 0.1f, 0.05f, 0}}};
    } else if (kind == "blastsmoke") {
        burst.minCount = 14, burst.maxCount = 20;
        ps.startLifetimeMin = 1.5f, ps.startLifetimeMax = 2.8f;
        ps.startSpeedMin = 1, ps.startSpeedMax = 3;
        ps.startSizeMin = 1.5f * k, ps.startSizeMax = 3.f * k;
        ps.startColor = Color{0.22f, 0.2f, 0.19f, 0.85f};
        ps.gravityModifier = -0.08f;
        ps.coneAngle = 60;
        ps.drag = 0.8f;
        ps.sizeOverLife.keys = {{0, 0.6f}, {1, 2.2f}};
        ps.colorOverLife.keys = {{0, Color::white()}, {1, Color{1, 1, 1, 0}}};
    } else if (kind == "impact") {
        burst.minCount = 8, burst.maxCount = 12;
        ps.startLifetimeMin = 0.4f, ps.startLifetimeMax = 0.9f;
        ps.startSpeedMin = 0.8f, ps.startSpeedMax = 2.5f;
        ps.startSizeMin = 0.2f * k, ps.startSizeMax = 0.45f * k;
        ps.startColor = Color{0.55f, 0.48f, 0.38f, 0.8f};
        ps.gravityModifier = 0.15f;
        ps.drag = 1.5f;
        ps.coneAngle = 60;
        ps.sizeOverLife.keys = {{0, 0.5f}, {1, 2.f}};
        ps.colorOverLife.keys = {{0, Color::white()}, {1, Color{1, 1, 1, 0}}};
    } else {  // muzzle
        // Also the fallback: an unknown kind gets the muzzle flash, without a message.
        burst.minCount = 10, burst.maxCount = 14;
        ps.startLifetimeMin = 0.09f, ps.startLifetimeMax = 0.18f;
        ps.startSpeedMin = 2, ps.startSpeedMax = 6;
        ps.startSizeMin = 0.45f * k, ps.startSizeMax = 0.9f * k;
        ps.startColor = Color{1.f, 0.9f, 0.55f, 1};
        ps.coneAngle = 14;
        // The flash is short and belongs to the barrel, so it moves with its object, unlike the
        // other kinds.
        ps.simulationSpace = SimulationSpace::Local;
        ps.colorOverLife.keys = {{0, Color{1, 1, 0.9f, 1}}, {1, Color{1, 0.5f, 0.1f, 0}}};
    }
    // Replaces the list instead of adding to it, so bursts that the emitter already had do not
    // fire too.
    ps.bursts = {burst};
}

}  // namespace

// Uses the emitter already on the object, if there is one, and overwrites its settings. The stop
// before the play makes it start afresh with them, even if it was already running.
void FireEffect::awake() {
    ParticleSystem* ps = gameObject().getComponent<ParticleSystem>();
    if (!ps) ps = gameObject().addComponent<ParticleSystem>();
    setUp(*ps, kind, size);
    ps->stop(true);
    ps->play();
}

void FireEffect::reused() {
    if (ParticleSystem* ps = gameObject().getComponent<ParticleSystem>()) {
        ps->stop(true);
        ps->play();
    }
}

}  // namespace mk
