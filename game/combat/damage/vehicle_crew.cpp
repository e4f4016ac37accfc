/*
 * Turns hits on a seated figure into its death and its vehicle's. start() readies the body and
 * finds the vehicle; ApplyDamage() lowers hp and, at 0, places the body, pays the points and
 * wrecks the vehicle. dead_ is set before those steps, so a later hit cannot pay twice.
 */
#include "game/combat/damage/vehicle_crew.h"

#include "engine/core/engine.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/damage/vehicle_damage.h"
#include "game/core/reuse_pool.h"

namespace mk {

void VehicleCrew::reserveAhead() {
    // Its body stays where it fell, so each crew has its own.
    if (deadbody.empty()) return;
    ReusePool& pool = ReusePool::of(gameObject().engine());
    // With two bodies already counted this asks for three, so crews that use the same template
    // each add one.
    pool.reserve(deadbody.name, pool.count(deadbody.name) + 1);
}

void VehicleCrew::start() {
    makeReady();
    if (vehicle) return;
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* v = g->getComponent<VehicleDamage>()) {
            vehicle = Ref<VehicleDamage>(v);
            return;
        }
}

void VehicleCrew::ApplyDamage(int32_t damage, Vec3, float distance, int32_t suffix) {
    if (dead_) return;
    hp -= damage;
    if (hp > 0) return;
    dead_ = true;
    Engine& e = gameObject().engine();
    if (!deadbody.empty()) ReusePool::of(e).take(deadbody.name, transform().position(), transform().rotation());
    DamageManager::reportScore(e, suffix == 2 ? 5 * Score : Score, distance);
    gameObject().setActive(false);
    if (VehicleDamage* v = vehicle.get()) v->Wreck();
}

}  // namespace mk
