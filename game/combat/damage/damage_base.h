#pragma once
/// The damage side of an enemy projectile, and its two kinds:
///  - DamageBase: the effect shown when it goes off, who fired it (the owner's colliders and the
///    projectile's never meet), the damage handed to vehicles and the target tags.
///  - Damage: an ordinary projectile (an enemy bullet, a shell). On any contact it goes off:
///    its Effect (removed after 3 s), when Explosive a blast that steps down the vehicles and
///    throws the rigid bodies within ExplosionRadius, and its removal; a non-explosive one first
///    hands contact damage to a vehicle it struck. A touch of the player's shot (an object
///    tagged "bullet") sets it off once more before that, so a shot projectile goes off twice.
///    With HitedActive off it goes off by itself TimeActive seconds after its first run.
/// The player's shot touches a projectile either physically or through its hit test, which
/// sends the shot's damage message ("ApplyDamage") up from the struck collider; both count.
///
/// Vehicle steps: contact DamageManager1.ApplyDamage / DamageManager2.ApplyDamage1, blast
/// DamageManager1.ApplyDamage1 / DamageManager2.ApplyDamage. Only components on the object that
/// carries the struck collider count. A negative ExplosionRadius gives one log line and no blast.
/// Pooled projectiles (ReusePool) start afresh on reuse. Each projectile the pool makes ahead
/// (ReusePool::reserve) has two more of its Effect made with it, up to 16 shared by all, so
/// going off builds nothing; one built for a shot leaves its effect to be built when it goes
/// off. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/field_codec.h"
#include "game/core/reuse_pool.h"

namespace mk {

class Collider;

class DamageBase : public Component {
public:
    std::string_view typeName() const override { return "DamageBase"; }

    TemplateRef Effect;                          ///< shown where it goes off (optional)
    Ref<GameObject> Owner;                       ///< who fired it (optional)
    int32_t Damage = 10;                         ///< handed to the vehicle damage steps
    std::vector<std::string> TargetTag{"Enemy"};

    /// Sets the projectile off (effect, blast, removal).
    virtual void Active() = 0;

    /// Makes the physics ignore contacts between the projectile's colliders and the owner's
    /// (the owner's own object and its children). Done once per owner; the launcher calls it
    /// right after handing the projectile its owner, the first run otherwise.
    void ignoreOwner();
    /// True when g is the owner or part of it.
    bool fromOwner(const GameObject& g) const;

    /// The player's shot's hit test reached this projectile.
    bool onMessage(std::string_view name, const Value& arg) override;
    /// Has more of its Effect made (see above).
    void awake() override;

protected:
    /// A touch of the player's shot (a contact with a "bullet" object or its hit test).
    virtual void shotByPlayer() {}
    /// Removes the projectile (retires a pooled one).
    void removeSelf();
    /// Shows Effect at the projectile for life seconds (nothing without one).
    void showEffect(float life);
    /// The blast at the projectile's position, for every collider within radius, looking only at
    /// the collider's own object: DamageManager1.ApplyDamage1(Damage), a soldier's
    /// DeadByBlast (with killSoldiers), DamageManager2.ApplyDamage(Damage), and a push of
    /// force for a rigid body. A negative radius gives one log line and no blast.
    void blast(float radius, float force, bool killSoldiers);

private:
    std::vector<Collider*> blastHits_;
    bool reportedRadius_ = false;
    Ref<GameObject> ignoredOwner_;
};

class Damage : public DamageBase, public Reusable {
public:
    std::string_view typeName() const override { return "Damage"; }

    bool Explosive = false;
    float ExplosionRadius = 50;   ///< metres
    float ExplosionForce = 1000;  ///< push at the centre (newtons)
    bool HitedActive = true;      ///< false: goes off by itself after TimeActive
    float TimeActive = 0;         ///< seconds after the first run
    float timetemp = 0;           ///< game time of the first run

    void Active() override;

    void start() override { arm(); }
    void update() override;
    void onCollisionEnter(const Collision& c) override;
    void reused() override;
    void rest() override { spent_ = true; }

    /// The first-run step (owner ignored, timetemp); runs once per use.
    void arm();
    /// True once it went off in this use.
    bool spent() const { return spent_; }

private:
    void shotByPlayer() override;
    void touched(GameObject& other);
    void contactDamage(GameObject& struck);
    bool armed_ = false;
    bool spent_ = false;
};

}  // namespace mk
