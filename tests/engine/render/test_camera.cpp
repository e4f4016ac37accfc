/*
 * Checks the camera's conversions between screen and world, and how cameras are chosen and
 * ordered. Screen positions are pixels from the lower left, with depth along the view in z, and
 * the size comes from the engine's platform. Expected values are worked out from angles and screen
 * fractions, or by converting there and back.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"

namespace mk {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Builds a fresh engine for each test, with a 1280 by 720 headless platform and one untagged
// camera. The engine holds both, so platform and cam are borrowed pointers, good only while engine
// lives.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        platform = static_cast<HeadlessPlatform*>(engine.addSystem(std::make_unique<HeadlessPlatform>(1280, 720)));
        GameObject* g = engine.createObject("Cam");
        cam = g->addComponent<Camera>();
    }
    Engine engine;
    HeadlessPlatform* platform;
    Camera* cam;
};

TEST_F(CameraTest, RayThroughCentreIsForwardFromTheNearPlane) {
    cam->transform().setPosition({1, 2, 3});
    cam->transform().setRotation(Quat::euler(0, 90, 0));  // looking down +X
    // (640,360) is the middle of the 1280 by 720 screen, so the ray must follow the camera's
    // forward axis.
    Ray r = cam->screenPointToRay(Vec2{640, 360});
    expectNear(r.direction, {1, 0, 0}, 1e-4f, "direction");
    expectNear(r.origin, Vec3{1, 2, 3} + Vec3{1, 0, 0} * cam->nearClipPlane, 1e-3f, "origin");
}

TEST_F(CameraTest, RaysThroughCornersMakeTheFieldOfViewAngles) {
    cam->fieldOfView = 60;
    // The field of view is vertical: half of 60 degrees gives tanV of about 0.577, and the 16:9
    // screen widens tanH to about 1.026.
    const float tanV = std::tan(30 * kDeg2Rad), tanH = tanV * 1280.f / 720.f;
    struct Corner {
        Vec2 screen;
        float sx, sy;  // expected signs of x and y at z = 1
    };
    // Bottom-left origin: (0,0) is the lower left corner.
    const Corner corners[] = {{{0, 0}, -1, -1}, {{1280, 0}, 1, -1}, {{0, 720}, -1, 1}, {{1280, 720}, 1, 1}};
    for (const Corner& c : corners) {
        Ray r = cam->screenPointToRay(c.screen);
        // Scaling the direction to z = 1 turns x and y into the tangents themselves; this works
        // because the camera is unrotated and looks along +Z.
        Vec3 atOne = r.direction / r.direction.z;
        EXPECT_NEAR(atOne.x, c.sx * tanH, 1e-3f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(atOne.y, c.sy * tanV, 1e-3f) << c.screen.x << "," << c.screen.y;
    }
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTripUnderRotationAndViewport) {
    cam->transform().setPosition({-5, 3, 2});
    cam->transform().setRotation(Quat::euler(15, 40, 5));
    cam->rect = {0.5f, 0.25f, 0.5f, 0.5f};  // the right half, centred vertically
    const Vec3 points[] = {{0, 0, 10}, {3, 4, 20}, {-2, 1, 6}};
    for (Vec3 w : points) {
        Vec3 s = cam->worldToScreenPoint(w);
        EXPECT_GT(s.z, 0);
        // s.z carries the depth, without which a screen point would fit a whole line of world
        // points.
        expectNear(cam->screenToWorldPoint(s), w, 2e-3f, "round trip");
        // The ray through the screen point passes through the world point.
        Ray r = cam->screenPointToRay(s);
        // Measured from the ray's own origin, which lies off the camera's position, on the near
        // side of the point.
        Vec3 toW = (w - r.origin).normalized();
        expectNear(toW, r.direction, 1e-3f, "ray");
    }
    // The viewport's centre is the centre of the right half of the screen.
    Vec3 ahead = cam->transform().position() + cam->transform().forward() * 10.f;
    Vec3 s = cam->worldToScreenPoint(ahead);
    // Half to all of 1280 centres on 960, and a quarter to three quarters of 720 centres on 360.
    // Depth is the 10 units moved along forward.
    EXPECT_NEAR(s.x, 960, 0.05f);
    EXPECT_NEAR(s.y, 360, 0.05f);
    EXPECT_NEAR(s.z, 10, 1e-3f);
}

TEST_F(CameraTest, ScreenSizeComesFromThePlatformAndBehindIsNegativeDepth) {
    platform->setScreenSize(400, 800);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    EXPECT_EQ(cam->pixelWidth(), 400);
    // The unrotated camera faces +Z from the origin, so this point lies behind it; the sign of z
    // tells the two sides apart.
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -5}).z, 0);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    GameObject* other = engine.createObject("Other");
    Camera* second = other->addComponent<Camera>();
    // Neither camera is tagged yet, so the one created first wins.
    EXPECT_EQ(Camera::main(), cam);
    other->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    second->setEnabled(false);
    // The tag does not help a disabled camera; the choice falls back to the untagged one.
    EXPECT_EQ(Camera::main(), cam);
    cam->gameObject().setActive(false);
    // An inactive object rules its camera out too, and with none left the answer is null, which
    // callers must expect.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AllCamerasRunInDepthOrder) {
    GameObject* g2 = engine.createObject("Gun");
    Camera* gun = g2->addComponent<Camera>();
    gun->depth = 1;
    GameObject* g3 = engine.createObject("Back");
    Camera* back = g3->addComponent<Camera>();
    back->depth = -2;
    auto all = Camera::allCameras();
    // Creation order was cam, gun, back, so only sorting by depth gives this result: -2 first,
    // cam's untouched depth next, 1 last.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], back);
    EXPECT_EQ(all[1], cam);
    EXPECT_EQ(all[2], gun);
}

}  // namespace
}  // namespace mk
