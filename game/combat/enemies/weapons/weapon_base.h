#pragma once
/// What enemy launchers and the movers of their projectiles share: who fired, at whom, which
/// tags count as targets, whether the projectile flies as a free rigid body, and the recoil spin.
/// Scene data fills the fields; a launcher hands its Owner and locked target to each projectile's
/// mover when it fires. Main thread only.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace mk {

class WeaponBase : public Component {
public:
    std::string_view typeName() const override { return "WeaponBase"; }

    Ref<GameObject> Owner;                       ///< the shooter
    Ref<GameObject> Target;                      ///< the target (a mover's lock)
    std::vector<std::string> TargetTag{"Enemy"}; ///< tags of objects that may be locked on
    bool RigidbodyProjectile = false;            ///< the projectile flies as a free body
    Vec3 TorqueSpeedAxis{};                      ///< recoil spin, degrees per second per axis
    Ref<GameObject> TorqueObject;                ///< what the recoil spins
};

}  // namespace mk
