/*
 * Registers by name the components that deal projectile and explosion damage, and those that take
 * and show it on the player's side. DamageBase holds the fields shared by Damage and RPGdamage,
 * which name it as their base. The other types stand alone and list all they expose. As the lookup
 * goes by string, a renamed C++ member must keep its registered name for existing data to load.
 */
#include "engine/data/type_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/core/transform.h"
#include "game/combat/damage/damage_base.h"
#include "game/combat/damage/explosions.h"
#include "game/combat/damage/hit_direction_marker.h"
#include "game/combat/damage/player_damage_manager.h"
#include "game/combat/damage/rpg_damage.h"
#include "game/combat/register_combat.h"

namespace mk::game {

void registerProjectileDamage() {
    // Effect and Owner matter to the rocket as well: RPGdamage shows its explosion only through
    // Effect, and starts its timer from Owner.
    registerType<DamageBase>("DamageBase")
        .field("Effect", &DamageBase::Effect)
        .field("Owner", &DamageBase::Owner)
        .field("Damage", &DamageBase::Damage)
        .field("TargetTag", &DamageBase::TargetTag);

    registerType<Damage>("Damage")
        .base<DamageBase>()
        .field("Explosive", &Damage::Explosive)
        .field("ExplosionRadius", &Damage::ExplosionRadius)
        .field("ExplosionForce", &Damage::ExplosionForce)
        .field("HitedActive", &Damage::HitedActive)
        .field("TimeActive", &Damage::TimeActive)
        .field("timetemp", &Damage::timetemp)
        .method("Active", &Damage::Active);

    // The radius, force and timer fields are RPGdamage's own members, not DamageBase's, so they
    // are listed here again although Damage has the same names. A change to one chain does not
    // reach the other.
    registerType<RPGdamage>("RPGdamage")
        .base<DamageBase>()
        .field("ExplosionRadius", &RPGdamage::ExplosionRadius)
        .field("ExplosionForce", &RPGdamage::ExplosionForce)
        .field("HitedActive", &RPGdamage::HitedActive)
        .field("TimeActive", &RPGdamage::TimeActive)
        .field("timetemp", &RPGdamage::timetemp)
        .method("ExplosionDamage", &RPGdamage::ExplosionDamage)
        .method("Active", &RPGdamage::Active);

    // Neither this type nor ExplosionObject names a base, so the Force and Sounds they have in
    // common are registered separately for each.
    registerType<Explosion>("Explosion")
        .field("Force", &Explosion::Force)
        .field("Radius", &Explosion::Radius)
        .field("Sounds", &Explosion::Sounds);
    registerType<ExplosionObject>("ExplosionObject")
        .field("Force", &ExplosionObject::Force)
        .field("DebrisTemplate", &ExplosionObject::DebrisTemplate)
        .field("Num", &ExplosionObject::Num)
        .field("Scale", &ExplosionObject::Scale)
        .field("Sounds", &ExplosionObject::Sounds)
        .field("LifeTimeObject", &ExplosionObject::LifeTimeObject)
        .field("RandomScale", &ExplosionObject::RandomScale);

    // ApplyDamage, Dead and ShowDangerSheet can be called by name, so their strings must match
    // what the callers send.
    registerType<PlayerDamageManager>("PlayerDamageManager")
        .field("healthCar", &PlayerDamageManager::healthCar)
        .field("HitSound", &PlayerDamageManager::HitSound)
        .field("Effect", &PlayerDamageManager::Effect)
        .field("dangerSheet", &PlayerDamageManager::dangerSheet)
        .field("hitMarker", &PlayerDamageManager::hitMarker)
        .method("ApplyDamage", &PlayerDamageManager::ApplyDamage)
        .method("Dead", &PlayerDamageManager::Dead)
        .method("ShowDangerSheet", &PlayerDamageManager::ShowDangerSheet);

    // Fields only: nothing on the marker can be called by name.
    registerType<HitDirectionMarker>("HitDirectionMarker")
        .field("Arrow", &HitDirectionMarker::Arrow)
        .field("View", &HitDirectionMarker::View)
        .field("showTime", &HitDirectionMarker::showTime)
        .field("margin", &HitDirectionMarker::margin)
        .field("length", &HitDirectionMarker::length)
        .field("thickness", &HitDirectionMarker::thickness)
        .field("keepClear", &HitDirectionMarker::keepClear)
        .field("clearance", &HitDirectionMarker::clearance);
}

}  // namespace mk::game
