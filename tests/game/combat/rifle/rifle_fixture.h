#pragma once
// A small player rig built in code for the rifle tests: the player object with the gun
// handler, the look rig with its controller and the view camera, and one gun with short
// clips whose lengths the tests know. Frames run at 50 per second with one physics step each.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/core/reuse_pool.h"
#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/data/components.h"
#include "engine/data/templates.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/rifle/fps_controller.h"
#include "game/combat/rifle/fps_input_controller_mobile.h"
#include "game/combat/rifle/gun.h"
#include "game/combat/rifle/gun_handdle.h"
#include "game/game.h"

namespace mk::test {

inline constexpr float kFrame = 0.02f;

// Applies touches right after the platform's own start of frame, as a finger would arrive.
class TouchScript : public EngineSystem {
public:
    std::vector<std::function<void(Input&)>> next;
    void beginFrame(Engine& e) override {
        for (auto& f : next) f(Platform::of(e).input());
        next.clear();
    }
    int order() const override { return kPlatformOrder + 2; }
};

inline ClipPtr poseClip(const char* name, float length, WrapMode wrap = WrapMode::Once) {
    auto c = std::make_shared<AnimationClip>(name, wrap);
    c->addPositionKey("", 0.f, {0, 0, 0});
    c->addPositionKey("", length, {0, 0, 0});
    return c;
}

class RifleTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerEngineComponents();
        game::registerAll();
        Platform::of(engine).input().setScreenSize(1000, 500);
        touches = static_cast<TouchScript*>(engine.addSystem(std::make_unique<TouchScript>()));
        lib = &TemplateLibrary::of(engine);
        lib->setContentDir(MK_BINARY_DIR "/no-content-here");
        lib->addSource("TestShell", R"({"name": "Shell", "tag": "Shell"})");
        player = engine.createObject("Player");
        player->setTag("Player");
        handler = player->addComponent<GunHanddle>();
        GameObject* rig = engine.createObject("LookRig", player);
        look = rig->addComponent<FPSController>();
        GameObject* view = engine.createObject("ViewCamera", rig);
        camera = view->addComponent<Camera>();
        handler->FPScamera = Ref<Camera>(camera);
        GameObject* gunObj = engine.createObject("Gun1", rig);
        gun = gunObj->addComponent<Gun>();
        anim = gunObj->addComponent<Animation>();
        anim->addClip(poseClip("Idle", 1.f, WrapMode::Loop));
        anim->addClip(poseClip("Shoot", 0.2f));
        anim->addClip(poseClip("Bolt", 0.5f));
        anim->addClip(poseClip("Reload", 1.f));
        gun->Shell = TemplateRef{"TestShell"};
        GameObject* spawn = engine.createObject("ShellSpawn", gunObj);
        gun->ShellSpawn = Ref<Transform>(&spawn->transform());
        gun->ZoomFOVLists = {30.f, 10.f, 60.f};
        frame();
    }

    void frame() { engine.frame(kFrame); }
    /// The desktop rig: a HUD-like zoom slider (-1 to 3, at -1) on the input component, the
    /// desktop controls and the gun in hand, settled for 0.3 s. Returns the slider's label.
    Text* desktopRig(Slider*& slider) {
        slider = engine.createObject("ZoomingSlider")->addComponent<Slider>();
        Text* label = slider->makeSliderHierarchy();
        slider->minValue = -1;
        slider->maxValue = 3;
        slider->wholeNumbers = true;
        slider->setValueWithoutNotify(-1);
        auto* input = player->addComponent<FPSInputControllerMobile>();
        input->zoomSlider = Ref<Slider>(slider);
        player->addComponent<RifleDesktopControls>();
        handler->CurrentGun = Ref<Gun>(gun);
        run(0.3f);
        return label;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) frame();
    }
    /// A one-finger drag from one point to another (top-left pixels, as the look area measures
    /// them): down, 30 frames of the move, lifted, then 60 frames to settle.
    void drag(Vec2 from, Vec2 to) {
        touches->next.push_back([from](Input& in) { in.touchBegan(0, in.fromTopLeft(from)); });
        frame();
        touches->next.push_back([to](Input& in) { in.touchMoved(0, in.fromTopLeft(to)); });
        for (int i = 0; i < 30; ++i) frame();
        touches->next.push_back([to](Input& in) { in.touchEnded(0, in.fromTopLeft(to)); });
        for (int i = 0; i < 60; ++i) frame();
    }
    /// Cases in play (the pool's resting ones wait out of the world).
    int shells() {
        const ReusePool& pool = ReusePool::of(engine);
        int n = 0;
        for (GameObject* g : engine.findAllWithTag("Shell")) n += !pool.holds(g) || pool.inUse(g);
        return n;
    }

    Engine engine;
    TemplateLibrary* lib = nullptr;
    TouchScript* touches = nullptr;
    GameObject* player = nullptr;
    GunHanddle* handler = nullptr;
    FPSController* look = nullptr;
    Camera* camera = nullptr;
    Gun* gun = nullptr;
    Animation* anim = nullptr;
};

}  // namespace mk::test
