/*
 * Fires pooled projectiles at a limited rate and looks after the magazine, the target lock and the
 * recoil. Shoot() does the work of a shot, while update() handles what passes between shots: it
 * fades the spin, then seeks or drops a lock, then reloads. The two meet in Ammo, target and
 * torqueTemp. Instances are taken with this launcher as the key, so launchers do not share them;
 * flashes and cases get their return time at once, projectiles are left to their movers.
 */
#include "game/combat/enemies/weapons/weapon_launcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/damage/damage_base.h"
#include "game/combat/enemies/weapons/fire_helpers.h"
#include "game/combat/enemies/weapons/movers.h"

namespace mk {

namespace {

// Shortens v by step without turning it: length 3 and step 0.5 scale it by 2.5 / 3. A vector no
// longer than step becomes zero, which also avoids a division by zero.
Vec3 moveTowardsZero(Vec3 v, float step) {
    const float len = v.length();
    if (len <= step || len <= 0.f) return {};
    return v * ((len - step) / len);
}

// Instances of something that lives life seconds, used once a shot (count per shot) with shots
// interval seconds apart, that can be out at once.
size_t outAtOnce(float life, float interval, int32_t count) {
    // With FireRate 0.5 shots are 1 s apart, so a 5 s flight needs 5 instances per projectile of a
    // shot. At FireRate 0.1 it would be 25, which the clamp cuts to 12; take() builds more if they
    // run out. The interval must be above zero.
    const int shots = static_cast<int>(std::ceil(std::max(life, 0.f) / interval));
    return static_cast<size_t>(std::clamp(shots, 1, 12) * std::max(count, 1));
}

// How long a projectile flies at most before its mover hands it back (5 s without a mover).
float flightOf(const GameObject& p) {
    if (const auto* m = p.getComponent<MoverMissile>()) return m->LifeTime;
    if (const auto* m = p.getComponent<MoverBullet>()) return static_cast<float>(m->Lifetime);
    return 5.f;
}

}  // namespace

void WeaponLauncher::reserveAhead() {
    if (!ready()) return;
    ReusePool& pool = ReusePool::of(gameObject().engine());
    const float interval = std::max(2.f * FireRate, 0.05f);  // shots are at least this far apart
    // One projectile first, to read its flight time from its mover, then the rest.
    pool.reserve(Missile.name, 1, this);
    // Stays at 5 s when no instance could be made to read from.
    float flight = 5.f;
    pool.forEachResting(Missile.name, this, [&](GameObject& p) { flight = flightOf(p); });
    pool.reserve(Missile.name, outAtOnce(flight, interval, NumBullet), this);
    // Its bodies pass through the shooter's from the start, as each shot would set up.
    pool.forEachResting(Missile.name, this, [&](GameObject& p) { armAgainstOwner(p); });
    if (!Shell.empty()) pool.reserve(Shell.name, outAtOnce(ShellLifeTime, interval, 1), this);
    if (!Muzzle.empty()) {
        // Resting flashes go to whichever muzzle point is next, so each point gets room for the
        // full number.
        const size_t flashes = outAtOnce(MuzzleLifeTime, interval, 1);
        pool.reserve(Muzzle.name, flashes, this);
        // Room under every muzzle point for the flashes it carries.
        auto room = [&](GameObject& at) { at.reserveChildren(static_cast<size_t>(at.childCount()) + flashes); };
        if (MissileOuter.empty()) room(gameObject());
        for (const auto& t : MissileOuter)
            if (t) room(t->gameObject());
    }
}

bool WeaponLauncher::ready() {
    // A fault is final: once it is reported the launcher stays silent even if the field is set
    // later. Owner and Missile must therefore be in place before the first call, which may come
    // from reserveAhead().
    if (reported_) return false;
    const char* fault = nullptr;
    if (Missile.empty()) fault = "no projectile template (Missile); it does not fire";
    else if (!Owner) fault = "no Owner; it does not fire";
    else if (FireRate < 0.f) fault = "FireRate is negative; it does not fire";
    else if (ReloadTime < 0.f) fault = "ReloadTime is negative; it does not fire";
    else if (NumBullet < 0) fault = "NumBullet is negative; it does not fire";
    if (!fault) return true;
    fire::reportOnce(reported_, *this, fault);
    return false;
}

void WeaponLauncher::Shoot() {
    if (!ready()) return;
    // Firing depends on Ammo, not on Reloading. Without InfinityAmmo, the empty magazine is what
    // holds fire during a reload.
    if (InfinityAmmo) Ammo = 1;
    else if (Ammo < 1) return;

    const float now = static_cast<float>(gameObject().engine().time().time);
    // FireRate counts twice, here and in the addition at the end: a shot at 10 s with FireRate 0.1
    // leaves nextFireTime at 10.1, so the next needs a time above 10.2.
    if (!(now > nextFireTime + FireRate)) return;
    nextFireTime = now;
    torqueTemp = TorqueSpeedAxis;
    Ammo -= 1;
    ++shots_;

    // The muzzle: the launcher itself, or the next muzzle point in turn.
    const Transform* muzzle = &transform();
    GameObject* flashParent = &gameObject();
    if (!MissileOuter.empty()) {
        // currentOuter can come from data, so it is brought into range before it is used as an
        // index.
        if (currentOuter < 0 || currentOuter >= static_cast<int32_t>(MissileOuter.size())) currentOuter = 0;
        if (Transform* t = MissileOuter[static_cast<size_t>(currentOuter)].get()) {
            muzzle = t;
            flashParent = &t->gameObject();
        }
        // The turn moves on even when the entry was empty and the launcher itself served as the
        // muzzle.
        currentOuter = (currentOuter + 1) % static_cast<int32_t>(MissileOuter.size());
    }

    Engine& e = gameObject().engine();
    ReusePool& pool = ReusePool::of(e);
    if (!Muzzle.empty())
        if (GameObject* flash = pool.take(Muzzle.name, muzzle->position(), muzzle->rotation(), flashParent, this))
            pool.release(flash, MuzzleLifeTime);

    Random& r = e.random();
    for (int i = 0; i < NumBullet; ++i) {
        const Vec3 scatter{r.range(-Spread, Spread), r.range(-Spread, Spread), r.range(-Spread, Spread)};
        // The muzzle point gives only the position; the aim is the launcher's forward. Spread 1
        // shifts each axis by at most 0.01, roughly 1 m at a distance of 100 m.
        fireOne(*muzzle, transform().forward() + scatter / 100.f);
    }
    ejectCase();
    fire::playRandom(e, SoundGun, &gameObject(), muzzle->position());
    nextFireTime += FireRate;
}

void WeaponLauncher::fireOne(const Transform& muzzle, Vec3 direction) {
    // Scatter can cancel out forward, and a direction of no length could be neither faced nor
    // normalized.
    if (direction.lengthSq() <= 1e-12f) direction = transform().forward();
    ReusePool& pool = ReusePool::of(gameObject().engine());
    GameObject* p = pool.take(Missile.name, muzzle.position(), fire::along(direction), nullptr, this);
    if (!p) return;
    armAgainstOwner(*p);
    // This follows take(), so the reused() hooks have already run and cannot undo it. With no
    // lock, the empty target also clears the one left from the previous flight.
    p->forEachComponent<WeaponBase>([&](WeaponBase* m) {
        m->Owner = Owner;
        m->Target = target;
    });
    if (!RigidbodyProjectile) return;
    if (Rigidbody* rb = p->getComponent<Rigidbody>()) {
        const Rigidbody* ownerBody = Owner ? Owner->getComponent<Rigidbody>() : nullptr;
        // Replaces whatever velocity the body had before the push is added; an owner without a
        // body counts as standing still.
        rb->setVelocity(ownerBody ? ownerBody->velocity() : Vec3{});
        rb->addForce(direction.normalized() * ForceShoot);
    }
}

void WeaponLauncher::armAgainstOwner(GameObject& p) const {
    p.forEachComponent<DamageBase>([&](DamageBase* d) {
        // ignoreOwner() takes no argument, so Owner has to be set before it.
        d->Owner = Owner;
        d->ignoreOwner();
    });
}

void WeaponLauncher::ejectCase() {
    if (Shell.empty()) return;
    const Transform* at = &transform();
    if (!ShellOuter.empty() && ShellOuter[0]) at = ShellOuter[0].get();
    Engine& e = gameObject().engine();
    Random& r = e.random();
    const Quat spin = Quat::euler({r.range(0.f, 360.f), r.range(0.f, 360.f), r.range(0.f, 360.f)});
    ReusePool& pool = ReusePool::of(e);
    GameObject* c = pool.take(Shell.name, at->position(), spin, nullptr, this);
    if (!c) return;
    pool.release(c, ShellLifeTime);
    if (Rigidbody* rb = c->getComponent<Rigidbody>()) {
        // Clears any motion first, so that the push alone sets the case flying.
        rb->setVelocity({});
        rb->addForce(at->forward() * static_cast<float>(ShellOutForce));
    }
}

void WeaponLauncher::Unlock() {
    target.reset();
    timetolockcount = static_cast<float>(gameObject().engine().time().time);
}

void WeaponLauncher::update() {
    Engine& e = gameObject().engine();
    const float dt = e.time().deltaTime();
    const float now = static_cast<float>(e.time().time);

    if (torqueTemp.lengthSq() > 0.f) {
        if (GameObject* spun = TorqueObject.get()) spun->transform().rotate(torqueTemp * dt);
        // The step is the frame time, so the length of the spin falls by 1 per second; the next
        // shot sets it back to full.
        torqueTemp = moveTowardsZero(torqueTemp, dt);
    }
    if (Seeker) lockOn(now);
    reload(now);
}

void WeaponLauncher::lockOn(float now) {
    Engine& e = gameObject().engine();
    const Vec3 from = transform().position();
    const Vec3 fwd = transform().forward();
    if (GameObject* locked = target.get()) {
        const Vec3 to = locked->transform().position() - from;
        const float d = to.length();
        // The test d > 0 keeps a target at the launcher's own position from causing a division by
        // zero; it stays locked. Unlock() restarts the timer, so a new lock takes the full
        // TimeToLock again.
        if (!locked->activeInHierarchy() || d > DistanceLock || (d > 0.f && dot(to / d, fwd) < AimDirection)) Unlock();
        return;
    }
    GameObject* seen = fire::nearestTagged(e, TargetTag, from, fwd, DistanceLock, AimDirection);
    if (!seen) {
        timetolockcount = now;  // the aim timer runs only while something is in sight
        return;
    }
    // With TimeToLock 2 and nothing in sight until 20 s, the lock comes just after 22 s. The timer
    // is not tied to one object: if the nearest changes meanwhile, the one nearest at that moment
    // is locked.
    if (now > timetolockcount + TimeToLock) target = Ref<GameObject>(seen);
}

// Starting and finishing fall in different calls, so even a ReloadTime of 0 lasts until the next
// update.
void WeaponLauncher::reload(float now) {
    if (!Reloading) {
        if (Ammo >= 1) return;
        target.reset();
        Reloading = true;
        reloadTimeTemp = now;
        ReloadingProcess = 1;
        fire::playRandom(gameObject().engine(), SoundReloading, &gameObject(), transform().position());
        return;
    }
    // Runs from 1 down to 0: with ReloadTime 2 begun at 10 s, it is (2 + 10 - 10.5) / 2 = 0.75 at
    // 10.5 s.
    ReloadingProcess = ReloadTime > 0.f ? (ReloadTime + reloadTimeTemp - now) / ReloadTime : 0.f;
    if (now >= reloadTimeTemp + ReloadTime) {
        Reloading = false;
        ReloadingProcess = 0;
        fire::playRandom(gameObject().engine(), SoundReloaded, &gameObject(), transform().position());
        Ammo = AmmoMax;
    }
}

}  // namespace mk
