#pragma once
/// The pieces of the player's rifle rig that scene data places by name:
///  - RifleModel: on a gun object, builds the asset kit's model of one of the ten rifles below
///    it ("Model" with Body, Bolt, Magazine, MuzzlePoint and ShellSpawn), gives the gun's
///    Animation the four pose clips, fills the gun's muzzle and case points and its sounds
///    where data left them empty, and puts the whole model on the gun camera's layer.
///  - HitEffect: configures the object's particle emitter as one of the stock effects (dust
///    on the ground, sparks on metal, blood on a soldier, the muzzle flash).
///  - ShellCase: a spent cartridge: a small brass mesh on a light rigid body.
/// Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "game/core/reuse_pool.h"

namespace mk {

class RifleModel : public Component {
public:
    std::string_view typeName() const override { return "RifleModel"; }
    std::string kind = "Sniper";  ///< "Sniper" or "Assault"
    int32_t tier = 1;             ///< 1 (the cheapest) to 5
    int32_t gunLayer = 8;         ///< the layer only the gun camera draws
    void awake() override;
};

class HitEffect : public Component, public Reusable {
public:
    std::string_view typeName() const override { return "HitEffect"; }
    std::string kind = "dust";    ///< "dust", "sparks", "blood" or "muzzle"
    void awake() override;
    /// Handed out again by ReusePool: the burst plays anew.
    void reused() override;
};

class ShellCase : public Component {
public:
    std::string_view typeName() const override { return "ShellCase"; }
    float size = 1;               ///< scale of the case (assault cases are smaller)
    void awake() override;
};

/// The rifle layer every gun model is drawn on (the view camera leaves it to the gun camera).
inline constexpr int kGunLayer = 8;

namespace game {
/// Registers the three components for data.
void registerRifleKit();
}  // namespace game

}  // namespace mk
