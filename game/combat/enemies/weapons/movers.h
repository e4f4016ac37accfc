#pragma once
/// The flight of enemy projectiles.
///  - MoverBullet: a straight round. Removed Lifetime seconds after its first run (0: at
///    once). Each physics step its body flies along its forward at Speed (or, as a free body
///    with RigidbodyProjectile, it turns to face its velocity); Speed grows by SpeedMult per
///    second up to SpeedMax. Without a body it moves its transform.
///  - MoverMissile: a homing rocket. Removed LifeTime seconds after its first run; 0.5 s
///    before that its damage component goes off. Each physics step its velocity is forward ×
///    Speed × step length plus a random jitter of up to ±Noise per axis; Speed grows as above.
///    Each frame it turns toward its Target (spherical interpolation by frame time × Damping)
///    and drops the target when the cosine between its nose and the target falls below
///    TargetLockDirection. With Seeker, once more than DurationLock frames have passed without
///    a target, it locks on to the nearest TargetTag object within DistanceLock and that cone.
/// Both start afresh when their pooled object is used again, and rest while it is parked.
/// Main thread only.

#include <cstdint>

#include "game/core/reuse_pool.h"
#include "game/combat/enemies/weapons/weapon_base.h"

namespace mk {

class Rigidbody;

class MoverBullet : public WeaponBase, public Reusable {
public:
    std::string_view typeName() const override { return "MoverBullet"; }

    int32_t Lifetime = 3;    ///< seconds until removal
    float Speed = 80;        ///< metres per second
    float SpeedMax = 80;
    float SpeedMult = 1;     ///< growth of Speed per second

    void awake() override { launchSpeed_ = Speed; }
    void start() override { launch(); }
    void reused() override;
    void rest() override { resting_ = true; }
    void fixedUpdate() override;

private:
    void launch();
    float launchSpeed_ = 0;
    bool launched_ = false;
    bool resting_ = false;
};

class MoverMissile : public WeaponBase, public Reusable {
public:
    std::string_view typeName() const override { return "MoverMissile"; }

    float Damping = 3;                  ///< turn rate toward the target (per second)
    float Speed = 80;                   ///< velocity = forward × Speed × step length
    float SpeedMax = 80;
    float SpeedMult = 1;
    Vec3 Noise{20, 20, 20};             ///< bound of the jitter per axis (m/s)
    float TargetLockDirection = 0.5f;   ///< least cosine between nose and target
    int32_t DistanceLock = 70;          ///< metres
    int32_t DurationLock = 40;          ///< frames before the seeker looks
    bool Seeker = false;
    float LifeTime = 5;                 ///< seconds
    bool locked = false;
    int32_t timetorock = 0;             ///< frames counted
    float timeCount = 0;                ///< game time of the first run

    void awake() override { launchSpeed_ = Speed; }
    void start() override { launch(); }
    void reused() override;
    void rest() override;
    void fixedUpdate() override;
    void update() override;

private:
    void launch();
    float launchSpeed_ = 0;
    bool launched_ = false;
    bool fused_ = false;
    bool resting_ = false;
};

}  // namespace mk
