#include "game/combat/damage/damage_base.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/damage/explosions.h"
#include "game/combat/enemies/weapons/fire_helpers.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/damage/vehicle_damage.h"

namespace mk {

namespace {

// What the player's bullet sends up from every collider it strikes.
constexpr std::string_view kShotMessage = "ApplyDamage";
constexpr float kEffectLife = 3.f;  // seconds an effect of a projectile stays

template <class F>
void forEachCollider(GameObject& g, F&& f) {
    g.forEachComponent<Collider>(f);
    for (int i = 0; i < g.childCount(); ++i) forEachCollider(*g.child(i), f);
}

}  // namespace

// --- DamageBase -------------------------------------------------------------------------------

void DamageBase::ignoreOwner() {
    GameObject* owner = Owner.get();
    if (!owner || ignoredOwner_.get() == owner) return;
    ignoredOwner_ = Ref<GameObject>(owner);
    PhysicsWorld& world = PhysicsWorld::of(gameObject().engine());
    forEachCollider(gameObject(), [&](Collider* mine) {
        forEachCollider(*owner, [&](Collider* theirs) { world.ignoreCollision(*mine, *theirs); });
    });
}

bool DamageBase::fromOwner(const GameObject& g) const {
    const GameObject* owner = Owner.get();
    return owner && (&g == owner || g.isDescendantOf(*owner));
}

bool DamageBase::onMessage(std::string_view name, const Value&) {
    if (name != kShotMessage) return false;
    shotByPlayer();
    return true;
}

void DamageBase::awake() {
    // Two for each projectile made ahead (one goes off twice when the player's shot sets it
    // off), up to 16 shared by all: effects stay 3 s, and a launcher's projectiles are handed
    // out again sooner than that when their flights are short. A projectile built for a shot
    // leaves its effects to be built when it goes off, rather than in the frame of the volley.
    constexpr size_t kPerProjectile = 2, kEffectsReady = 16;
    if (Effect.empty()) return;
    ReusePool& pool = ReusePool::of(gameObject().engine());
    if (!pool.reserving()) return;
    pool.reserve(Effect.name, std::min(pool.count(Effect.name) + kPerProjectile, kEffectsReady));
}

void DamageBase::removeSelf() { ReusePool::of(gameObject().engine()).release(&gameObject()); }

void DamageBase::showEffect(float life) {
    if (Effect.empty()) return;
    ReusePool& pool = ReusePool::of(gameObject().engine());
    if (GameObject* fx = pool.take(Effect.name, transform().position(), transform().rotation()))
        pool.release(fx, life);
}

void DamageBase::blast(float radius, float force, bool killSoldiers) {
    if (radius < 0.f) {
        fire::reportOnce(reportedRadius_, *this, "ExplosionRadius is negative; the blast does nothing");
        return;
    }
    const Vec3 at = transform().position();
    blast::collect(gameObject().engine(), at, radius, blastHits_);
    for (Collider* c : blastHits_) {
        GameObject& g = c->gameObject();
        if (auto* v1 = g.getComponent<DamageManager1>()) v1->ApplyDamage1(Damage);
        if (killSoldiers)
            if (auto* soldier = g.getComponent<DamageManager>()) soldier->DeadByBlast();
        if (auto* v2 = g.getComponent<DamageManager2>()) v2->ApplyDamage(Damage);
        if (auto* rb = g.getComponent<Rigidbody>()) blast::push(*rb, force, at, radius);
    }
}

// --- Damage -----------------------------------------------------------------------------------

void Damage::arm() {
    if (armed_) return;
    armed_ = true;
    ignoreOwner();
    timetemp = static_cast<float>(gameObject().engine().time().time);
}

void Damage::reused() {
    armed_ = false;
    spent_ = false;
}

void Damage::update() {
    arm();
    if (HitedActive || spent_) return;
    if (gameObject().engine().time().time >= timetemp + TimeActive) Active();
}

void Damage::onCollisionEnter(const Collision& c) {
    if (spent_ || !c.gameObject) return;
    arm();
    if (fromOwner(*c.gameObject)) return;
    touched(*c.gameObject);
}

void Damage::shotByPlayer() {
    if (spent_) return;
    Active();
    Active();
}

void Damage::touched(GameObject& other) {
    if (other.compareTag("bullet")) Active();
    if (!Explosive) contactDamage(other);
    Active();
}

void Damage::Active() {
    showEffect(kEffectLife);
    if (Explosive) blast(ExplosionRadius, ExplosionForce, false);
    removeSelf();
    spent_ = true;
}

void Damage::contactDamage(GameObject& struck) {
    if (auto* v1 = struck.getComponent<DamageManager1>()) v1->ApplyDamage(DamageBase::Damage);
    if (auto* v2 = struck.getComponent<DamageManager2>()) v2->ApplyDamage1(DamageBase::Damage);
}

}  // namespace mk
