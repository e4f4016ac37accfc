#pragma once
/// An enemy vehicle's driving (AiS) and its spinning wheels (wheel).
///
/// AiS drives a loop of waypoints without physics: each frame the vehicle turns toward the
/// current waypoint (a spherical interpolation of its rotation toward the full 3D look
/// direction, by rotationDamping × frame time) and moves forward along its own forward axis by
/// currentSpeed × frame time. The speed grows by accel × accel per frame, not per second (16
/// frames to top speed with the defaults, whatever the frame rate), up to speedLimit.
///
/// The route advances on trigger contacts: whenever the vehicle enters a trigger volume (a
/// waypoint's trigger or any other), WPindexPointer moves to the next waypoint, back to 0 after
/// the last. The vehicle needs a kinematic Rigidbody on its root so its colliders meet static
/// triggers at all. A vehicle with several colliders enters a trigger once: the route advances
/// on the first of its colliders to touch a trigger and not again until all of them have left.
///
/// functionState: 0 when first run, set to 1 by every trigger. Both states drive, so vehicles
/// never stop on their route. A destroyed vehicle (its VehicleDamage's bar at 0) no longer
/// steers: it coasts, losing speed by `inertia` per frame, and stands once at or below
/// minSpeed.
///
/// A route with no waypoints drives straight on; one with one waypoint circles it. Each logs
/// one line. Main thread; runs in the per-frame phase.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class Collider;
class Transform;
class VehicleDamage;

class AiS : public Component {
public:
    std::string_view typeName() const override { return "AiS"; }

    // --- fields (scene data; defaults as built) ---
    float accel = 0.8f;               ///< the speed grows by accel × accel per frame
    float speedLimit = 10.f;          ///< top speed (m/s)
    float rotationDamping = 6.f;      ///< turning rate toward the waypoint (1/s)
    bool smoothRotation = true;       ///< turn toward the waypoint at all
    std::vector<Ref<Transform>> waypoints;  ///< the route, driven in order and repeated
    int32_t WPindexPointer = 0;       ///< index of the current waypoint
    Ref<Transform> waypoint;          ///< the current waypoint, refreshed every frame
    float currentSpeed = 0.f;         ///< m/s
    float functionState = 0.f;        ///< 0 driving; 1 after a trigger (drives the same)
    bool accelState = false;          ///< accelerating
    bool slowState = false;           ///< slowing down (a wreck coasting)
    float inertia = 0.9f;             ///< speed factor per frame while slowing
    float minSpeed = 1.f;             ///< at or below this a slowing vehicle stands
    float stopTime = 1.f;             ///< kept for scene data

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    /// One drive step of dt seconds (turn toward `waypoint`, speed up, move forward).
    void Drive(float dt);
    /// One slowing step of dt seconds (speed × inertia, move forward; stand at minSpeed).
    void Slow(float dt);
    /// True once the vehicle's damage component reports it destroyed.
    bool wrecked() const;

private:
    struct Touch {
        Ref<Collider> trigger;
        int32_t contacts = 0;
    };
    void advance();
    std::vector<Touch> touching_;  // triggers some collider of the vehicle is inside
    Ref<VehicleDamage> damage_;
};

/// A wheel of an enemy vehicle: turns about its own x axis by −130 × frame time degrees.
class wheel : public Component {
public:
    std::string_view typeName() const override { return "wheel"; }
    void update() override;
};

}  // namespace mk
