/*
 * Draws a rising, fading number label: start fixes the world point and the starting height, update
 * moves the height, and onGUI projects the point for x only, then advances the fade and draws.
 * reused resets the fade timer before running start again.
 */
#include "game/presentation/point.h"

#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/gui.h"

namespace mk {

std::string pointText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end pointer gives the length.
    return std::string(buf, r.ptr);
}

void Point::start() {
    Random& rnd = gameObject().engine().random();
    const float a = static_cast<float>(rnd.range(-1, 1));
    const float b = static_cast<float>(rnd.range(-1, 1));
    PointPosition = transform().position() + Vec3{a, 0, b};
    targY = static_cast<float>(Platform::of(gameObject().engine()).input().screenHeight() / 2);
}

void Point::reused() {
    GetHitEffect = 0.f;
    if (started()) start();
}

void Point::update() { targY -= 30.f * gameObject().engine().time().deltaTime(); }

void Point::onGUI() {
    float x = 0.f;
    if (Camera* cam = Camera::main()) x = cam->worldToScreenPoint(PointPosition).x;
    GetHitEffect += 30.f * gameObject().engine().time().deltaTime();
    // The alpha is 1 at a timer of 50, 0.5 at 53.5 and 0 at 57; below 50 it comes out above 1.
    Gui::setColor(Color{1, 1, 1, 1.f - (GetHitEffect - 50.f) / 7.f});
    Gui::label(Rect{x + 10.f, targY, 120.f, 120.f}, "+" + pointText(points));
}

}  // namespace mk
