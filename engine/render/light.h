#pragma once
/// A light component: the directional sun (one of them casts the shadow map) or a spot light.
/// Direction is the object's forward (+Z). Main thread only.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mk {

enum class LightType : uint8_t { Directional, Spot, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;      ///< metres (spot and point)
    float spotAngle = 30.f;  ///< full cone angle, degrees (spot)
    /// Directional lights only: the first live one with shadows on casts the shadow map.
    bool shadows = true;
    float shadowStrength = 0.8f;  ///< 0 none .. 1 black

    void onEnable() override;
    void onDisable() override;
    std::string_view typeName() const override { return "Light"; }
};

}  // namespace mk
