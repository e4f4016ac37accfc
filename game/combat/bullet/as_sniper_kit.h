#pragma once
/// The scene's wind for the player's bullets: AS_Environment holds it (scene data, no
/// behaviour), the scene's AS_SniperManager stores it in AS_SniperKit::Environment at its
/// creation, and every bullet copies the wind from there at launch. Main thread only.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace mk {

class AS_Environment : public Component {
public:
    std::string_view typeName() const override { return "AS_Environment"; }
    Vec3 WindSpeed{};  ///< metres per second², added to a bullet's velocity each second
};

/// The static holder of the scene's environment (empty once that scene is gone).
class AS_SniperKit {
public:
    static inline Ref<AS_Environment> Environment;
};

class AS_SniperManager : public Component {
public:
    std::string_view typeName() const override { return "AS_SniperManager"; }
    /// Creation step: AS_SniperKit::Environment := the scene's environment, or none.
    void awake() override;
};

}  // namespace mk
