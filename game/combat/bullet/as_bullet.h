#pragma once
/// The player's bullet: a physical projectile a gun fires per shot. At launch it tests the
/// first stretch from the muzzle, looks ahead for a target (along a straight line, or by
/// predicting its drop when its body uses gravity) and tells the bullet camera; every physics
/// step it steers at a locked target, drifts with the wind, tests the stretch it just flew and
/// looks ahead again. Each struck collider is pushed, shows a hit effect and gets the hit
/// through its hit component (AS_BulletHiter) and a damage message. The bullet sits on the
/// bullet template next to a Rigidbody. Main thread only.
///
/// Look-aheads stop at the first thing that would end the bullet (anything when DestroyWhenHit
/// is set, else a DestroyerTag surface), so the bullet camera never starts for a target behind
/// a wall.
///
/// The hit effects come from the reuse pool too. A bullet has its own ParticleHit made when it
/// is made (by the gun while the mission loads), and the hit zones theirs (AS_BulletHiter): as
/// many as the equipped gun's shots can have out at once (effectsOutAtOnce).
///
/// Guns take their bullets from the reuse pool, and a bullet's removal (LifeTime after launch,
/// DestroyDuration after the final hit) hands it back; one not made by the pool is destroyed.
/// A parked bullet ends every Ref taken to its object (Object::endRefs), so the bullet camera
/// and anyone else who watched the shot see it gone, as if destroyed, and never follow it to
/// the parking spot; handed out again it starts as a new bullet.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/field_codec.h"
#include "engine/physics/physics_types.h"
#include "game/core/reuse_pool.h"

namespace mk {

class Rigidbody;
class Collider;
class AS_BulletHiter;
class BulletEventReceiver;

class AS_Bullet : public Component, public Reusable {
public:
    std::string_view typeName() const override { return "AS_Bullet"; }

    // --- fields (scene data) ---
    TemplateRef ParticleHit;             ///< effect where the struck object has no hit component
    bool ParticleSticky = false;         ///< attach the effect to the struck collider
    bool Homing = true;                  ///< steer straight at a locked target
    int32_t Damage = 10;
    std::string DamageMethodName = "ApplyDamage";  ///< sent up from a struck collider (float damage)
    std::string DoHitMethodName = "DoHit";         ///< sent up from the bullet on a hit
    float MuzzleVelocity = 790;          ///< metres per second
    float LifeTime = 3;                  ///< seconds until removal in any case
    float DestroyDuration = 2;           ///< seconds from the final hit to removal
    int32_t HitForce = 3000;             ///< force on a struck rigid body (newtons, one step)
    int32_t HitCountMax = 10;
    bool DestroyWhenHit = true;
    float RunningRaylength = 40;         ///< running look-ahead, metres
    float FirstRaylength = 20;           ///< the first test from the muzzle, metres
    float DetectorLength = 2000;         ///< look-ahead at launch, metres; also prediction steps
    /// When nothing lies on the predicted path, a hit zone this close to it (metres) is still
    /// announced to the bullet camera: a soldier running across the line the marksman led.
    /// Only announced, never locked on: the bullet flies where it was aimed. 0: off.
    float NearMissRadius = 1.5f;
    std::vector<std::string> IgnoreTag{"Player"};
    std::vector<std::string> DestroyerTag{"scene"};
    Vec3 WindSpeed{};                    ///< metres per second², the scene's wind at launch
    TemplateRef lineRenderer;            ///< debugging trace of each hit test (normally none)

    // --- state (read by the bullet camera and the hit zones) ---
    bool hited = false, firsthited = false, destroyed = false, targetdetected = false;
    Ref<Component> actionPreset;         ///< the bullet camera's preset (a BulletEventReceiver)
    Vec3 pointShoot{}, initialPosition{};
    Vec3 initialVelocity{}, initialDirection{};
    std::vector<Ref<Collider>> hittedList;
    Ref<GameObject> targetLocked;
    Vec3 targetLockedOffset{};
    float runningmMagnitude = 0.2f;
    Vec3 latestPosition{};
    int32_t hitcount = 0;

    /// Sets the bullet off along its forward direction: wind, body settings, the first test and
    /// the look-ahead, removal after LifeTime, the velocity. The gun calls it right after
    /// taking and aiming the bullet; otherwise a new bullet's first run does (one handed out
    /// again by the pool waits for it). Runs once per shot.
    void launch();
    bool launched() const { return launched_; }

    /// One hit test (first: from the start along the shot, FirstRaylength long; otherwise the
    /// stretch flown in the last step). Returns whether anything was hit.
    bool RayShoot(bool first);

    /// The preset receiving this bullet's events, or nullptr.
    BulletEventReceiver* preset() const;
    /// Whether an object's tag is one the bullet passes through.
    bool ignores(const GameObject& g) const;

    /// Seconds a hit effect stays out where the struck thing has no hit component.
    static constexpr float kHitEffectLife = 3.f;
    /// How many hit effects kept hold seconds the player's shots can have out at once: the
    /// shots of the fastest live gun within hold, each of its bullets striking once, and one
    /// more for the frame an effect goes back in; fallback in a scene without a gun.
    static size_t effectsOutAtOnce(Engine& e, float hold, size_t fallback);
    /// How long a hit effect stays out: hold, or less when it is only particles that are all
    /// gone sooner (a burst of sparks lasts under a second; it goes back then, so fewer are out).
    static float effectHold(GameObject& fx, float hold);
    /// effectHold of template name as the pool builds it (one is made now if none is there).
    static float effectHold(Engine& e, std::string_view name, float hold);

    /// Makes room for a flight's hit tests, so a shot grows none of its lists, and has its
    /// ParticleHit made.
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    /// Handed out again by the reuse pool: the state of a new bullet, waiting for its launch.
    void reused() override;
    /// Parked: ends the Refs to the bullet's object and stops flying.
    void rest() override;

private:
    struct Candidate {
        size_t index;
        float distance;
    };
    void straightLookAhead();
    void trajectoryPrediction();
    /// The near-miss walk of the predicted path: steps of about one metre, as many as the
    /// prediction flew before it stopped.
    void nearMissLookAhead(int steps);
    void runningLookAhead();
    void end();
    bool isSelf(const Collider& c) const;
    bool endsBullet(const GameObject& g) const;
    /// The hit component of a ray hit the look-aheads may report, or nullptr; sets stop when
    /// the hit would end the bullet (the look-ahead goes no further).
    AS_BulletHiter* lookAheadTarget(const RaycastHit& h, bool& stop) const;
    void trace(Vec3 origin, Vec3 dir, float length);

    /// The per-shot state back to a new bullet's (fields keep their scene data).
    void restart();
    /// Removal: back to the pool (or destroyed) after delay seconds of game time.
    void retire(float delay);

    bool launched_ = false;
    bool endSent_ = false;
    bool resting_ = false;  // parked in the reuse pool
    Ref<Rigidbody> body_;
    std::vector<Ref<GameObject>> flows_;  // ParticleFlow effects riding on the bullet
    std::vector<RaycastHit> hits_;
    std::vector<Candidate> candidates_;
    std::vector<Collider*> near_;
};

}  // namespace mk
