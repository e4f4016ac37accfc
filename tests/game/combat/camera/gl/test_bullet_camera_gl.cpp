// The slow-motion shot as a player sees it, under a (virtual) display: a real bullet fired from
// the scope at the last soldier, filmed by the shipped camera rig. Writes the follow shot, the
// impact and the hand-back to the scope as PNGs (MK_SHOT_DIR, default /tmp) and checks that
// each is a different view of the scene. Skips when there is no display.
#include <cstdlib>

#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_kit.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "tests/support/gl_window.h"
#include "game/combat/camera/action_camera.h"
#include "game/combat/bullet/as_bullet.h"
#include "tests/game/combat/damage/damage_fixture.h"

using namespace mk;
using mk::test::Damage;

namespace {

class BulletCameraGl : public Damage {
protected:
    void open() {
        ::mk::test::GlWindow win;
        MK_OPEN_GL_WINDOW(win, engine, 640, 360);
        platform = win.platform;
        renderer = win.renderer;
    }
    std::vector<uint8_t> shot(const char* name) {
        const char* dir = std::getenv("MK_SHOT_DIR");
        renderer->requestCapture();
        engine.frame(1.f / 30);
        int w = 0, h = 0;
        std::vector<uint8_t> px = renderer->captured(w, h);
        renderer->writeScreenshot(std::string(dir ? dir : "/tmp") + "/bulletcam_" + name + ".png");
        return px;
    }
    static double difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        if (a.size() != b.size() || a.empty()) return 0;
        double d = 0;
        for (size_t i = 0; i < a.size(); ++i) d += std::abs(int(a[i]) - int(b[i]));
        return d / double(a.size());
    }
    SdlPlatform* platform = nullptr;
    Renderer* renderer = nullptr;
};

