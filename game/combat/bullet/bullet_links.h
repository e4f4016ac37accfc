#pragma once
/// The seams between the player's bullet and the parts of the game that react to it: the bullet
/// camera (its presets receive the bullet's events) and the soldiers' damage components (the hit
/// zones call them). The bullet and the hit zones only know these interfaces, so they work in a
/// scene without a bullet camera or damage components, and those parts plug in by deriving
/// from them (a component that also derives from one of these is found by dynamic_cast).
/// Main thread only.

#include <cstdint>

#include "engine/core/math.h"

namespace mk {

class AS_Bullet;
class AS_BulletHiter;

/// Receives a flying bullet's events (a bullet-camera preset). Every call has an empty default.
class BulletEventReceiver {
public:
    virtual ~BulletEventReceiver() = default;
    /// The bullet was fired (its launch, in the frame of the shot).
    virtual void Shoot(AS_Bullet&) {}
    /// The look-ahead at launch found a hit zone at point (world).
    virtual void FirstDetected(AS_Bullet&, AS_BulletHiter&, Vec3 /*point*/) {}
    /// The running look-ahead found a hit zone at point (once per bullet).
    virtual void TargetDetected(AS_Bullet&, AS_BulletHiter&, Vec3 /*point*/) {}
    /// The bullet struck a hit zone at point (not sent for hits of the first test).
    virtual void TargetHited(AS_Bullet&, AS_BulletHiter&, Vec3 /*point*/) {}
    /// The bullet was ended by a hit; it disappears after its DestroyDuration.
    virtual void OnBulletDestroy() {}
};

/// The scene's bullet camera as bullets find it: a live component deriving from this.
class BulletCameraSource {
public:
    virtual ~BulletCameraSource() = default;
    /// The preset that should receive the next bullet's events, or nullptr. The preset must be
    /// a Component (bullets keep a weak reference to it).
    virtual BulletEventReceiver* GetPresets() = 0;
};

/// A soldier's damage component as the hit zones call it.
class BulletDamageReceiver {
public:
    virtual ~BulletDamageReceiver() = default;
    /// damage: whole hit points; velocity: the push of the hit (bullet forward × HitForce);
    /// distance: metres from the shot's start to the hit; suffix: the hit zone's number.
    virtual void ApplyDamage(int32_t damage, Vec3 velocity, float distance, int32_t suffix) = 0;
};

}  // namespace mk
