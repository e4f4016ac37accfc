/*
 * Turns the screen size reported by Input into a scale, and that scale into the canvas size in
 * units. Nothing is cached, so a resized screen shows in the next call. Enabling and disabling
 * only pass the canvas to UiSystem.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_system.h"

namespace mk {

void Canvas::awake() { UiSystem::of(gameObject().engine()); }
void Canvas::onEnable() { UiSystem::of(gameObject().engine()).canvasEnabled(*this, true); }
void Canvas::onDisable() { UiSystem::of(gameObject().engine()).canvasEnabled(*this, false); }

Vec2 Canvas::screenSize() const {
    const Input& in = Platform::of(gameObject().engine()).input();
    // At least 1 pixel each way, so the ratios and logarithms in scaleFactor stay finite.
    return {static_cast<float>(std::max(1, in.screenWidth())),
            static_cast<float>(std::max(1, in.screenHeight()))};
}

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
    const Vec2 s = screenSize();
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1.f;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1.f;
    float k = 1.f;
    if (screenMatchMode == ScreenMatchMode::Expand) {
        k = std::min(s.x / rw, s.y / rh);
    } else {
        const float m = clamp01(matchWidthOrHeight);
        const float lw = std::log2(s.x / rw), lh = std::log2(s.y / rh);
        // 2560×720 against 1280×720 at m = 0.5: the logs are 1 and 0, so k = 2^0.5, about 1.41.
        k = std::exp2(lw + (lh - lw) * m);
    }
    // The floor keeps size() from dividing by zero.
    return k > 1e-4f ? k : 1e-4f;
}

Vec2 Canvas::size() const {
    const float k = scaleFactor();
    const Vec2 s = screenSize();
    return {s.x / k, s.y / k};
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->getComponent<Canvas>()) return false;
    return true;
}

}  // namespace mk
