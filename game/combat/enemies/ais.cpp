/*
 * Drives a vehicle round a looped list of waypoints and spins its wheels. Triggers move the route
 * on, not the distance to a waypoint: entering one calls advance(), and the next update() picks up
 * the new target. Once the vehicle's VehicleDamage has died, update() only lets it roll to a stop.
 * touching_ counts contacts per trigger, so a vehicle with several colliders advances once per
 * visit.
 */
#include "game/combat/enemies/ais.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/combat/damage/vehicle_damage.h"

namespace mk {

namespace {
// Triggers a vehicle can be inside at once; more only costs an allocation.
constexpr size_t kTouchReserve = 8;
}  // namespace

void AiS::awake() { touching_.reserve(kTouchReserve); }

void AiS::start() {
    functionState = 0.f;
    damage_ = Ref<VehicleDamage>(gameObject().getComponent<VehicleDamage>());
    const size_t n = waypoints.size();
    if (n == 0)
        Log::warn("AiS on '" + gameObject().path() + "': the route has no waypoints; it drives straight on");
    else if (n == 1)
        Log::warn("AiS on '" + gameObject().path() + "': the route has one waypoint; it circles it");
}

bool AiS::wrecked() const {
    const VehicleDamage* d = damage_.get();
    // check is false both before the damage component's first run and after its death; started()
    // tells the two apart. A vehicle without that component never counts as wrecked.
    return d && d->started() && !d->check;
}

void AiS::update() {
    const float dt = gameObject().engine().time().frameDelta;
    if (wrecked()) {
        Slow(dt);
        return;
    }
    // Both states drive: a trigger's state 1 does not stop the vehicle.
    if (functionState == 0.f || functionState == 1.f) Drive(dt);
    const int32_t n = static_cast<int32_t>(waypoints.size());
    // Brings an index outside the list back to the first waypoint before it is used. The target is
    // set after Drive(), so steering follows it from the next update on.
    if (WPindexPointer < 0 || WPindexPointer >= n) WPindexPointer = 0;
    waypoint = n > 0 ? waypoints[static_cast<size_t>(WPindexPointer)] : Ref<Transform>();
}

void AiS::Drive(float dt) {
    accelState = true;
    slowState = false;
    Transform& t = transform();
    if (const Transform* wp = waypoint.get(); wp && smoothRotation) {
        const Vec3 to = wp->position() - t.position();
        if (to.lengthSq() > 1e-8f) {
            // A target almost straight above or below would make the look direction parallel to
            // world up and leave the roll undefined, so forward stands in.
            const Vec3 up = std::fabs(to.normalized().y) > 0.999f ? Vec3::forward() : Vec3::up();
            t.setRotation(slerp(t.rotation(), Quat::lookRotation(to, up), rotationDamping * dt));
        }
    }
    currentSpeed += accel * accel;
    if (currentSpeed >= speedLimit) currentSpeed = speedLimit;
    // Movement follows the vehicle's own forward, not the line to the waypoint, so it curves
    // towards the target as the rotation catches up.
    t.setPosition(t.position() + t.forward() * (currentSpeed * dt));
}

void AiS::Slow(float dt) {
    if (!slowState) {
        slowState = true;
        accelState = false;
    }
    if (currentSpeed == 0.f) return;
    currentSpeed *= inertia;
    Transform& t = transform();
    t.setPosition(t.position() + t.forward() * (currentSpeed * dt));
    // Multiplying alone would only creep towards 0. From speed 8 with inertia 0.5 and minSpeed 1,
    // the updates move at 4, 2 and 1, and then the speed is cut to 0.
    if (currentSpeed <= minSpeed) currentSpeed = 0.f;
}

void AiS::advance() {
    functionState = 1.f;
    ++WPindexPointer;
    if (WPindexPointer >= static_cast<int32_t>(waypoints.size())) WPindexPointer = 0;
}

void AiS::onTriggerEnter(Collider& other) {
    // Triggers that were destroyed while touched never send their exit.
    std::erase_if(touching_, [](const Touch& t) { return !t.trigger; });
    for (Touch& t : touching_)
        if (t.trigger.get() == &other) {
            ++t.contacts;  // another collider of this vehicle: the same entry
            return;
        }
    touching_.push_back({Ref<Collider>(&other), 1});
    advance();
}

void AiS::onTriggerExit(Collider& other) {
    // If two colliders enter one trigger, the entry holds 2. The first exit leaves 1 and the
    // second removes the entry, after which a new entry advances the route again.
    for (size_t i = 0; i < touching_.size(); ++i)
        if (touching_[i].trigger.get() == &other && --touching_[i].contacts <= 0) {
            touching_.erase(touching_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void wheel::update() {
    // Scaled by frame time, so the spin is the same at any frame rate; it does not follow
    // currentSpeed.
    transform().rotate({-130.f * gameObject().engine().time().frameDelta, 0.f, 0.f}, true);
}

}  // namespace mk
