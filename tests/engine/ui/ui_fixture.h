#pragma once
// A small UI scene for the tests: a fresh engine on the headless platform, one canvas at one
// canvas unit per pixel (1280×720) and helpers to add elements and drive touches frame by frame
// the way the platform does (input written after Input::beginFrame, before the UI routes it).

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace mk::test {

// Feeds queued input into Input in the frame's beginFrame, after the platform cleared it.
class ScriptedInput : public EngineSystem {
public:
    int order() const override { return kPlatformOrder + 1; }
    void beginFrame(Engine& e) override {
        auto q = std::move(queue);
        queue.clear();
        for (auto& f : q) f(Platform::of(e).input());
    }
    std::vector<std::function<void(Input&)>> queue;
};

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Platform::of(engine);
        script = static_cast<ScriptedInput*>(engine.addSystem(std::make_unique<ScriptedInput>()));
        canvasObj = engine.createObject("Canvas");
        canvas = canvasObj->addComponent<Canvas>();
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        canvasObj->addComponent<RectTransform>();
    }

    Input& input() { return Platform::of(engine).input(); }
    UiSystem& ui() { return UiSystem::of(engine); }

    /// An element pinned by its bottom-left corner at (x, y) canvas units with size (w, h).
    GameObject* box(const char* name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* g = engine.createObject(name, parent ? parent : canvasObj);
        auto* rt = g->addComponent<RectTransform>();
        rt->setAnchors({0, 0}, {0, 0});
        rt->setPivot({0, 0});
        rt->setSizeDelta({w, h});
        rt->setAnchoredPosition({x, y});
        return g;
    }
    Image* image(const char* name, GameObject* parent, float x, float y, float w, float h) {
        return box(name, parent, x, y, w, h)->addComponent<Image>();
    }
    Button* button(const char* name, GameObject* parent, float x, float y, float w, float h, int* clicks) {
        Image* img = image(name, parent, x, y, w, h);
        auto* b = img->gameObject().addComponent<Button>();
        if (clicks) b->onClick.addListener([clicks] { ++*clicks; });
        return b;
    }

    void frame() { engine.frame(1.f / 60.f); }
    /// Queues input for the next frame and runs it.
    void step(std::function<void(Input&)> f) {
        script->queue.push_back(std::move(f));
        frame();
    }
    void down(Vec2 p, int id = 0) { step([=](Input& in) { in.touchBegan(id, p); }); }
    void move(Vec2 p, int id = 0) { step([=](Input& in) { in.touchMoved(id, p); }); }
    void up(Vec2 p, int id = 0) { step([=](Input& in) { in.touchEnded(id, p); }); }
    void tap(Vec2 p) {
        down(p);
        up(p);
    }

    Engine engine;
    ScriptedInput* script = nullptr;
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace mk::test
