#pragma once
/// Health and death of enemy vehicles. The vehicle's real health is its health bar (`healthCar`,
/// a slider from 0 to 1): every hit steps the bar down by a fixed amount and the vehicle dies
/// when the bar reads exactly 0. Two variants differ only in their steps and removal delay:
///
///                        ApplyDamage   ApplyDamage1   removal after death
///   DamageManager1          -0.05         -1.0             2 s
///   DamageManager2          -0.2          -0.01           10 s
///
/// A projectile's contact calls DamageManager1.ApplyDamage / DamageManager2.ApplyDamage1, an
/// explosion DamageManager1.ApplyDamage1 / DamageManager2.ApplyDamage. The player's bullet sends
/// the message "ApplyDamage" with its damage up the struck hierarchy; it reaches these
/// components too (the number is truncated to whole points), so a sniper shot counts as a
/// contact on a DamageManager1 vehicle and as an explosion-sized step on a DamageManager2 one.
///
/// Death (once, guarded by `check`): the explosion `Effect`, the count (or, once the count is
/// already at 0, 5 × Score points), `HitSound`, the hidden `Tank` body and the removal. The
/// effect comes from the ReusePool (it goes back there when its own DestroyAfter ends it); each
/// vehicle has one more made, up to a few, before it is needed (ReadyAhead: while the mission
/// loads for a vehicle held back for a wave, otherwise at its first run), and the effect's
/// debris is made with it.
/// Main thread only.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/field_codec.h"
#include "game/core/reuse_pool.h"

namespace mk {

class Slider;
class AudioSource;

class VehicleDamage : public Component, public ReadyAhead {
public:
    // --- fields (scene data) ---
    Ref<Slider> healthCar;       ///< the health bar; its value is the real health
    int32_t Score = 10;          ///< base points
    float distancedamage = 0.f;  ///< never set; passed as 0
    Ref<AudioSource> HitSound;   ///< played at death
    TemplateRef Effect;          ///< explosion created at death (optional)
    int32_t HP = 100;            ///< lowered by every hit, never decides death
    Ref<GameObject> Tank;        ///< the visible body, hidden at death
    bool check = false;          ///< armed at first run; cleared by the death

    void start() override;

    /// A hit with the first step of the variant.
    void ApplyDamage(int32_t damage) { hit(damage, applyStep()); }
    /// A hit with the second step of the variant.
    void ApplyDamage1(int32_t damage) { hit(damage, apply1Step()); }
    /// The death: effect, count or points, sound, hidden body, removal.
    void Dead();
    /// Points of a vehicle destroyed after the count reached 0: 5 × Score.
    void AfterDead();
    /// Destroys the vehicle outright (its driver or crew was shot): the bar drops to its
    /// minimum and, if still armed, the death runs once. Before the first run it does nothing.
    void Wreck();

    virtual float applyStep() const = 0;
    virtual float apply1Step() const = 0;
    virtual float removalDelay() const = 0;

private:
    void reserveAhead() override;
    void hit(int32_t damage, float step);
};

class DamageManager1 : public VehicleDamage {
public:
    std::string_view typeName() const override { return "DamageManager1"; }
    float applyStep() const override { return -0.05f; }
    float apply1Step() const override { return -1.0f; }
    float removalDelay() const override { return 2.f; }
};

class DamageManager2 : public VehicleDamage {
public:
    std::string_view typeName() const override { return "DamageManager2"; }
    float applyStep() const override { return -0.2f; }
    float apply1Step() const override { return -0.01f; }
    float removalDelay() const override { return 10.f; }
};

}  // namespace mk
