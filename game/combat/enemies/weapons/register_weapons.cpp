/*
 * Binds the weapon components to names, so that scene data can fill their fields, and adds the
 * tracer mesh and material to the asset registry. registerWeapons() is the entry point: it adds
 * the assets, then describes one type after another, pairing a string with a pointer to a member.
 * Data refers to the string, so renaming a C++ member leaves data working while changing a string
 * does not. The launcher and the movers take their shared fields from WeaponBase through base<>().
 */
#include "game/combat/register_combat.h"

#include "engine/data/asset_registry.h"
#include "engine/data/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_kit.h"
#include "game/combat/enemies/weapons/fire_effect.h"
#include "game/combat/enemies/weapons/movers.h"
#include "game/combat/enemies/weapons/shooter_links.h"
#include "game/combat/enemies/weapons/weapon_controller.h"
#include "game/combat/enemies/weapons/weapon_launcher.h"

namespace mk::game {

namespace {

// Each asset is added only while its name is free, so a second call changes nothing, and a mesh or
// material registered earlier under the same name stays in use.
void registerTracerAssets() {
    // The glowing streak of an enemy round (a long slim capsule along its local Y; the bullet
    // template lays it along the flight) and its unlit colour, bright enough to read at range.
    AssetRegistry& reg = AssetRegistry::global();
    if (!reg.find<Mesh>("enemy_tracer")) reg.add<Mesh>("enemy_tracer", MeshKit::capsule(0.035f, 1.6f, 6, 2));
    if (!reg.find<Material>("tracer")) reg.add<Material>("tracer", Material::create(Color{1.f, 0.78f, 0.35f, 1}, false));
}

}  // namespace

void registerWeapons() {
    registerTracerAssets();
    // The derived types below name this one as their base and do not repeat its fields. Owner and
    // Target are also written at run time: fireOne() overwrites both on a projectile's mover, so
    // values set on a projectile template last only until it is fired.
    registerType<WeaponBase>("WeaponBase")
        .field("Owner", &WeaponBase::Owner)
        .field("Target", &WeaponBase::Target)
        .field("TargetTag", &WeaponBase::TargetTag)
        .field("RigidbodyProjectile", &WeaponBase::RigidbodyProjectile)
        .field("TorqueSpeedAxis", &WeaponBase::TorqueSpeedAxis)
        .field("TorqueObject", &WeaponBase::TorqueObject);

    // LaunchWeapon has two overloads, one with an index and one without. The cast picks the one
    // taking an int32_t; without it the member pointer would be ambiguous.
    registerType<WeaponController>("WeaponController")
        .field("WeaponLists", &WeaponController::WeaponLists)
        .field("CurrentWeapon", &WeaponController::CurrentWeapon)
        .field("WindUp", &WeaponController::WindUp)
        .field("Warning", &WeaponController::Warning)
        .method("LaunchWeapon", static_cast<void (WeaponController::*)(int32_t)>(&WeaponController::LaunchWeapon));

    // Running state is bound along with the settings, so data can give starting values:
    // nextFireTime 5 with FireRate 0.1 holds back the first shot until game time passes 5.1. Mind
    // the case of two names: target is the launcher's own lock, which Shoot() passes on to
    // projectiles, while Target is the inherited field.
    registerType<WeaponLauncher>("WeaponLauncher")
        .base<WeaponBase>()
        .field("MissileOuter", &WeaponLauncher::MissileOuter)
        .field("Missile", &WeaponLauncher::Missile)
        .field("FireRate", &WeaponLauncher::FireRate)
        .field("Spread", &WeaponLauncher::Spread)
        .field("ForceShoot", &WeaponLauncher::ForceShoot)
        .field("NumBullet", &WeaponLauncher::NumBullet)
        .field("Ammo", &WeaponLauncher::Ammo)
        .field("AmmoMax", &WeaponLauncher::AmmoMax)
        .field("InfinityAmmo", &WeaponLauncher::InfinityAmmo)
        .field("ReloadTime", &WeaponLauncher::ReloadTime)
        .field("ShowHUD", &WeaponLauncher::ShowHUD)
        .field("DistanceLock", &WeaponLauncher::DistanceLock)
        .field("TimeToLock", &WeaponLauncher::TimeToLock)
        .field("AimDirection", &WeaponLauncher::AimDirection)
        .field("Seeker", &WeaponLauncher::Seeker)
        .field("Shell", &WeaponLauncher::Shell)
        .field("ShellLifeTime", &WeaponLauncher::ShellLifeTime)
        .field("ShellOuter", &WeaponLauncher::ShellOuter)
        .field("ShellOutForce", &WeaponLauncher::ShellOutForce)
        .field("Muzzle", &WeaponLauncher::Muzzle)
        .field("MuzzleLifeTime", &WeaponLauncher::MuzzleLifeTime)
        .field("SoundGun", &WeaponLauncher::SoundGun)
        .field("SoundReloading", &WeaponLauncher::SoundReloading)
        .field("SoundReloaded", &WeaponLauncher::SoundReloaded)
        .field("nextFireTime", &WeaponLauncher::nextFireTime)
        .field("timetolockcount", &WeaponLauncher::timetolockcount)
        .field("reloadTimeTemp", &WeaponLauncher::reloadTimeTemp)
        .field("ReloadingProcess", &WeaponLauncher::ReloadingProcess)
        .field("target", &WeaponLauncher::target)
        .field("torqueTemp", &WeaponLauncher::torqueTemp)
        .field("Reloading", &WeaponLauncher::Reloading)
        .field("currentOuter", &WeaponLauncher::currentOuter)
        .method("Shoot", &WeaponLauncher::Shoot)
        .method("Unlock", &WeaponLauncher::Unlock);

    // Lifetime is a whole number of seconds here, while the missile has a float spelled LifeTime;
    // data must use the spelling of the type it fills.
    registerType<MoverBullet>("MoverBullet")
        .base<WeaponBase>()
        .field("Lifetime", &MoverBullet::Lifetime)
        .field("Speed", &MoverBullet::Speed)
        .field("SpeedMax", &MoverBullet::SpeedMax)
        .field("SpeedMult", &MoverBullet::SpeedMult);

    // DistanceLock is an integer here but a float on the launcher, and DurationLock counts frames,
    // not seconds. The last two fields, timetorock and timeCount, are counters of the running
    // flight rather than settings.
    registerType<MoverMissile>("MoverMissile")
        .base<WeaponBase>()
        .field("Damping", &MoverMissile::Damping)
        .field("Speed", &MoverMissile::Speed)
        .field("SpeedMax", &MoverMissile::SpeedMax)
        .field("SpeedMult", &MoverMissile::SpeedMult)
        .field("Noise", &MoverMissile::Noise)
        .field("TargetLockDirection", &MoverMissile::TargetLockDirection)
        .field("DistanceLock", &MoverMissile::DistanceLock)
        .field("DurationLock", &MoverMissile::DurationLock)
        .field("Seeker", &MoverMissile::Seeker)
        .field("LifeTime", &MoverMissile::LifeTime)
        .field("locked", &MoverMissile::locked)
        .field("timetorock", &MoverMissile::timetorock)
        .field("timeCount", &MoverMissile::timeCount);

    // aimPoint has a default, so data needs it only when the player's child has another name.
    registerType<AimAtPlayer>("AimAtPlayer").field("aimPoint", &AimAtPlayer::aimPoint);
    // post starts empty, and while it is empty awake() returns at once and the soldier keeps the
    // target it has.
    registerType<FiringPost>("FiringPost").field("post", &FiringPost::post);
    registerType<FireEffect>("FireEffect").field("kind", &FireEffect::kind).field("size", &FireEffect::size);
}

}  // namespace mk::game
