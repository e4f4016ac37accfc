#pragma once
/// The built-in marksman's arithmetic, kept apart from the scene so it can be checked alone:
/// where to point the rifle so that a bullet with drop and wind meets a moving target, and how
/// far to drag a finger on the look area to turn the view by a wanted angle.

#include "engine/core/math.h"

namespace mk {

/// The shot to a target: the direction to fire along (unit) and the bullet's flight time.
struct AimSolution {
    Vec3 direction{};
    float flightTime = 0;  ///< seconds
    bool ok = false;       ///< false when the bullet cannot reach (speed 0, target on the muzzle)
};

/// Solves the aim by fixed-point iteration on the flight time: the aim point is where the
/// target will be after the flight (targetVelocity, m/s), lifted against the drop
/// (gravity m/s², a vector pointing down) and moved against the wind drift (wind acceleration
/// m/s²): aim = target + v t - ½ (g + w) t², with t = |aim - muzzle| / speed.
AimSolution solveAim(Vec3 muzzle, Vec3 target, Vec3 targetVelocity, float speed, Vec3 gravity,
                     Vec3 wind);

/// Yaw (about world up, degrees, positive to the right) and pitch (degrees, positive up) of a
/// direction.
Vec2 yawPitchOf(Vec3 direction);
/// The smallest signed angle from a to b in degrees (-180..180).
float angleDelta(float a, float b);

/// Turns angle errors into finger movement on the look area. It does not know the look
/// controller's sensitivity: it starts from a guess and learns degrees per pixel from how far
/// the view actually turned after each drag (a damped estimate per axis), so it keeps working
/// when the zoom or the sensitivity slider changes the response.
class DragSteer {
public:
    /// Pixels to move this frame for the remaining error (yaw, pitch in degrees). The result is
    /// clamped to maxStep pixels per axis.
    Vec2 step(Vec2 errorDeg);
    /// Tells how far the view turned (degrees) after the last step's pixels took effect.
    void observe(Vec2 turnedDeg);
    /// Learns from a known cause: pixels of input that turned the view by turnedDeg.
    void learn(Vec2 pixels, Vec2 turnedDeg);
    /// Degrees of turn per pixel currently assumed (x yaw, y pitch; signed).
    Vec2 gain() const { return gain_; }
    void setGain(Vec2 g) { gain_ = g; }

    float maxStep = 60.f;     ///< pixels per frame and axis
    float damping = 0.7f;     ///< share of the error corrected per frame (0..1)

private:
    Vec2 gain_{0.05f, 0.05f};
    Vec2 lastPixels_{};
};

}  // namespace mk
