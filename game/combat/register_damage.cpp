/*
 * Puts the components for damage, death, score, hit reactions and the bullet camera into the data
 * type registry, pairing string names with C++ types and member pointers. registerDamage is the
 * entry point and runs three local helpers, one per group. The helpers only make registrations and
 * share no state. Where a type names a base, that base is registered earlier in the same helper.
 * The strings are separate from the C++ identifiers, so renaming a member leaves its registered
 * name as it was.
 */
#include "game/combat/register_damage.h"

#include "engine/data/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/slider.h"
#include "engine/audio/audio_source.h"
#include "game/combat/action_camera.h"
#include "game/combat/action_preset.h"
#include "game/combat/damage_manager.h"
#include "game/combat/damage_reactions.h"
#include "game/combat/ragdoll_body.h"
#include "game/combat/score_manager.h"
#include "game/combat/vehicle_damage.h"

namespace mk::game {

namespace {

void registerDeath() {
    // The compiler checks the member pointer but not the string beside it: a misspelt string still
    // builds, and the entry is then registered under the misspelt name.
    registerType<DamageManager>("DamageManager")
        .field("deadbody", &DamageManager::deadbody)
        .field("hp", &DamageManager::hp)
        .field("Score", &DamageManager::Score)
        .field("distancedamage", &DamageManager::distancedamage)
        .method("Dead", &DamageManager::Dead)
        .method("DeadByBlast", &DamageManager::DeadByBlast)
        .method("AfterDead", &DamageManager::AfterDead)
        .method("AfterDeadByBlast", &DamageManager::AfterDeadByBlast);

    // Unlike DamageManager, this type registers no blast variants of Dead and AfterDead, but it
    // does register two methods that apply damage.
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
        .method("AfterDead", &VehicleDamage::AfterDead);
    // DamageManager1 and DamageManager2 list no members here and name VehicleDamage as their base,
    // not DamageManager as their names suggest. A change to the VehicleDamage entries above has to
    // suit all three types.
    registerType<DamageManager1>("DamageManager1").base<VehicleDamage>();
    registerType<DamageManager2>("DamageManager2").base<VehicleDamage>();

    // "Score" is also registered on DamageManager and VehicleDamage; each entry points at its own
    // class's member. The key "lastestDistance" is spelt like the member, and altering the string
    // changes the registered name.
    registerType<ScoreManager>("ScoreManager")
        .field("skin", &ScoreManager::skin)
        .field("Score", &ScoreManager::Score)
        .field("BestDistance", &ScoreManager::BestDistance)
        .field("lastestDistance", &ScoreManager::lastestDistance)
        .field("timeTemp", &ScoreManager::timeTemp)
        .field("showdistance", &ScoreManager::showdistance)
        .field("scorePlus", &ScoreManager::scorePlus);

    registerType<RagdollBody>("RagdollBody")
        .field("look", &RagdollBody::look)
        .field("kickBone", &RagdollBody::kickBone)
        .field("kick", &RagdollBody::kick);
}

// No type in this group names a base, so the order of these registrations carries no dependency.
void registerReactions() {
    registerType<customDamage>("customDamage").field("explosion", &customDamage::explosion);
    // Registered by name alone, with no field or method exposed.
    registerType<tARGETS>("tARGETS");
    registerType<InstansiateHeadShotText>("InstansiateHeadShotText")
        .field("HeadShotImage", &InstansiateHeadShotText::HeadShotImage)
        .field("BodyShotImage", &InstansiateHeadShotText::BodyShotImage)
        .method("HeadShot", &InstansiateHeadShotText::HeadShot)
        .method("BodyShot", &InstansiateHeadShotText::BodyShot);
    registerType<blackmaterial>("blackmaterial").field("ss", &blackmaterial::ss);
    registerType<BillBoard>("BillBoard").field("target", &BillBoard::target);
    // DestroyMe exposes a method and no field, DestroyAfter a field and no method.
    registerType<DestroyMe>("DestroyMe").method("ItsDestroyTime", &DestroyMe::ItsDestroyTime);
    registerType<DestroyAfter>("DestroyAfter").field("delay", &DestroyAfter::delay);
    registerType<RandomVoice>("RandomVoice")
        .field("randomSound", &RandomVoice::randomSound)
        .field("audioSources", &RandomVoice::audioSources);
}

// Local to this source file. register_combat.h declares another registerBulletCamera in mk::game;
// the unnamed namespace keeps the two apart at link time, but including that header here would
// make the unqualified call in registerDamage ambiguous.
void registerBulletCamera() {
    using C = AS_ActionCamera;
    registerType<C>("AS_ActionCamera")
        .field("ActionPresets", &C::ActionPresets)
        .field("FOVTarget", &C::FOVTarget)
        .field("ObjectLookAt", &C::ObjectLookAt)
        .field("ObjectFollowing", &C::ObjectFollowing)
        .field("ObjectLookAtRoot", &C::ObjectLookAtRoot)
        .field("PositionHit", &C::PositionHit)
        .field("Raduis", &C::Raduis)
        .field("TimeDuration", &C::TimeDuration)
        .field("SlowTimeDuration", &C::SlowTimeDuration)
        .field("RandomIndex", &C::RandomIndex)
        .field("PresetIndex", &C::PresetIndex)
        .field("InAction", &C::InAction)
        .field("Detected", &C::Detected)
        .field("HitTarget", &C::HitTarget)
        .field("TimeChangeSpeed", &C::TimeChangeSpeed)
        .field("timeScaleTarget", &C::timeScaleTarget)
        .field("timeSetByASK", &C::timeSetByASK)
        .field("HaveAnotherTimeSytem", &C::HaveAnotherTimeSytem)
        .field("Follow", &C::Follow)
        .field("Length", &C::Length)
        .field("LengthMult", &C::LengthMult)
        .field("Damping", &C::Damping)
        .field("IgnoreCameraLayer", &C::IgnoreCameraLayer)
        .field("ColliderOffset", &C::ColliderOffset)
        .field("SpotLight", &C::SpotLight)
        .field("MainCamera", &C::MainCamera)
        .field("CameraOffset", &C::CameraOffset)
        .field("LookAtOffset", &C::LookAtOffset)
        .field("CollisionEnabled", &C::CollisionEnabled)
        .method("ActionBullet", &C::ActionBullet)
        .method("setTarget", &C::setTarget)
        .method("SetLookAtPosition", &C::SetLookAtPosition)
        .method("TimeSet", &C::TimeSet)
        .method("TimeSetNow", &C::TimeSetNow)
        .method("ClearTarget", &C::ClearTarget)
        .method("ResetFOV", &C::ResetFOV);

    // ActionCam is registered once, on the base of the presets. ZoomMulti is not part of this base
    // entry, so the presets that declare it register it themselves.
    registerType<AS_ActionPreset>("AS_ActionPreset").field("ActionCam", &AS_ActionPreset::ActionCam);
    registerType<AP_BulletFollowPreset>("AP_BulletFollowPreset")
        .base<AS_ActionPreset>()
        .field("ZoomMulti", &AP_BulletFollowPreset::ZoomMulti)
        .method("Shake", &AP_BulletFollowPreset::Shake)
        .method("ResetFOV", &AP_BulletFollowPreset::ResetFOV);
    registerType<AP_FastHit>("AP_FastHit").base<AS_ActionPreset>().field("ZoomMulti", &AP_FastHit::ZoomMulti);
    registerType<AP_HitSlowPreset>("AP_HitSlowPreset")
        .base<AS_ActionPreset>()
        .field("ZoomMulti", &AP_HitSlowPreset::ZoomMulti);
    // Two levels deep: its base is AP_HitSlowPreset, which registers ZoomMulti and in turn names
    // AS_ActionPreset, which registers ActionCam.
    registerType<AP_SlowHitPreset>("AP_SlowHitPreset").base<AP_HitSlowPreset>();
    registerType<AP_Slowmotion>("AP_Slowmotion").base<AS_ActionPreset>().field("ZoomMulti", &AP_Slowmotion::ZoomMulti);
}

}  // namespace

// The three groups can run in any order, since no type in one names a base from another.
void registerDamage() {
    registerDeath();
    registerReactions();
    registerBulletCamera();
}

}  // namespace mk::game
