/*
 * These tests check how scene components reach the renderer, from registration through materials
 * to a whole frame. Components are added to objects owned by an Engine, and Renderer::of(engine)
 * gives access to the list of live mesh renderers and to the 2D draw list. The first test follows
 * that list through disabling and destroying, the second follows a material shared by two
 * renderers, and the third runs full frames on a headless platform. Results are read back from
 * CPU-side state, so no window is needed.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_kit.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace mk {
namespace {

TEST(RenderWorld, RenderersJoinWhileLiveAndLeaveOnDisableAndDestroy) {
    Engine engine;
    RenderWorld& w = Renderer::of(engine).world();
    auto mesh = MeshKit::box();
    std::vector<GameObject*> objs;
    for (int i = 0; i < 5; ++i) {
        GameObject* g = engine.createObject("Box");
        g->addComponent<MeshFilter>(mesh);
        g->addComponent<MeshRenderer>(Material::create());
        objs.push_back(g);
    }
    EXPECT_EQ(w.meshRenderers().size(), 5u);
    // Switching off the object and switching off only the component both drop the renderer at
    // once, with no frame in between: 5 - 2 = 3.
    objs[1]->setActive(false);
    objs[3]->getComponent<MeshRenderer>()->setEnabled(false);
    EXPECT_EQ(w.meshRenderers().size(), 3u);
    engine.destroy(objs[0]);
    // The count is read only after a frame, so a destroy that is deferred also passes.
    engine.frame(1.f / 60);
    ASSERT_EQ(w.meshRenderers().size(), 2u);
    for (MeshRenderer* r : w.meshRenderers()) EXPECT_TRUE(r->gameObject().activeInHierarchy());
    objs[1]->setActive(true);
    // Only object 1 returns, giving 2 + 1 = 3, because the renderer of object 3 is still disabled
    // itself.
    EXPECT_EQ(w.meshRenderers().size(), 3u);
}

TEST(MeshRenderer, MaterialIsCopiedOnFirstUseSoSharedMaterialStaysUntouched) {
    Engine engine;
    auto shared = Material::create(Color{0.5f, 0.5f, 0.5f, 1});
    GameObject* a = engine.createObject("A");
    GameObject* b = engine.createObject("B");
    auto* ra = a->addComponent<MeshRenderer>(shared);
    auto* rb = b->addComponent<MeshRenderer>(shared);
    // This write must give ra its own material; if it went to the shared one, rb would turn red
    // too.
    ra->setColor(Color::red());
    EXPECT_EQ(ra->color(), Color::red());
    EXPECT_EQ(rb->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(shared->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    // The copy is made once: later changes go to the same material.
    Material* own = &ra->material();
    ra->material().setColor("_Color", Color::green());
    EXPECT_EQ(&ra->material(), own);
    EXPECT_EQ(ra->material().getColor("_Color"), Color::green());
    ra->material().setColor("_NoSuchColor", Color::black());  // ignored
    EXPECT_EQ(ra->color(), Color::green());
    // As a tween target.
    ColorTarget& target = *rb;
    // Writing through the interface has to copy as well, or a tween on one object would recolour
    // every user of the shared material.
    target.setTweenColor(Color{0, 0, 1, 0.5f});
    EXPECT_EQ(rb->tweenColor(), (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(shared->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(Renderer, HeadlessFrameRunsWithoutGlAndKeepsTheTwoDList) {
    Engine engine;
    engine.addSystem(std::make_unique<HeadlessPlatform>(320, 200));
    Renderer& r = Renderer::of(engine);
    EXPECT_TRUE(r.headless());
    EXPECT_TRUE(r.ok());
    GameObject* cam = engine.createObject("Cam");
    cam->addComponent<Camera>();
    GameObject* box = engine.createObject("Box");
    box->addComponent<MeshFilter>(MeshKit::box());
    box->addComponent<MeshRenderer>();
    box->addComponent<LineRenderer>()->setPositions({{0, 0, 0}, {1, 1, 1}});

    // A system after the scene pass draws 2D, as the UI does.
    struct Ui : EngineSystem {
        int order() const override { return kRenderOrderUi; }
        void render(Engine& e) override { Renderer::of(e).ui().drawQuad({1, 1, 5, 5}, Color::white()); }
    };
    engine.addSystem(std::make_unique<Ui>());
    engine.frame(1.f / 60);
    EXPECT_EQ(r.ui().screenWidth(), 320);
    EXPECT_EQ(r.ui().triangleCount(), 2u);  // still there after the frame for tests to read
    engine.frame(1.f / 60);
    EXPECT_EQ(r.ui().triangleCount(), 2u);  // cleared at the start of the frame, drawn again
    int w = 0, h = 0;
    // Without GL there are no pixels to return, so callers must cope with an empty result and a
    // failed screenshot.
    EXPECT_TRUE(r.readPixels(w, h).empty());
    EXPECT_FALSE(r.writeScreenshot("/tmp/never.png"));
}

}  // namespace
}  // namespace mk
