/*
 * Finds what a blast reaches, pushes it, and throws debris. Both components split the work the
 * same way: start prepares storage or pooled pieces, then fires unless the copy is resting, and a
 * later hand-out reaches fire through reused. The sound plays before the settings are checked, so
 * a blast with a bad Radius or Num is still heard.
 */
#include "game/combat/damage/explosions.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/enemies/weapons/fire_helpers.h"

namespace mk {

namespace blast {

void collect(Engine& engine, Vec3 centre, float radius, std::vector<Collider*>& out) {
    out.clear();
    // Written as a negation so that NaN is refused along with zero and negative radii; out is
    // already empty by then.
    if (!(radius > 0.f)) return;
    PhysicsWorld::of(engine).overlapSphere(centre, radius, kAllLayers, out);
}

void push(Rigidbody& body, float force, Vec3 centre, float radius) {
    body.addExplosionForce(force, centre, radius, kUpwardsModifier, ForceMode::Force);
}

}  // namespace blast

void Explosion::start() {
    // Room for what a blast usually reaches, made before the blast.
    constexpr size_t kReach = 64;
    hits_.reserve(kReach);
    pushed_.reserve(kReach);
    if (!resting_) fire();
}

void Explosion::fire() {
    Engine& e = gameObject().engine();
    const Vec3 at = transform().position();
    fire::playRandom(e, Sounds, &gameObject(), at);
    if (Radius < 0) {
        fire::reportOnce(reported_, *this, "Radius is negative; nothing is pushed");
        return;
    }
    blast::collect(e, at, static_cast<float>(Radius), hits_);
    pushed_.clear();
    for (Collider* c : hits_) {
        Rigidbody* rb = c->attachedRigidbody();
        // A body with several colliders appears once per collider in hits_. Without this check one
        // with three colliders would take three times the force.
        if (!rb || std::find(pushed_.begin(), pushed_.end(), rb) != pushed_.end()) continue;
        pushed_.push_back(rb);
        blast::push(*rb, static_cast<float>(Force), at, static_cast<float>(Radius));
    }
}

void ExplosionObject::start() {
    // A blast the pool keeps has its pieces made with it; one made for a single use has not.
    ReusePool& pool = ReusePool::of(gameObject().engine());
    bool pooled = false;
    // The pool may hold an ancestor rather than this object, so the whole parent chain is
    // searched.
    for (const GameObject* g = &gameObject(); g && !pooled; g = g->parent()) pooled = pool.holds(g);
    if (pooled && !DebrisTemplate.empty() && Num > 0)
        pool.reserve(DebrisTemplate.name, pool.count(DebrisTemplate.name) + static_cast<size_t>(Num));
    if (!resting_) fire();
}

void ExplosionObject::fire() {
    Engine& e = gameObject().engine();
    const Vec3 at = transform().position();
    fire::playRandom(e, Sounds, &gameObject(), at);
    if (DebrisTemplate.empty()) return;
    // Num 0 passes this check and simply throws nothing, without a log line.
    if (Num < 0 || Scale < 1) {
        fire::reportOnce(reported_, *this, "Num is negative or Scale below 1; no debris");
        return;
    }
    Random& r = e.effectsRandom();  // where debris flies is for the eye, not the game
    ReusePool& pool = ReusePool::of(e);
    for (int i = 0; i < Num; ++i) {
        // Whole steps with the upper bound excluded, shrunk by 0.1 below: x and z run from -1.0 to
        // 0.9, y from -1.0 to 1.9, so debris starts mostly above the centre.
        const Vec3 offset{static_cast<float>(r.range(-10, 10)), static_cast<float>(r.range(-10, 20)),
                          static_cast<float>(r.range(-10, 10))};
        GameObject* piece = pool.take(DebrisTemplate.name, at + offset * 0.1f, transform().rotation());
        if (!piece) return;
        // The Scale > 1 test keeps the random range from being empty; Scale 20 gives 1 to 19.
        const int scale = RandomScale && Scale > 1 ? r.range(1, Scale) : Scale;
        piece->transform().setLocalScale(Vec3::one() * static_cast<float>(scale));
        if (Rigidbody* rb = piece->getComponent<Rigidbody>())
            rb->addForce({r.range(-Force.x, Force.x), r.range(-Force.y, Force.y), r.range(-Force.z, Force.z)});
        // The return is booked at the throw, so the piece needs no timer component of its own.
        pool.release(piece, LifeTimeObject);
    }
}

}  // namespace mk
