#include "game/combat/damage/rpg_damage.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/damage/explosions.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/enemies/weapons/fire_helpers.h"
#include "game/combat/damage/vehicle_damage.h"

namespace mk {

namespace {
constexpr float kEffectLife = 5.f;  // seconds the explosion stays
}

void RPGdamage::arm() {
    if (armed_) return;
    armed_ = true;
    if (GameObject* owner = Owner.get(); owner && owner->getComponent<Collider>()) {
        ignoreOwner();
        timetemp = static_cast<float>(gameObject().engine().time().time);
    }
}

void RPGdamage::reused() {
    armed_ = false;
    spent_ = false;
}

void RPGdamage::fixedUpdate() {
    arm();
    if (HitedActive || spent_) return;
    if (gameObject().engine().time().time >= timetemp + TimeActive) Active();
}

void RPGdamage::onCollisionEnter(const Collision& c) {
    if (spent_ || !c.gameObject) return;
    arm();
    if (c.gameObject->compareTag("bullet")) shotByPlayer();
}

void RPGdamage::shotByPlayer() {
    if (spent_) return;
    ExplosionDamage();
    Active();
}

void RPGdamage::ExplosionDamage() {
    if (ExplosionRadius < 0.f) {
        fire::reportOnce(reportedRadius_, *this, "ExplosionRadius is negative; the blast does nothing");
        return;
    }
    const Vec3 at = transform().position();
    blast::collect(gameObject().engine(), at, ExplosionRadius, blastHits_);
    for (Collider* c : blastHits_) {
        GameObject& g = c->gameObject();
        if (auto* v1 = g.getComponent<DamageManager1>()) v1->ApplyDamage1(DamageBase::Damage);
        if (auto* soldier = g.getComponent<DamageManager>()) soldier->DeadByBlast();
        if (auto* v2 = g.getComponent<DamageManager2>()) v2->ApplyDamage(DamageBase::Damage);
        if (auto* rb = g.getComponent<Rigidbody>()) blast::push(*rb, ExplosionForce, at, ExplosionRadius);
    }
}

void RPGdamage::Active() {
    Engine& e = gameObject().engine();
    if (!Effect.empty()) {
        if (AudioSource* own = gameObject().getComponent<AudioSource>()) own->setEnabled(true);
        ReusePool& pool = ReusePool::of(e);
        if (GameObject* fx = pool.take(Effect.name, transform().position(), transform().rotation()))
            pool.release(fx, kEffectLife);
    }
    removeSelf();
    spent_ = true;
}

}  // namespace mk
