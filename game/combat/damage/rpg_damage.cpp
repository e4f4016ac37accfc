/*
 * Takes a rocket from arming to removal, once per use. start(), the physics step and a contact all
 * call arm(), so whichever comes first does the setup. The player's shot blasts and then shows the
 * effect, while the timer only shows it. spent_ blocks a second detonation until reused() clears
 * it together with armed_.
 */
#include "game/combat/damage/rpg_damage.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"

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
    // With TimeActive 3, a rocket armed at 10 s goes off on the first physics step at or after 13
    // s.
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

void RPGdamage::ExplosionDamage() { blast(ExplosionRadius, ExplosionForce, true); }

void RPGdamage::Active() {
    if (!Effect.empty())
        if (AudioSource* own = gameObject().getComponent<AudioSource>()) own->setEnabled(true);
    showEffect(kEffectLife);
    removeSelf();
    spent_ = true;
}

}  // namespace mk