TEST_F(BulletCameraGl, FollowImpactAndHandBack) {
    open();
    if (!renderer) return;
    buildSoldiers(1, {"ragdolls/SoldierDeadBody0", "ragdolls/SoldierDeadBody1", "ragdolls/SoldierDeadBody2"});
    PhysicsWorld::of(engine);
    // The field: ground, sun, a few crates for scale.
    GameObject* ground = engine.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({400, 1, 400});
    GameObject* groundMesh = engine.createObject("GroundMesh");
    groundMesh->addComponent<MeshFilter>(MeshKit::plane(400, 400, 8, 8));
    groundMesh->addComponent<MeshRenderer>(Material::create({0.36f, 0.42f, 0.24f}));
    GameObject* sun = engine.createObject("Sun");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->addComponent<Light>();
    for (int i = 0; i < 6; ++i) {
        GameObject* crate = engine.createObject("Crate");
        crate->transform().setPosition({-8.f + 3.5f * float(i), 0.5f, 20.f + 9.f * float(i)});
        crate->addComponent<MeshFilter>(MeshKit::box({1, 1, 1}));
        crate->addComponent<MeshRenderer>(Material::create({0.45f, 0.33f, 0.2f}));
        crate->addComponent<BoxCollider>();
    }

    // The last soldier: the game's model and hit zones, 60 m out.
    GameObject* soldier = &soldiers[0]->gameObject();
    engine.destroyImmediate(soldier);
    soldiers.clear();
    // A scene root, so that its hit zones find its damage component on their root object.
    soldier = Templates::instantiate(engine, "Soldier", {0, 0, 60}, Quat::euler({0, 180, 0}));
    ASSERT_NE(soldier, nullptr);
    auto* dm = soldier->getComponent<DamageManager>();
    dm->deadbody = {{"ragdolls/SoldierDeadBody0"}, {"ragdolls/SoldierDeadBody1"}, {"ragdolls/SoldierDeadBody2"}};
    level()->setRemainingEnemies(1);

    // The scope: the player's camera at eye height, zoomed in on the soldier.
    GameObject* scope = engine.createObject("Scope");
    scope->transform().setPosition({0, 1.6f, 0});
    Camera* scopeCam = scope->addComponent<Camera>();
    scopeCam->fieldOfView = 12;
    scope->transform().lookAt(Vec3{0, 1.3f, 60});
    GameObject* rig = Templates::instantiate(engine, "ActionCamera");
    ASSERT_NE(rig, nullptr);
    for (int i = 0; i < 3; ++i) engine.frame(1.f / 30);
    std::vector<uint8_t> scopeView = shot("0_scope");

    // Fire: a bullet with a visible body, from the muzzle toward the chest.
    GameObject* b = engine.createObject("bullet");
    b->setTag("bullet");
    b->transform().setPosition({0.15f, 1.5f, 0.5f});
    b->transform().lookAt(Vec3{0, 1.35f, 60});
    auto* rb = b->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    GameObject* slug = engine.createObject("Slug", b);
    slug->transform().setLocalEulerAngles({90, 0, 0});
    slug->addComponent<MeshFilter>(MeshKit::capsule(0.03f, 0.12f, 12, 4));
    slug->addComponent<MeshRenderer>(Material::create({0.85f, 0.65f, 0.25f}));
    b->addComponent<AS_Bullet>()->Damage = 150;  // a rifle that kills with a body shot
    auto* cam = rig->getComponent<AS_ActionCamera>();

    // Follow: a real second after the camera took over.
    for (int i = 0; i < 30; ++i) engine.frame(1.f / 30);
    EXPECT_TRUE(cam->InAction);
    EXPECT_LT(engine.timeScale(), 0.1f);
    std::vector<uint8_t> follow = shot("1_follow");
    // Where the bullet and the soldier are in that picture (viewport 0..1, z in front).
    const Camera* bulletCam = rig->getComponent<Camera>();
    const Vec3 bulletOnScreen = bulletCam->worldToViewportPoint(b->transform().position());
    const Vec3 soldierOnScreen = bulletCam->worldToViewportPoint(soldier->transform().position() + Vec3{0, 1.2f, 0});

    // Impact: the first frames after the hit.
    Ref<DamageManager> alive = dm;
    int guard = 0;
    while (alive && !alive->isDead() && ++guard < 900) engine.frame(1.f / 30);
    ASSERT_LT(guard, 900) << "the bullet never reached the soldier";
    for (int i = 0; i < 8; ++i) engine.frame(1.f / 30);
    EXPECT_TRUE(cam->InAction);
    std::vector<uint8_t> impact = shot("2_impact");

    // Hand-back: the action is over and the scope camera draws again.
    guard = 0;
    while (cam->InAction && ++guard < 300) engine.frame(1.f / 30);
    for (int i = 0; i < 10; ++i) engine.frame(1.f / 30);
    EXPECT_FALSE(cam->InAction);
    EXPECT_TRUE(scopeCam->enabled());
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.f);
    std::vector<uint8_t> back = shot("3_handback");

    // The follow shot trails the bullet with the soldier ahead: both in the picture, the
    // bullet (brass) drawn where it projects.
    for (const Vec3& p : {bulletOnScreen, soldierOnScreen}) {
        EXPECT_GT(p.z, 0.f);
        EXPECT_GT(p.x, 0.02f);
        EXPECT_LT(p.x, 0.98f);
        EXPECT_GT(p.y, 0.02f);
        EXPECT_LT(p.y, 0.98f);
    }
    EXPECT_LT(bulletOnScreen.z, soldierOnScreen.z);
    bool brass = false;
    const int bx = int(bulletOnScreen.x * 640);
    for (float row : {1.f - bulletOnScreen.y, bulletOnScreen.y})  // either row order of the capture
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = bx + dx, y = int(row * 360) + dy;
                if (x < 0 || x >= 640 || y < 0 || y >= 360) continue;
                const size_t i = (size_t(y) * 640 + size_t(x)) * 4;
                if (i + 2 < follow.size() && int(follow[i]) > int(follow[i + 2]) + 60 && follow[i] > 140) brass = true;
            }
    EXPECT_TRUE(brass) << "no bullet where it projects in the follow shot";
    EXPECT_GT(difference(follow, impact), 5.0);
    EXPECT_LT(difference(scopeView, back), difference(scopeView, follow));
}

}  // namespace
