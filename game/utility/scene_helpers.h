#pragma once
/// Small helpers that scene data places.
///
/// HideAfterCreation: switches its object off at its creation step, so an object that must be
/// created with the scene (its components' creation steps run at load) still starts hidden.
/// List it last on the object: the components before it are created first.
///
/// CameraDrift: turns its object slowly back and forth about the vertical axis around the yaw
/// it starts with (a menu background's camera over a mission's ground), in real time so a
/// stopped game clock does not freeze it. Main thread only.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mk {

class HideAfterCreation : public Component {
public:
    std::string_view typeName() const override { return "HideAfterCreation"; }
    void awake() override;
};

class CameraDrift : public Component {
public:
    std::string_view typeName() const override { return "CameraDrift"; }

    // --- fields (scene data) ---
    float yawRange = 12.f;   ///< degrees either side of the starting yaw
    float period = 60.f;     ///< seconds of one full swing there and back
    float bob = 0.4f;        ///< metres of slow rise and fall

    void start() override;
    void update() override;

private:
    Vec3 startEuler_;
    Vec3 startPosition_;
    double clock_ = 0;
};

}  // namespace mk
