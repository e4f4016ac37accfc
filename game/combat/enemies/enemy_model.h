#pragma once
/// Dresses an enemy soldier template in the game's humanoid: on its creation step it builds the
/// bone hierarchy (Hips, Spine, Chest, Neck, Head, arms, legs, each with the mesh of its body
/// part) directly under its own object, gives the object's Animation the skeleton's clips
/// ("Idle", "Walk", "Run", "ShootStraight") and moves the hit-zone objects of the template onto
/// the bones they guard, so the zones follow the animated body. A PartGroup on the object draws
/// the body's parts in one call.
///
/// Template data, for example:
///   "EnemyModel": {"look": "desert", "HeadZone": "HeadZone", "BodyZone": "BodyZone"}
/// Main thread only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class EnemyModel : public Component {
public:
    std::string_view typeName() const override { return "EnemyModel"; }

    // --- fields (template data) ---
    std::string look = "woodland";  ///< "woodland", "desert", "urban" or "militia"
    int32_t seed = 7;               ///< camouflage pattern
    Ref<GameObject> HeadZone;       ///< moved under the Head bone (local placement kept)
    Ref<GameObject> BodyZone;       ///< moved under the Chest bone (local placement kept)

    /// Builds the body once; a second call does nothing.
    void awake() override;

    /// True once the body was built.
    bool built() const { return built_; }

private:
    bool built_ = false;
};

/// Registers EnemyModel with the data registry (start-up).
void registerEnemyModel();

}  // namespace mk
