// Soldiers drawn through OpenGL with their rigid parts joined (PartGroup): one draw per soldier
// in the colour and shadow passes, and the same picture as every part drawn alone, whatever
// the bones do (a pose, a bone thrown away as a ragdoll's physics would, a part's own colour, a
// part switched off or given another mesh). Skipped without a display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_kit.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/part_group.h"
#include "engine/render/renderer.h"
#include "game/assets/soldier_model.h"
#include "tests/support/gl_window.h"

namespace mk::game {
namespace {

class SoldierDraw : public ::mk::test::GlTest {
protected:
    void SetUp() override {
        open(480, 320);
        if (IsSkipped() || HasFatalFailure()) return;
        GameObject* cam = engine.createObject("Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0.6f, 1.5f, -3.2f});
        cam->transform().lookAt(Vec3{0, 1.0f, 4});
        cam->addComponent<Camera>()->clearFlags = CameraClearFlags::Skybox;
        GameObject* sun = engine.createObject("Sun");
        sun->transform().setRotation(Quat::euler(50, -30, 0));
        sun->addComponent<Light>();
        GameObject* ground = engine.createObject("Ground");
        ground->addComponent<MeshFilter>(MeshKit::plane(80, 80));
        ground->addComponent<MeshRenderer>(Material::create(Color{0.4f, 0.5f, 0.3f, 1}));
        // One near, one of the same look behind him, one far away in another look.
        near = place(buildSoldierModel(engine, nullptr, SoldierLook::woodland()), {0, 0, 0}, 20);
        twin = place(buildSoldierModel(engine, nullptr, SoldierLook::woodland()), {1.4f, 0, 3}, -30);
        far = place(buildSoldierModel(engine, nullptr, SoldierLook::desert()), {-3, 0, 30}, 180);
    }
    GameObject* place(GameObject* s, Vec3 pos, float yaw) {
        s->transform().setPositionAndRotation(pos, Quat::euler(0, yaw, 0));
        return s;
    }
    GameObject* bone(GameObject* soldier, std::string_view name) { return soldier->find(bonePath(name)); }
    // Draws the frame joined (the groups as they stand, so a change must be noticed by them),
    // then every part alone; expects the same image both ways. Returns the joined image and
    // leaves the groups on and gathered.
    std::vector<uint8_t> sameBothWays(const char* what) {
        capture();
        std::vector<uint8_t> joined = pixels;
        joinedDraws = renderer->stats().drawCalls;
        joinedShadowDraws = renderer->stats().shadowDrawCalls;
        const long long joinedTriangles = renderer->stats().triangles;
        renderer->setPartGroups(false);
        capture();
        aloneDraws = renderer->stats().drawCalls;
        EXPECT_EQ(renderer->stats().triangles, joinedTriangles) << what;
        EXPECT_EQ(joined.size(), pixels.size());
        int differing = 0;
        for (size_t i = 0; i < pixels.size() && i < joined.size(); ++i) differing += std::abs(joined[i] - pixels[i]) > 2;
        EXPECT_EQ(differing, 0) << what;
        renderer->setPartGroups(true);
        engine.frame(1.f / 60);
        return joined;
    }

    GameObject *near = nullptr, *twin = nullptr, *far = nullptr;
    int joinedDraws = 0, joinedShadowDraws = 0, aloneDraws = 0;
};

TEST_F(SoldierDraw, EachSoldierIsOneDrawInBothPassesAndLooksTheSame) {
    if (IsSkipped() || HasFatalFailure()) return;
    std::vector<uint8_t> rest = sameBothWays("standing");
    // The ground and one draw per soldier. Alone, 17 parts per look (the two woodland soldiers'
    // equal parts are instanced together).
    EXPECT_EQ(joinedDraws, 1 + 3);
    EXPECT_EQ(joinedShadowDraws, 1 + 3);
    EXPECT_EQ(aloneDraws, 1 + 2 * 17);
    const PartGroup* g = near->getComponent<PartGroup>();
    ASSERT_EQ(g->partCount(), 17);
    size_t triangles = 0;
    for (int i = 0; i < g->partCount(); ++i) triangles += g->part(i)->mesh()->triangleCount();
    EXPECT_EQ(g->mesh()->triangleCount(), triangles);
    // Soldiers of one look share the joined mesh; another look has its own.
    EXPECT_EQ(twin->getComponent<PartGroup>()->mesh(), g->mesh());
    EXPECT_NE(far->getComponent<PartGroup>()->mesh(), g->mesh());
    // Every part keeps its own renderer (picking and hit zones do not see the group).
    EXPECT_NE(bone(near, "Head")->getComponent<MeshRenderer>(), nullptr);

    // A pose: the parts follow their bones, and the picture changed.
    bone(near, "RightUpperArm")->transform().setLocalRotation(Quat::euler(-80, 0, 20));
    bone(near, "LeftUpperLeg")->transform().setLocalRotation(Quat::euler(-40, 0, 0));
    bone(twin, "Spine")->transform().setLocalRotation(Quat::euler(30, 40, 0));
    std::vector<uint8_t> posed = sameBothWays("posed");
    int moved = 0;
    for (size_t i = 0; i < posed.size(); ++i) moved += posed[i] != rest[i];
    EXPECT_GT(moved, 500);

    // A ragdoll's physics places its bones in the world, each on its own.
    bone(near, "LeftLowerArm")->transform().setPosition({-0.9f, 0.4f, 0.6f});
    bone(near, "Head")->transform().setPositionAndRotation({0.5f, 0.2f, 0.4f}, Quat::euler(80, 10, 0));
    sameBothWays("bones placed by physics");
    EXPECT_EQ(joinedDraws, 1 + 3);
    // A bone taken out of its soldier still draws where it went (in his draw until the group
    // next gathers, then on its own).
    GameObject* head = bone(twin, "Head");
    head->setParent(nullptr, true);
    head->transform().setPosition({-0.8f, 0.3f, 1.0f});
    sameBothWays("a bone thrown off");

    // A part's own colour (a hit flash), a part given another mesh, a part switched off.
    bone(near, "Chest")->getComponent<MeshRenderer>()->setColor(Color{1, 0, 0, 1});
    sameBothWays("a red chest");
    bone(near, "LeftFoot")->getComponent<MeshFilter>()->mesh = MeshKit::box({0.3f, 0.3f, 0.3f});
    sameBothWays("a box for a foot");
    bone(far, "Hips")->getComponent<MeshRenderer>()->setEnabled(false);
    sameBothWays("no hips");
    EXPECT_EQ(joinedDraws, 1 + 3 + 1);
    EXPECT_EQ(far->getComponent<PartGroup>()->partCount(), 16);
}

}  // namespace
}  // namespace mk::game
