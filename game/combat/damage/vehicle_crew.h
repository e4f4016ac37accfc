#pragma once
/// A vehicle's driver or crew member: a seated figure whose hit zones (Hit_Head, Hit_Body)
/// report to this component instead of a soldier's DamageManager. When its health runs out the
/// figure goes and its vehicle is destroyed with it (VehicleDamage::Wreck: the bar drops to 0
/// and the vehicle's death runs once), so "shoot the driver" stops the car. The vehicle is the
/// one enemy the level counts; the crew pays the shot's points (5 × Score for the head zone 2,
/// else Score) with the shot's distance.
///
/// The vehicle is the nearest VehicleDamage up the parent chain unless scene data sets one.
/// Its dead body is made in the reuse pool before it is needed (ReadyAhead: while the mission
/// loads for a vehicle held back for a wave, otherwise at its first run). Main thread only.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/field_codec.h"
#include "game/combat/bullet/bullet_links.h"
#include "game/core/reuse_pool.h"

namespace mk {

class VehicleDamage;

class VehicleCrew : public Component, public BulletDamageReceiver, public ReadyAhead {
public:
    std::string_view typeName() const override { return "VehicleCrew"; }

    // --- fields (scene data) ---
    int32_t hp = 100;              ///< health points
    int32_t Score = 10;            ///< base points of the shot that kills
    Ref<VehicleDamage> vehicle;    ///< destroyed with the crew (found up the chain when empty)
    TemplateRef deadbody;          ///< placed where the figure was, at its death (optional; made
                                   ///< in advance by the ReusePool, one per crew, and left there)

    void start() override;
    /// A hit zone's hit: hp -= damage; at 0 or less the crew dies (once).
    void ApplyDamage(int32_t damage, Vec3 velocity, float distance, int32_t suffix) override;
    bool isDead() const { return dead_; }

private:
    void reserveAhead() override;
    bool dead_ = false;
};

}  // namespace mk
