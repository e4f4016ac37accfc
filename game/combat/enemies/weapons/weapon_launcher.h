#pragma once
/// An enemy's gun or rocket launcher: creates projectile objects with spread from its muzzle
/// points in turn, with a muzzle flash, an ejected case, a sound and a recoil spin; counts a
/// magazine and reloads it; optionally locks on to the nearest tagged object in front of it and
/// hands the lock to its missiles.
///
/// Shot (Shoot, called by the weapon controller each physics step while the game is played):
///   without InfinityAmmo nothing while Ammo < 1 (with it Ammo is set to 1 first); a shot only
///   when the game time exceeds nextFireTime + FireRate, and nextFireTime moves to now +
///   FireRate after it, so shots are at least 2 × FireRate apart. Each projectile flies along
///   forward + (three randoms in ±Spread) / 100, gets the Owner (its damage and mover) and the
///   locked target (its mover); with RigidbodyProjectile it starts with the owner's body
///   velocity and is pushed by direction × ForceShoot.
/// Per frame: the recoil spins TorqueObject by torqueTemp (degrees per second) and eases it to
///   zero; the lock-on (Seeker) takes the nearest TargetTag object within DistanceLock and the
///   AimDirection cone after TimeToLock, and drops one that leaves them; an empty magazine
///   starts a ReloadTime reload (SoundReloading, then SoundReloaded and a full magazine).
///
/// Projectiles, flashes and cases come from ReusePool (this launcher's own instances), made
/// while the mission loads (ReadyAhead, for a soldier held back for a wave; otherwise at its
/// first run): as many as can be out at once, one per shot interval of their life (a
/// projectile's life is its mover's). The projectiles' bodies pass through the shooter's from
/// then on. While they wait their bodies are out of the physics world.
/// Faulty set-ups give one log line each and the launcher never fires: no Missile template,
/// no Owner, a negative FireRate, ReloadTime or NumBullet. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/transform.h"
#include "engine/data/field_codec.h"
#include "game/combat/enemies/weapons/weapon_base.h"
#include "game/core/reuse_pool.h"

namespace mk {

class WeaponLauncher : public WeaponBase, public ReadyAhead {
public:
    std::string_view typeName() const override { return "WeaponLauncher"; }

    std::vector<Ref<Transform>> MissileOuter;  ///< muzzle points used in turn (the launcher without)
    TemplateRef Missile;                       ///< the projectile
    float FireRate = 0.1f;                     ///< seconds, see the header comment
    float Spread = 1;                          ///< scatter (hundredths per axis)
    float ForceShoot = 8000;                   ///< push of a projectile body (newtons)
    int32_t NumBullet = 1;                     ///< projectiles per shot
    int32_t Ammo = 10, AmmoMax = 10;           ///< rounds left, magazine size
    bool InfinityAmmo = false;
    float ReloadTime = 1;                      ///< seconds
    bool ShowHUD = true;                       ///< lock-on marks (the game draws none)
    float DistanceLock = 200;                  ///< lock-on range (metres)
    float TimeToLock = 2;                      ///< seconds of aim before a lock
    float AimDirection = 0.8f;                 ///< least cosine between aim and a lockable target
    bool Seeker = false;                       ///< search for targets to lock
    TemplateRef Shell;                         ///< ejected case
    float ShellLifeTime = 4;
    std::vector<Ref<Transform>> ShellOuter;    ///< case point (the first; the launcher without)
    int32_t ShellOutForce = 300;
    TemplateRef Muzzle;                        ///< muzzle flash
    float MuzzleLifeTime = 2;
    std::vector<AudioClipPtr> SoundGun, SoundReloading, SoundReloaded;

    // --- state ---
    float nextFireTime = 0, timetolockcount = 0, reloadTimeTemp = 0, ReloadingProcess = 0;
    Ref<GameObject> target;                    ///< locked target
    Vec3 torqueTemp{};                         ///< current recoil spin
    bool Reloading = false;
    int32_t currentOuter = 0;                  ///< next muzzle point

    /// One pull of the trigger (see the header comment).
    void Shoot();
    /// Drops the lock and restarts the lock timer.
    void Unlock();
    /// True when the set-up is sound (logs the first fault once otherwise).
    bool ready();
    /// Shots fired since the start (for tests, the console and the benchmark).
    int32_t shotsFired() const { return shots_; }

    void start() override { makeReady(); }
    void update() override;

protected:
    void reserveAhead() override;

private:
    void fireOne(const Transform& muzzle, Vec3 direction);
    void ejectCase();
    /// The projectile's damage knows the shooter and its bodies pass through the shooter's.
    void armAgainstOwner(GameObject& p) const;
    void lockOn(float now);
    void reload(float now);
    bool reported_ = false;
    int32_t shots_ = 0;
};

}  // namespace mk
