/*
 * Flies pooled bullets and missiles. Each flight is armed once by launch(), which also books the
 * object's return to the pool; the step methods call it too, so a projectile that never went
 * through reused() is armed on its first step. Fixed steps move the object and raise its speed,
 * while a missile's frame updates steer it and look for a target. While resting_ is set, the steps
 * do nothing, and reused() clears it for the next flight.
 */
#include "game/combat/enemies/weapons/movers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/damage/damage_base.h"
#include "game/combat/enemies/weapons/fire_helpers.h"

namespace mk {

namespace {

constexpr float kFuseBeforeEnd = 0.5f;  // a missile's damage goes off this long before removal

// A speed already at or above max is kept, not cut down to it. Otherwise the gain stops at max:
// 99.5 with mult 50, max 100 and dt 0.02 would reach 100.5 and becomes 100.
float grow(float speed, float mult, float max, float dt) {
    if (speed >= max) return speed;
    return std::min(speed + mult * dt, max);
}

}  // namespace

// --- MoverBullet ------------------------------------------------------------------------------

void MoverBullet::launch() {
    if (launched_) return;
    launched_ = true;
    // The launched_ guard matters here: without it every fixed step would book another release.
    ReusePool::of(gameObject().engine()).release(&gameObject(), static_cast<float>(std::max(Lifetime, 0)));
}

void MoverBullet::reused() {
    resting_ = false;
    // Speed grew during the last flight, so it goes back to its launch value.
    Speed = launchSpeed_;
    launched_ = false;
    launch();
}

void MoverBullet::fixedUpdate() {
    if (resting_) return;
    launch();
    const float dt = gameObject().engine().time().deltaTime();
    Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    if (!RigidbodyProjectile) {
        if (rb) rb->setVelocity(transform().forward() * Speed);
        else transform().setPosition(transform().position() + transform().forward() * (Speed * dt));
    } else if (rb && rb->velocity().lengthSq() > 1e-8f) {
        // Physics moves this kind; only its nose is turned along the path. The speed test above
        // keeps a zero vector out of along().
        transform().setRotation(fire::along(rb->velocity()));
    }
    Speed = grow(Speed, SpeedMult, SpeedMax, dt);
}

// --- MoverMissile -----------------------------------------------------------------------------

void MoverMissile::launch() {
    if (launched_) return;
    launched_ = true;
    fused_ = false;
    timetorock = 0;
    timeCount = static_cast<float>(gameObject().engine().time().time);
    ReusePool::of(gameObject().engine()).release(&gameObject(), std::max(LifeTime, 0.f));
}

void MoverMissile::rest() {
    resting_ = true;
    // reused() does not clear the target, so it is dropped here, or the next flight would start
    // out chasing it.
    Target.reset();
    locked = false;
}

void MoverMissile::reused() {
    resting_ = false;
    Speed = launchSpeed_;
    locked = false;
    launched_ = false;
    launch();
}

void MoverMissile::fixedUpdate() {
    if (resting_) return;
    launch();
    Engine& e = gameObject().engine();
    const float dt = e.time().deltaTime();
    Random& r = e.random();
    Vec3 v = transform().forward() * (Speed * dt);
    v += Vec3{r.range(-Noise.x, Noise.x), r.range(-Noise.y, Noise.y), r.range(-Noise.z, Noise.z)};
    if (Rigidbody* rb = gameObject().getComponent<Rigidbody>()) rb->setVelocity(v);
    else transform().setPosition(transform().position() + v * dt);
    Speed = grow(Speed, SpeedMult, SpeedMax, dt);

    // Launched at time 10 with LifeTime 3, the damage goes off at 12.5 and the release is due at
    // 13. A LifeTime under half a second sets it off on the first step.
    if (!fused_ && e.time().time >= timeCount + LifeTime - kFuseBeforeEnd) {
        fused_ = true;
        if (DamageBase* d = gameObject().getComponent<DamageBase>()) d->Active();
    }
}

void MoverMissile::update() {
    if (resting_) return;
    launch();
    Engine& e = gameObject().engine();
    const float dt = e.time().deltaTime();
    Transform& t = transform();
    if (GameObject* tgt = Target.get(); tgt && tgt->activeInHierarchy()) {
        const Vec3 to = tgt->transform().position() - t.position();
        if (to.lengthSq() > 1e-8f) {
            const Vec3 dir = to.normalized();
            // Turns by a share of the remaining angle, capped at the whole of it: Damping 3 at dt
            // 0.02 closes 6 percent.
            t.setRotation(slerp(t.rotation(), fire::along(dir), std::min(dt * Damping, 1.f)));
            // Tested after the turn, so a target is lost only if it is still outside the cone
            // then.
            if (dot(t.forward(), dir) < TargetLockDirection) Target.reset();
        }
    } else if (Target) {
        Target.reset();
    }
    if (Seeker) {
        ++timetorock;
        // Counts updates, not seconds: with DurationLock 40 the first search comes on the 41st.
        // The count restarts only at launch, so a missile that loses its target later searches
        // again in the same update.
        if (timetorock > DurationLock && !Target) {
            if (GameObject* seen = fire::nearestTagged(e, TargetTag, t.position(), t.forward(),
                                                       static_cast<float>(DistanceLock), TargetLockDirection))
                Target = Ref<GameObject>(seen);
        }
    }
    locked = static_cast<bool>(Target);
}

}  // namespace mk
