#pragma once
/// Scene-wide lighting and atmosphere: ambient light, distance fog and the sky gradient.
/// Owned by the Renderer (`Renderer::of(engine).settings()`); scenes set it when they load.

#include "engine/core/math.h"

namespace mk {

enum class FogMode : uint8_t { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    Color ambientLight{0.35f, 0.37f, 0.42f, 1};
    float ambientIntensity = 1.f;

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.70f, 0.75f, 0.80f, 1};
    float fogStartDistance = 30.f;   ///< metres (linear)
    float fogEndDistance = 300.f;    ///< metres (linear)
    float fogDensity = 0.01f;        ///< per metre (exponential modes)

    /// The sky a camera with ClearFlags::Skybox draws: a gradient from the horizon up to the
    /// zenith and from the horizon down to the ground colour.
    Color skyZenith{0.23f, 0.45f, 0.78f, 1};
    Color skyHorizon{0.72f, 0.80f, 0.88f, 1};
    Color skyGround{0.36f, 0.34f, 0.30f, 1};

    /// Shadow map of the sun: size in texels, metres covered around the camera, depth bias.
    int shadowMapSize = 2048;
    float shadowDistance = 120.f;
    float shadowBias = 0.0015f;
};

}  // namespace mk
