#pragma once
/// A showcase scene of the renderer, built in code: rolling terrain under fog, a few buildings,
/// a lit capsule figure, the sun's shadows, a spot light, a debug trace, and a gun model drawn by
/// a second camera that clears depth only. The app registers it as the scene "Demo"; the
/// rendering tests check its image.

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace mk {

class Camera;
class Light;

/// What the demo placed, for tests that look at particular spots of the image.
struct RenderDemo {
    Camera* camera = nullptr;     ///< the world camera ("MainCamera")
    Camera* gunCamera = nullptr;  ///< depth 1, clears depth only, sees layer kGunLayer
    Light* sun = nullptr;
    Vec3 shadowedGround;  ///< a ground point in a building's shadow
    Vec3 litGround;       ///< a ground point in full sun nearby
    Vec3 figure;          ///< the figure's chest
};

/// Layer of the gun model (only the gun camera draws it).
inline constexpr int kGunLayer = 8;
/// Where the gun model sits in front of the gun camera (metres, camera space).
inline constexpr Vec3 kGunPosition{0.3f, -0.3f, 1.35f};

/// Builds the demo into the engine's current scene and sets the render settings.
RenderDemo buildRenderDemo(Engine& engine);

}  // namespace mk
