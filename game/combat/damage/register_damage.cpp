/*
 * Registers by name the components for death, vehicle crews, scoring, dead bodies and hit
 * reactions, with the fields that data can fill and the methods that can be called by name.
 * registerDamage() is the entry point and runs both helpers. The strings are what data and named
 * calls go by, so they keep their spelling even when a C++ member is renamed. vehicle_damage.h
 * only forward-declares Slider and AudioSource; the engine includes here supply their full types.
 */
#include "engine/data/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/slider.h"
#include "engine/audio/audio_source.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/damage/damage_reactions.h"
#include "game/combat/damage/ragdoll_body.h"
#include "game/combat/damage/score_manager.h"
#include "game/combat/damage/vehicle_crew.h"
#include "game/combat/damage/vehicle_damage.h"
#include "game/combat/register_combat.h"

namespace mk::game {

namespace {

void registerDeath() {
    registerType<DamageManager>("DamageManager")
        .field("deadbody", &DamageManager::deadbody)
        .field("hp", &DamageManager::hp)
        .field("Score", &DamageManager::Score)
        .field("distancedamage", &DamageManager::distancedamage)
        .method("Dead", &DamageManager::Dead)
        .method("DeadByBlast", &DamageManager::DeadByBlast)
        .method("AfterDead", &DamageManager::AfterDead)
        .method("AfterDeadByBlast", &DamageManager::AfterDeadByBlast);

    // Abstract, since its step and delay functions are pure virtual, so this entry serves as the
    // base of the two variants below. A stored value for check does not last: start() sets it to
    // true.
    registerType<VehicleDamage>("VehicleDamage")
        .field("healthCar", &VehicleDamage::healthCar)
        .field("Score", &VehicleDamage::Score)
        .field("distancedamage", &VehicleDamage::distancedamage)
        .field("HitSound", &VehicleDamage::HitSound)
        .field("Effect", &VehicleDamage::Effect)
        .field("HP", &VehicleDamage::HP)
        .field("Tank", &VehicleDamage::Tank)
        .field("check", &VehicleDamage::check)
        // Also the player's bullet's "ApplyDamage" message (its float damage, truncated).
        .method("ApplyDamage", &VehicleDamage::ApplyDamage)
        .method("ApplyDamage1", &VehicleDamage::ApplyDamage1)
        .method("Dead", &VehicleDamage::Dead)
        .method("AfterDead", &VehicleDamage::AfterDead)
        .method("Wreck", &VehicleDamage::Wreck);
    // The variants add no fields or methods of their own, only different steps and delays, so
    // naming the base is enough. A new field belongs in the VehicleDamage chain, where both pick
    // it up.
    registerType<DamageManager1>("DamageManager1").base<VehicleDamage>();
    registerType<DamageManager2>("DamageManager2").base<VehicleDamage>();

    // No method is listed because hits reach ApplyDamage() through the BulletDamageReceiver
    // override, not by name.
    registerType<VehicleCrew>("VehicleCrew")
        .field("hp", &VehicleCrew::hp)
        .field("Score", &VehicleCrew::Score)
        .field("vehicle", &VehicleCrew::vehicle)
        .field("deadbody", &VehicleCrew::deadbody);

    // Running state is registered beside the settings, so data can preset it. With showdistance
    // true and timeTemp 0, the pop-up would stay until unscaled time reaches 3 s.
    registerType<ScoreManager>("ScoreManager")
        .field("skin", &ScoreManager::skin)
        .field("Score", &ScoreManager::Score)
        .field("BestDistance", &ScoreManager::BestDistance)
        .field("ShowBest", &ScoreManager::ShowBest)
        .field("lastestDistance", &ScoreManager::lastestDistance)
        .field("timeTemp", &ScoreManager::timeTemp)
        .field("showdistance", &ScoreManager::showdistance)
        .field("scorePlus", &ScoreManager::scorePlus)
        .field("Plate", &ScoreManager::Plate)
        .field("Ink", &ScoreManager::Ink)
        .field("Accent", &ScoreManager::Accent);

    // Only the template data is listed; resting_ and kickDue_ belong to one use of a body and are
    // set by its callbacks.
    registerType<RagdollBody>("RagdollBody")
        .field("look", &RagdollBody::look)
        .field("kickBone", &RagdollBody::kickBone)
        .field("kick", &RagdollBody::kick);
}

void registerReactions() {
    registerType<customDamage>("customDamage").field("explosion", &customDamage::explosion);
    // Registered by name alone, with no field or method open to data.
    registerType<tARGETS>("tARGETS");
    registerType<InstansiateHeadShotText>("InstansiateHeadShotText")
        .field("HeadShotImage", &InstansiateHeadShotText::HeadShotImage)
        .field("BodyShotImage", &InstansiateHeadShotText::BodyShotImage)
        .method("HeadShot", &InstansiateHeadShotText::HeadShot)
        .method("BodyShot", &InstansiateHeadShotText::BodyShot);
    registerType<blackmaterial>("blackmaterial").field("ss", &blackmaterial::ss);
    registerType<BillBoard>("BillBoard").field("target", &BillBoard::target);
    registerType<DestroyMe>("DestroyMe").method("ItsDestroyTime", &DestroyMe::ItsDestroyTime);
    registerType<DestroyAfter>("DestroyAfter").field("delay", &DestroyAfter::delay);
    registerType<RandomVoice>("RandomVoice")
        .field("randomSound", &RandomVoice::randomSound)
        .field("audioSources", &RandomVoice::audioSources);
}

}  // namespace

void registerDamage() {
    registerDeath();
    registerReactions();
}

}  // namespace mk::game
