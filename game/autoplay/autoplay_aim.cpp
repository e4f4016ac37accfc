/*
 * Solves the firing direction for a moving target and turns leftover angle error into finger
 * pixels. The autoplay code compares yawPitchOf angles through angleDelta, then steers by
 * DragSteer's gain. Call step before observe, which pairs the stored pixels with the turn they
 * caused.
 */
#include "game/autoplay/autoplay_aim.h"

#include <cmath>

namespace mk {

AimSolution solveAim(Vec3 muzzle, Vec3 target, Vec3 targetVelocity, float speed, Vec3 gravity,
                     Vec3 wind) {
    AimSolution s;
    // Written as a negation so that a NaN speed is rejected too.
    if (!(speed > 0.f) || (target - muzzle).lengthSq() < 1e-8f) return s;
    float t = (target - muzzle).length() / speed;
    Vec3 aim = target;
    // A few rounds settle it: at rifle speeds the flight time changes by well under 1 % per round.
    for (int i = 0; i < 8; ++i) {
        // With t = 0.5 and gravity y = -9.8, the aim point rises by 1.225.
        aim = target + targetVelocity * t - (gravity + wind) * (0.5f * t * t);
        const float next = (aim - muzzle).length() / speed;
        if (std::fabs(next - t) < 1e-6f) {
            t = next;
            break;
        }
        t = next;
    }
    s.direction = (aim - muzzle).normalized();
    s.flightTime = t;
    s.ok = s.direction.lengthSq() > 0.5f;
    return s;
}

Vec2 yawPitchOf(Vec3 d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {std::atan2(d.x, d.z) * kRad2Deg, std::atan2(d.y, flat) * kRad2Deg};
}

float angleDelta(float a, float b) {
    float d = std::fmod(b - a, 360.f);
    // fmod leaves d within ±360, so one correction is enough: 350 to 10 gives -340, then 20.
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

Vec2 DragSteer::step(Vec2 errorDeg) {
    auto axis = [&](float err, float gain) {
        // Keeps the division finite while preserving the gain's sign.
        if (std::fabs(gain) < 1e-6f) gain = gain < 0 ? -1e-6f : 1e-6f;
        float px = err * damping / gain;
        if (px > maxStep) px = maxStep;
        if (px < -maxStep) px = -maxStep;
        return px;
    };
    lastPixels_ = {axis(errorDeg.x, gain_.x), axis(errorDeg.y, gain_.y)};
    return lastPixels_;
}

void DragSteer::observe(Vec2 turnedDeg) { learn(lastPixels_, turnedDeg); }

void DragSteer::learn(Vec2 pixels, Vec2 turnedDeg) {
    // Learn only from clear movements: small drags drown in rounding and recoil.
    auto learnAxis = [](float& gain, float px, float turned) {
        if (std::fabs(px) < 4.f || std::fabs(turned) < 1e-4f) return;
        const float measured = turned / px;
        // Gain 0.05 with 10 px turning 1 degree becomes 0.075.
        gain = gain * 0.5f + measured * 0.5f;
    };
    learnAxis(gain_.x, pixels.x, turnedDeg.x);
    learnAxis(gain_.y, pixels.y, turnedDeg.y);
}

}  // namespace mk
