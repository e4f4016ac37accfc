// The floating "+N" label: where it starts, how it rises and fades, and the kill label's removal.

#include "engine/core/transform.h"
#include "engine/data/templates.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/presentation/point.h"
#include "presentation_fixture.h"

namespace mk::test {
namespace {

class Points : public Presentation {
protected:
    // The expected positions come from here: 540 is half the 1080 height, and 960 half the 1920
    // width, where a camera at x = 0 sees a point at x = 0.
    void SetUp() override {
        Presentation::SetUp();
        Platform::of(engine).input().setScreenSize(1920, 1080);
        GameObject* cam = engine.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
        cam->transform().setPosition({0, 1.6f, -10});
    }
    // The newest label record, or null when the list is empty; fetch it again after stepping
    // frames, since the pointer leads into the UI system's own list.
    const GuiLabelRecord* label() {
        const auto& all = UiSystem::of(engine).guiLabels();
        return all.empty() ? nullptr : &all.back();
    }
};

TEST_F(Points, TheLabelStartsHalfWayDownRisesThirtyPixelsASecondAndFades) {
    GameObject* g = engine.createObject("Kill");
    g->transform().setPosition({0, 1, 0});
    g->addComponent<Point>()->points = 100;
    engine.frame(0.f);
    const GuiLabelRecord* l = label();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text, "+100");
    EXPECT_FLOAT_EQ(l->rect.y, 540.f);
    EXPECT_FLOAT_EQ(l->rect.width, 120.f);
    const float x = l->rect.x;
    EXPECT_NEAR(x, 960.f + 10.f, 200.f) << "near the projected point";
    seconds(1.f);
    EXPECT_NEAR(label()->rect.y, 510.f, 0.01f);
    EXPECT_NEAR(label()->color.a, 1.f, 1e-4f) << "opaque until the timer passes 50";
    // The timer gains 30 a second, so 1.8 s gives 54; the fade runs over 7 units from 50 and ends
    // at 57, which is 1.9 s.
    seconds(0.8f);  // timer 54: alpha 1 - 4/7
    EXPECT_NEAR(label()->color.a, 3.f / 7.f, 0.02f);
    seconds(0.2f);
    EXPECT_TRUE(label() == nullptr || label()->color.a <= 0.f) << "gone from sight after 1.9 s";
}

TEST_F(Points, TwoGuiPassesAFrameFadeItTwiceAsFast) {
    UiSystem::of(engine).setGuiPassesPerFrame(2);
    auto* p = engine.createObject("Kill")->addComponent<Point>();
    seconds(1.f);
    // Two passes add 2 * 30 in the second; the 1.6 tolerance leaves room for one step of 30 * 0.05
    // = 1.5.
    EXPECT_NEAR(p->hitEffect(), 60.f, 1.6f);
    EXPECT_NEAR(p->y(), 510.f, 1.6f) << "the rise is per frame, not per pass";
}

TEST_F(Points, AKillLabelOverADeadBodyShowsItsPointsAndGoesAfterTwoSeconds) {
    GameObject* body = Templates::instantiate(engine, "ragdolls/SoldierDeadBody2", Vec3{0, 0, 0}, Quat{});
    ASSERT_NE(body, nullptr);
    GameObject* tag = body->findChild("KillPoints");
    ASSERT_NE(tag, nullptr);
    // The Ref turns false once the object is destroyed, when the raw tag pointer can no longer be
    // used.
    Ref<GameObject> ref(tag);
    engine.frame(0.05f);
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->text, "+50") << "a head shot's label";
    // With the first frame this makes 1.95 s, just short of the 2 s limit.
    seconds(1.9f);
    EXPECT_TRUE(ref);
    seconds(0.2f);
    EXPECT_FALSE(ref) << "removed after 2 s of game time";
    EXPECT_TRUE(body->activeSelf()) << "the body stays";
}

}  // namespace
}  // namespace mk::test
