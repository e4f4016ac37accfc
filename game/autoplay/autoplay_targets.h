#pragma once
/// What the built-in marksman sees of an enemy of the mission: whether it is still up, how
/// much health it shows, and where a shot kills it by the damage rules:
///  - a soldier (DamageManager): alive while hp > 0; the chest zone (one body shot of the
///    rifle kills).
///  - a vehicle (DamageManager1/2): alive until its death ran; its health is its bar. With a
///    driver or crew member still up (VehicleCrew), the crew's upper chest: one rifle hit
///    there destroys the vehicle. Without one, the middle of its body collider, hit until the bar is
///    empty (a tank: six hits, a car: twenty).
/// Groups that waves have not released yet are inactive and not seen. Main thread only.

#include "engine/core/math.h"

namespace mk {

class GameObject;

struct AutoplayAim {
    Vec3 point{};         ///< world point to hit
    float radius = 0.18f; ///< half width of what is aimed at (metres)
};

/// True when e is an enemy of a kind the marksman knows and is still up (active, not dead).
bool autoplayAlive(const GameObject& e);
/// Health as the marksman reads it: a soldier's hp, a vehicle's bar × 100; 0 when down.
float autoplayHealth(const GameObject& e);
/// Where to shoot e (see the header comment).
AutoplayAim autoplayAimAt(const GameObject& e);

}  // namespace mk
