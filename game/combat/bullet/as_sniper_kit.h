#pragma once
/// The scene's wind for the player's bullets: AS_Environment holds it (scene data, no
/// behaviour), the scene's AS_SniperManager stores it in its engine's AS_SniperKit at its
/// creation, and every bullet copies the wind from there at launch. Main thread only.

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace mk {

class AS_Environment : public Component {
public:
    std::string_view typeName() const override { return "AS_Environment"; }
    Vec3 WindSpeed{};  ///< metres per second², added to a bullet's velocity each second
};

/// One engine's holder of its scene's environment (empty once that scene is gone). It lives on
/// the engine, so a second engine in the process never sees the first one's wind.
class AS_SniperKit : public EngineSystem {
public:
    Ref<AS_Environment> Environment;
    /// The engine's kit, made on first use.
    static AS_SniperKit& of(Engine& engine);
};

class AS_SniperManager : public Component {
public:
    std::string_view typeName() const override { return "AS_SniperManager"; }
    /// Creation step: the engine's AS_SniperKit::Environment := the scene's environment, or none.
    void awake() override;
};

}  // namespace mk
