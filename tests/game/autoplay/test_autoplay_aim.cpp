// The built-in marksman's arithmetic: the lead for drop, wind and movement really meets the
// target when a bullet is flown step by step, and the drag steering learns an unknown look
// sensitivity (either sign) and settles on the aim.

#include <gtest/gtest.h>

#include <cmath>

#include "game/autoplay/autoplay_aim.h"

namespace mk::test {
namespace {

// Flies a point bullet with gravity and wind in small steps; returns where it passes the
// target's plane (closest approach to where the target is at that moment).
float missDistance(Vec3 muzzle, Vec3 dir, float speed, Vec3 g, Vec3 wind, Vec3 target, Vec3 tv) {
    Vec3 p = muzzle, v = dir * speed;
    float best = INFINITY;
    const float h = 1e-4f;
    for (float t = 0; t < 2.f; t += h) {
        best = std::fmin(best, distance(p, target + tv * t));
        v += (g + wind) * h;
        p += v * h;
    }
    return best;
}

TEST(AutoplayAim, LeadMeetsTheTargetUnderDropWindAndMovement) {
    struct Case {
        const char* name;
        Vec3 target, velocity, wind;
    };
    const Vec3 muzzle{0, 22, -135}, g{0, -9.81f, 0};
    const Case cases[] = {
        {"standing, 140 m", {0, 1.2f, 0}, {}, {}},
        {"running across, 170 m", {20, 1.2f, 30}, {3, 0, 0}, {}},
        {"walking away in a cross wind, 200 m", {-30, 1.2f, 60}, {0, 0, 1.4f}, {2.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        const AimSolution s = solveAim(muzzle, c.target, c.velocity, 790.f, g, c.wind);
        ASSERT_TRUE(s.ok) << c.name;
        EXPECT_LT(missDistance(muzzle, s.direction, 790.f, g, c.wind, c.target, c.velocity), 0.05f) << c.name;
        // Aiming straight at it would miss by more than a chest's width: the lead matters.
        const Vec3 naive = (c.target - muzzle).normalized();
        EXPECT_GT(missDistance(muzzle, naive, 790.f, g, c.wind, c.target, c.velocity), 0.12f) << c.name;
    }
    EXPECT_FALSE(solveAim(muzzle, muzzle, {}, 790.f, g, {}).ok);
    EXPECT_FALSE(solveAim(muzzle, {0, 0, 0}, {}, 0.f, g, {}).ok);
}

TEST(AutoplayAim, YawPitchAndAngleDelta) {
    EXPECT_NEAR(yawPitchOf({0, 0, 1}).x, 0.f, 1e-4f);
    EXPECT_NEAR(yawPitchOf({1, 0, 0}).x, 90.f, 1e-4f);
    EXPECT_NEAR(yawPitchOf({0, 1, 1}).y, 45.f, 1e-4f);
    EXPECT_NEAR(angleDelta(170.f, -170.f), 20.f, 1e-4f);
    EXPECT_NEAR(angleDelta(-170.f, 170.f), -20.f, 1e-4f);
}

TEST(AutoplayAim, DragSteeringLearnsTheSensitivityAndSettles) {
    // The view turns by a fixed but unknown number of degrees per pixel; the vertical axis is
    // inverted. The steering starts from its own guess.
    for (Vec2 sens : {Vec2{0.01f, -0.02f}, Vec2{0.2f, 0.15f}}) {
        DragSteer steer;
        Vec2 view{0, 0};
        const Vec2 want{12.f, -4.f};
        int frames = 0;
        for (; frames < 400; ++frames) {
            const Vec2 err{want.x - view.x, want.y - view.y};
            if (std::fabs(err.x) < 0.01f && std::fabs(err.y) < 0.01f) break;
            const Vec2 px = steer.step(err);
            const Vec2 turned{px.x * sens.x, px.y * sens.y};
            view += turned;
            steer.observe(turned);
        }
        EXPECT_LT(frames, 200) << "settles within a few seconds at 60 frames per second";
        EXPECT_GT(steer.gain().y * sens.y, 0.f) << "learned which way the vertical axis turns";
    }
}

}  // namespace
}  // namespace mk::test
