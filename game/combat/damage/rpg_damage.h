#pragma once
/// A rocket (a launcher's shell or another explosive object of the scene) that blows up when the
/// player's shot touches it: every enemy soldier whose root collider lies within ExplosionRadius
/// dies by blast, enemy vehicles there are damaged, and rigid bodies there are thrown away from
/// the blast point. Only components on the object that carries each collider count, so soldiers
/// and vehicles take the blast through a collider on their root object. Other contacts do
/// nothing. With HitedActive off the rocket goes off by itself TimeActive seconds after its
/// first run (its timetemp, taken only when it has an Owner), showing its explosion without the
/// blast. A negative ExplosionRadius gives one log line and no blast. Main thread only.
///
/// Blast steps: DamageManager1.ApplyDamage1(Damage) (bar −1.0), DamageManager.DeadByBlast(),
/// DamageManager2.ApplyDamage(Damage) (bar −0.2), rigid bodies ExplosionForce (upward 3).

#include "game/combat/damage/damage_base.h"

namespace mk {

class RPGdamage : public DamageBase, public Reusable {
public:
    std::string_view typeName() const override { return "RPGdamage"; }

    float ExplosionRadius = 50;   ///< metres
    float ExplosionForce = 1000;  ///< push at the centre (newtons)
    bool HitedActive = true;      ///< false: goes off by itself after TimeActive
    float TimeActive = 0;         ///< seconds
    float timetemp = 0;           ///< game time the timed detonation counts from

    /// Applies the blast at the rocket's position.
    void ExplosionDamage();
    /// Shows the explosion (enabling the rocket's own audio source) and removes the rocket.
    void Active() override;

    void start() override { arm(); }
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& c) override;
    void reused() override;
    void rest() override { spent_ = true; }

    /// The first-run step; runs once per use.
    void arm();

private:
    void shotByPlayer() override;
    bool armed_ = false;
    bool spent_ = false;
};

}  // namespace mk
