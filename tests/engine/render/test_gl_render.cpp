// Rendering through OpenGL under a real or virtual display (./test runs ctest under xvfb-run,
// with Mesa's software renderer). Images are checked by regions and features, never bytes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "engine/anim/particle_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/demo_scene.h"
#include "engine/render/light.h"
#include "engine/render/mesh_kit.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/assets/asset_cache.h"
#include "game/assets/assets.h"
#include "tests/support/gl_window.h"

namespace mk {
namespace {

struct Rgb {
    float r, g, b;
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

class GlRender : public ::mk::test::GlTest {
protected:
    void open(int w, int h) {
        GlTest::open(w, h);
        if (renderer) ASSERT_FALSE(renderer->headless());
    }
    void frame() { capture(); }
    // Mean colour of a square patch around a bottom-left-origin pixel position.
    Rgb at(float x, float y, int radius = 2) const {
        Rgb s{0, 0, 0};
        int n = 0;
        int cx = static_cast<int>(x), cy = height - 1 - static_cast<int>(y);  // to image rows
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                int px = std::clamp(cx + dx, 0, width - 1), py = std::clamp(cy + dy, 0, height - 1);
                const uint8_t* p = &pixels[(static_cast<size_t>(py) * width + px) * 4];
                s.r += p[0] / 255.f;
                s.g += p[1] / 255.f;
                s.b += p[2] / 255.f;
                ++n;
            }
        return {s.r / n, s.g / n, s.b / n};
    }
    GameObject* box(Vec3 pos, Vec3 size, Color c) {
        GameObject* g = engine.createObject("Box");
        g->transform().setPosition(pos);
        g->addComponent<MeshFilter>(MeshKit::box(size));
        g->addComponent<MeshRenderer>(Material::create(c, false));
        return g;
    }
    // A camera over the sky looking at the origin from the south, and a sun casting shadows.
    void skyAndSun() {
        camera({0, 4, -14}, 0, CameraClearFlags::Skybox)->transform().lookAt(Vec3{0, 0, 0});
        GameObject* sun = engine.createObject("Sun");
        sun->transform().setRotation(Quat::euler(50, 30, 0));
        sun->addComponent<Light>();
    }
    // Colour bytes of two images of the same size that differ by more than rounding.
    static int differingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += std::abs(a[i] - b[i]) > 2;
        return n;
    }
    Camera* camera(Vec3 pos, float depth, CameraClearFlags flags, Color bg = Color::black()) {
        GameObject* g = engine.createObject("Camera");
        g->transform().setPosition(pos);
        Camera* c = g->addComponent<Camera>();
        c->depth = depth;
        c->clearFlags = flags;
        c->backgroundColor = bg;
        return c;
    }

};

TEST_F(GlRender, DemoSceneShowsSkyShadowsAndTheGunOverTheWorld) {
    open(1280, 720);
    if (IsSkipped() || HasFatalFailure()) return;
    RenderDemo demo = app::buildDemoScene(engine);
    engine.frame(1.f / 60);  // first runs (the UI lays itself out)
    frame();
    ASSERT_EQ(width, 1280);
    std::filesystem::path shot = std::filesystem::path(MK_BINARY_DIR) / "render_demo.png";
    renderer->writeScreenshot(shot);

    Rgb sky = at(640, 700, 4);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "the top of the picture is blue sky";
    EXPECT_GT(sky.b, 0.5f);

    Vec3 shade = demo.camera->worldToScreenPoint(demo.shadowedGround);
    Vec3 lit = demo.camera->worldToScreenPoint(demo.litGround);
    ASSERT_GT(shade.z, 0);
    ASSERT_GT(lit.z, 0);
    EXPECT_LT(at(shade.x, shade.y).luminance(), 0.8f * at(lit.x, lit.y).luminance())
        << "ground in the building's shadow is darker than ground in the sun";

    // The gun is drawn by the second camera on top of the world: dark metal where it projects.
    Vec3 gun = demo.gunCamera->worldToScreenPoint(
        demo.gunCamera->transform().transformPoint(kGunPosition));
    EXPECT_GT(gun.x, 640);
    EXPECT_LT(gun.y, 360);
    EXPECT_LT(at(gun.x, gun.y).luminance(), 0.3f);

    // The UI on top: white title letters over the sky in the top-left corner, and the red button
    // with its white label at the top right.
    auto countWhite = [&](const Rect& r) {
        int n = 0;
        for (float y = r.y; y < r.yMax(); y += 1)
            for (float x = r.x; x < r.xMax(); x += 1) {
                Rgb c = at(x, y, 0);
                n += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
            }
        return n;
    };
    EXPECT_GT(countWhite({24, 644, 500, 60}), 400) << "title text";
    EXPECT_EQ(countWhite({24, 560, 500, 60}), 0) << "sky below the title has no white";
    Rgb plate = at(1060, 660, 0);
    EXPECT_GT(plate.r, 0.5f);
    EXPECT_LT(plate.g, 0.3f);
    EXPECT_GT(countWhite({1050, 626, 200, 70}), 150) << "button label";
}

TEST_F(GlRender, CamerasCompositeByDepthWithViewportsClearFlagsAndCulling) {
    open(320, 240);
    if (IsSkipped() || HasFatalFailure()) return;
    Camera* world = camera({0, 0, -5}, 0, CameraClearFlags::SolidColor, Color{1, 0, 0, 1});
    box({-1.5f, 0, 0}, {1, 1, 1}, Color{0, 0, 1, 1});
    GameObject* hidden = box({1.5f, 0, 0}, {1, 1, 1}, Color{1, 1, 0, 1});
    hidden->setLayer(3);
    world->cullingMask &= ~(1u << 3);
    // On top, clearing depth only: a white box nearer than everything.
    Camera* over = camera({0, 0, -5}, 1, CameraClearFlags::Depth);
    over->cullingMask = 1u << 5;
    box({0, 0, -3}, {0.3f, 0.3f, 0.3f}, Color::white())->setLayer(5);
    // A picture-in-picture in the lower-left quarter, cleared green.
    Camera* pip = camera({0, 0, -50}, 2, CameraClearFlags::SolidColor, Color{0, 1, 0, 1});
    pip->rect = {0, 0, 0.25f, 0.25f};
    pip->cullingMask = 0;
    frame();

    Vec3 blue = world->worldToScreenPoint({-1.5f, 0, 0});
    Vec3 yellow = world->worldToScreenPoint({1.5f, 0, 0});
    Rgb b = at(blue.x, blue.y), y = at(yellow.x, yellow.y), c = at(160, 120), g = at(20, 20), r = at(300, 220);
    EXPECT_GT(b.b, 0.9f);
    EXPECT_LT(b.r, 0.1f);
    EXPECT_GT(y.r, 0.9f) << "the culled box leaves the red background";
    EXPECT_LT(y.g, 0.1f);
    EXPECT_GT(c.luminance(), 0.95f) << "the later camera draws over the earlier one";
    EXPECT_GT(g.g, 0.9f);
    EXPECT_LT(g.r, 0.1f);
    EXPECT_GT(r.r, 0.9f);
}

// The player's graphics choices: a reduced resolution still fills the window with the same
// composition (viewports scaled with it), and shadows off skips the shadow pass.
TEST_F(GlRender, AReducedResolutionFillsTheWindowAndShadowsOffDrawsNoShadow) {
    open(320, 240);
    if (IsSkipped() || HasFatalFailure()) return;
    Camera* world = camera({0, 0, -5}, 0, CameraClearFlags::SolidColor, Color{1, 0, 0, 1});
    box({-1.5f, 0, 0}, {1, 1, 1}, Color{0, 0, 1, 1});
    Camera* pip = camera({0, 0, -50}, 2, CameraClearFlags::SolidColor, Color{0, 1, 0, 1});
    pip->rect = {0, 0, 0.25f, 0.25f};
    pip->cullingMask = 0;
    renderer->setResolutionScale(0.5f);
    frame();
    const Vec3 blue = world->worldToScreenPoint({-1.5f, 0, 0});
    EXPECT_GT(at(blue.x, blue.y).b, 0.9f) << "the box where it was";
    EXPECT_GT(at(20, 20).g, 0.9f) << "the small viewport still in the lower-left quarter";
    EXPECT_GT(at(300, 220).r, 0.9f) << "the far corner is covered";
    EXPECT_GT(at(100, 20).r, 0.9f) << "beside the small viewport: the world camera";
    renderer->setResolutionScale(1.f);

    GameObject* sun = engine.createObject("Sun");
    sun->transform().setRotation(Quat::euler(50, 30, 0));
    sun->addComponent<Light>()->shadows = true;
    frame();
    EXPECT_GT(renderer->stats().shadowCasters, 0);
    renderer->setShadowsEnabled(false);
    frame();
    EXPECT_EQ(renderer->stats().shadowCasters, 0);
    EXPECT_EQ(renderer->stats().shadowDrawCalls, 0);
}

TEST_F(GlRender, BatchedAndPlainDrawsGiveTheSameImage) {
    open(320, 240);
    if (IsSkipped() || HasFatalFailure()) return;
    skyAndSun();
    auto mesh = MeshKit::sphere(0.4f, 12, 8);
    auto mat = Material::create(Color{0.8f, 0.6f, 0.3f, 1});
    for (int i = 0; i < 60; ++i) {
        GameObject* g = engine.createObject("Ball");
        g->transform().setPosition({static_cast<float>(i % 10) - 4.5f, 0.4f, static_cast<float>(i / 10) - 2.5f});
        g->addComponent<MeshFilter>(mesh);
        auto* r = g->addComponent<MeshRenderer>(mat);
        if (i % 7 == 0) r->setColor(Color{0.2f, 0.4f, 0.9f, 1});  // own material, same batch key
    }
    GameObject* ground = engine.createObject("Ground");
    ground->addComponent<MeshFilter>(MeshKit::plane(30, 30));
    ground->addComponent<MeshRenderer>(Material::create(Color{0.4f, 0.6f, 0.3f, 1}));

    frame();
    std::vector<uint8_t> batched = pixels;
    int batchedDraws = renderer->stats().drawCalls;
    const long long batchedTriangles = renderer->stats().triangles;
    renderer->setBatching(false);
    frame();
    int plainDraws = renderer->stats().drawCalls;
    EXPECT_LT(batchedDraws, 5);
    EXPECT_GE(plainDraws, 61);
    // Both ways draw every triangle of the 60 balls and the ground, once.
    const long long expected = 60 * static_cast<long long>(mesh->triangleCount()) +
                               static_cast<long long>(ground->getComponent<MeshFilter>()->mesh->triangleCount());
    EXPECT_EQ(batchedTriangles, expected);
    EXPECT_EQ(renderer->stats().triangles, expected);
    ASSERT_EQ(batched.size(), pixels.size());
    EXPECT_LT(differingBytes(batched, pixels), static_cast<int>(pixels.size() / 1000));
}

// The lean variants of the mesh program and the sky drawn behind the opaque meshes give the
// picture of the whole program with the sky first, byte for byte: near boxes in the sun's shadow
// map, far ones beyond it, glass over the sky, with and without a spot light.
TEST_F(GlRender, LeanDrawsGiveTheSamePictureAsTheWholeProgram) {
    open(320, 240);
    if (IsSkipped() || HasFatalFailure()) return;
    skyAndSun();
    renderer->settings().shadowDistance = 30;
    GameObject* ground = engine.createObject("Ground");
    ground->addComponent<MeshFilter>(MeshKit::plane(400, 400));
    ground->addComponent<MeshRenderer>(Material::create(Color{0.4f, 0.6f, 0.3f, 1}));
    for (int i = 0; i < 6; ++i) {
        box({static_cast<float>(i) * 2.f - 5.f, 1, 1}, {1, 2, 1}, Color{0.8f, 0.7f, 0.5f, 1});       // in the map
        box({static_cast<float>(i) * 30.f - 75.f, 5, 150}, {8, 10, 8}, Color{0.6f, 0.6f, 0.7f, 1});  // beyond it
    }
    GameObject* glass = box({-2, 5, 4}, {3, 2, 0.1f}, Color{1, 0.2f, 0.2f, 0.5f});
    glass->getComponent<MeshRenderer>()->material().setTransparent(true);
    GameObject* lamp = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {  // a spot light on the near boxes
            lamp = engine.createObject("Lamp");
            lamp->transform().setPosition({0, 6, -3});
            lamp->transform().setRotation(Quat::lookRotation({0, -1, 0.5f}));
            Light* spot = lamp->addComponent<Light>();
            spot->type = LightType::Spot;
            spot->spotAngle = 40;
            spot->range = 20;
            spot->intensity = 2;
        }
        renderer->setLeanDraws(true);
        frame();
        const std::vector<uint8_t> lean = pixels;
        const int leanDraws = renderer->stats().leanDraws;
        renderer->setLeanDraws(false);
        frame();
        EXPECT_GT(leanDraws, 0) << "pass " << pass << ": the far boxes need no shadow map";
        EXPECT_EQ(renderer->stats().leanDraws, 0);
        ASSERT_EQ(lean.size(), pixels.size());
        size_t differing = 0;
        for (size_t i = 0; i < lean.size(); ++i) differing += lean[i] != pixels[i];
        EXPECT_EQ(differing, 0u) << "pass " << pass;
    }
    Rgb sky = at(160, 230);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "blue sky at the top";
}

TEST_F(GlRender, PreparingAheadUploadsWhatWasQueuedAndChangesNoPixel) {
    open(320, 240);
    if (IsSkipped() || HasFatalFailure()) return;
    skyAndSun();
    GameObject* ball = box({0, 1, 0}, {2, 2, 2}, Color{0.8f, 0.3f, 0.2f, 1});
    GameObject* ground = engine.createObject("Ground");
    ground->addComponent<MeshFilter>(MeshKit::plane(30, 30));
    ground->addComponent<MeshRenderer>(Material::create(Color{0.4f, 0.6f, 0.3f, 1}));
    frame();
    const std::vector<uint8_t> before = pixels;

    // A new mesh and texture, prepared between the scene's draws and the capture, where any
    // pixel a warm-up draw reached would show.
    struct PrepareMidFrame : EngineSystem {
        Renderer* renderer = nullptr;
        int calls = 0;
        int order() const override { return kRenderOrderUi; }
        void render(Engine&) override {
            while (!renderer->prepareSome(0.0)) ASSERT_LT(++calls, 20) << "a few steps in all";
        }
    };
    auto* mid = static_cast<PrepareMidFrame*>(engine.addSystem(std::make_unique<PrepareMidFrame>()));
    mid->renderer = renderer;
    auto mesh = MeshKit::box({2, 2, 2});
    auto texture = Texture::create(2, 2, nullptr);
    renderer->queuePrepare(std::shared_ptr<const Mesh>(mesh));
    renderer->queuePrepare(std::shared_ptr<const Texture>(texture));
    EXPECT_EQ(mesh->gpu.vao, 0u);
    auto sameAsBefore = [&](const char* what) {
        ASSERT_EQ(before.size(), pixels.size());
        EXPECT_EQ(differingBytes(before, pixels), 0) << what;
    };
    frame();
    sameAsBefore("the warm-up draws reach no pixel");
    EXPECT_GT(mid->calls, 2) << "a zero budget still takes one step per call";
    EXPECT_TRUE(renderer->shadersWarm());
    EXPECT_EQ(renderer->preparedCount(), 2);
    EXPECT_NE(mesh->gpu.vao, 0u);
    EXPECT_TRUE(renderer->prepareSome(0.0)) << "nothing left";
    ball->getComponent<MeshFilter>()->mesh = mesh;
    frame();
    sameAsBefore("the prepared mesh draws as the old one did");
}

TEST_F(GlRender, TransparentMaterialsBlendAndSpotLightsLightOnlyTheirCone) {
    open(320, 240);
    if (IsSkipped() || HasFatalFailure()) return;
    Camera* cam = camera({0, 0, -6}, 0, CameraClearFlags::SolidColor, Color::black());
    box({0, 0, 2}, {20, 20, 1}, Color::white());  // an unlit white wall behind
    GameObject* glass = box({-1.5f, 0, 0}, {1.5f, 1.5f, 0.1f}, Color{1, 0, 0, 0.5f});
    glass->getComponent<MeshRenderer>()->material().setTransparent(true);
    // A lit floor-like panel facing the camera, lit by one narrow spot light on its right half.
    GameObject* panel = engine.createObject("Panel");
    panel->transform().setPosition({2.5f, 0, 1});
    panel->addComponent<MeshFilter>(MeshKit::box({3, 3, 0.1f}));
    panel->addComponent<MeshRenderer>(Material::create(Color::white()));
    renderer->settings().ambientLight = Color::black();
    GameObject* lamp = engine.createObject("Lamp");
    lamp->transform().setPosition({3.2f, 0, -1});
    lamp->transform().setRotation(Quat::lookRotation({0, 0, 1}));
    Light* spot = lamp->addComponent<Light>();
    spot->type = LightType::Spot;
    spot->spotAngle = 30;
    spot->range = 10;
    spot->intensity = 2;
    frame();

    Vec3 g = cam->worldToScreenPoint({-1.5f, 0, 0});
    Rgb pink = at(g.x, g.y);
    EXPECT_GT(pink.r, 0.95f);
    EXPECT_NEAR(pink.g, 0.5f, 0.05f) << "half red over white";
    Vec3 inCone = cam->worldToScreenPoint({3.2f, 0, 0.95f});
    Vec3 outside = cam->worldToScreenPoint({1.4f, 1.2f, 0.95f});
    EXPECT_GT(at(inCone.x, inCone.y).luminance(), 0.5f);
    EXPECT_LT(at(outside.x, outside.y).luminance(), 0.05f) << "no ambient, no sun: dark outside the cone";
}

TEST_F(GlRender, TwoDDrawsGoOverTheWorldInOrderInsideTheirScissor) {
    open(320, 240);
    if (IsSkipped() || HasFatalFailure()) return;
    camera({0, 0, -5}, 0, CameraClearFlags::SolidColor, Color::black());
    box({0, 0, 0}, {20, 20, 1}, Color{0, 1, 0, 1});  // the world behind is green
    // A system between the scene pass and the present step, as the UI canvas is.
    struct Ui : EngineSystem {
        int order() const override { return kRenderOrderUi; }
        void render(Engine& e) override {
            Renderer2D& ui = Renderer::of(e).ui();
            ui.drawQuad({0, 0, 320, 120}, Color{1, 0, 0, 1});
            ui.drawQuad({0, 0, 320, 120}, Color{0, 0, 1, 0.5f});  // blended over the red
            ui.pushScissor({100, 0, 50, 240});
            ui.drawQuad({0, 150, 320, 50}, Color::white());
            ui.popScissor();
        }
    };
    engine.addSystem(std::make_unique<Ui>());
    frame();
    Rgb purple = at(50, 60);
    EXPECT_NEAR(purple.r, 0.5f, 0.03f);
    EXPECT_NEAR(purple.b, 0.5f, 0.03f);
    EXPECT_LT(purple.g, 0.05f);
    EXPECT_GT(at(125, 175).luminance(), 0.95f) << "inside the scissor";
    Rgb outside = at(50, 175);
    EXPECT_GT(outside.g, 0.9f) << "outside the scissor the world shows";
    EXPECT_LT(outside.r, 0.1f);
}

TEST_F(GlRender, ParticlesDrawAsSoftBillboardsFacingTheCamera) {
    open(320, 240);
    if (IsSkipped() || HasFatalFailure()) return;
    camera({0, 0, -5}, 0, CameraClearFlags::SolidColor, Color::black());
    GameObject* g = engine.createObject("Sparks");
    auto* ps = g->addComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startSpeedMin = ps->startSpeedMax = 0;
    ps->startSizeMin = ps->startSizeMax = 2.f;
    ps->startColor = Color{1, 0.5f, 0, 1};
    ps->emit(1);
    frame();
    EXPECT_EQ(renderer->stats().particles, 1);
    Rgb centre = at(160, 120);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_NEAR(centre.g, 0.5f, 0.05f);
    // Round and soft: the billboard's corner stays dark although its square covers it.
    Vec3 corner = Camera::main()->worldToScreenPoint({0.95f, 0.95f, 0});
    EXPECT_LT(at(corner.x, corner.y, 0).luminance(), 0.05f);
}

TEST_F(GlRender, ScreenshotToABadPathFailsCleanly) {
    open(160, 120);
    if (IsSkipped() || HasFatalFailure()) return;
    camera({0, 0, -5}, 0, CameraClearFlags::SolidColor, Color{0, 1, 0, 1});
    engine.frame(1.f / 60);
    EXPECT_FALSE(renderer->writeScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_EQ(renderer->screenshotFailures(), 1);
    std::filesystem::path good = std::filesystem::path(MK_BINARY_DIR) / "render_small.png";
    std::filesystem::remove(good);
    renderer->requestScreenshot(good);
    engine.frame(1.f / 60);
    EXPECT_TRUE(std::filesystem::exists(good));
    EXPECT_GT(std::filesystem::file_size(good), 50u);
}

}  // namespace
}  // namespace mk

namespace mk {
namespace {

bool haveDisplay(std::string& why) {
    std::string error;
    WindowOptions o;
    o.width = o.height = 64;
    auto p = SdlPlatform::create(o, error);
    why = error;
    return p != nullptr;
}

// A renderer on a window of its own; nullptr (and a failure) when the window cannot be had.
Renderer* installOnWindow(Engine& engine) {
    std::string error;
    auto sdl = SdlPlatform::create(WindowOptions{}, error);
    if (!sdl) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    auto* platform = static_cast<SdlPlatform*>(engine.addSystem(std::move(sdl)));
    return &Renderer::install(engine, *platform);
}

void breakShader(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::trunc);
    out << "#version 300 es\nprecision highp float;\nout vec4 c;\nvoid main() { c = undefinedThing; }\n";
}

// Bad outside input for the platform and the renderer: one clear line and a refusal, never a crash.
TEST(GlRenderFailure, BrokenShaderStopsTheAppWithOneLineAndStatusThree) {
    std::string why;
    if (!haveDisplay(why)) GTEST_SKIP() << "no GL window here: " << why;
    namespace fs = std::filesystem;
    fs::path src = fs::path(MK_CONTENT_DIR).parent_path() / "engine/render/shaders";
    fs::path dir = fs::path(MK_BINARY_DIR) / "broken_shaders";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& f : fs::directory_iterator(src)) fs::copy_file(f.path(), dir / f.path().filename());
    breakShader(dir / "mesh.frag");
    setenv("MK_SHADER_DIR", dir.c_str(), 1);
    {
        Engine engine;
        Renderer* renderer = installOnWindow(engine);
        ASSERT_NE(renderer, nullptr);
        Renderer& r = *renderer;
        // Only the 2D program is compiled at once; the 3D ones in the frame after the first.
        EXPECT_TRUE(r.ok()) << r.error();
        engine.frame(1.f / 60);
        EXPECT_TRUE(r.ok()) << r.error();
        engine.frame(1.f / 60);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error().find("mesh.frag"), std::string::npos) << r.error();
        EXPECT_EQ(r.error().find('\n'), std::string::npos) << r.error();
        engine.frame(1.f / 60);  // a failed renderer draws nothing 3D, and does not crash
    }
    {
        // A scene drawn in the first frame needs the 3D programs then.
        Engine engine;
        Renderer* renderer = installOnWindow(engine);
        ASSERT_NE(renderer, nullptr);
        Renderer& r = *renderer;
        engine.createObject("Camera")->addComponent<Camera>()->clearFlags = CameraClearFlags::Skybox;
        engine.frame(1.f / 60);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error().find("mesh.frag"), std::string::npos) << r.error();
    }
    // The app stops at the frame that found it, with one line and status 3. Its progress goes
    // to a folder of the test's own, never the player's.
    app::Options o;
    o.dataDir = (fs::path(MK_BINARY_DIR) / "broken-shader-data").string();
    o.frames = 2;
    EXPECT_EQ(app::run(o), 3);
    // A broken 2D program stops the renderer at once.
    {
        std::ofstream out(dir / "mesh.frag", std::ios::trunc);
        std::ifstream good(src / "mesh.frag");
        out << good.rdbuf();
    }
    breakShader(dir / "ui.frag");
    {
        Engine engine;
        Renderer* renderer = installOnWindow(engine);
        ASSERT_NE(renderer, nullptr);
        Renderer& r = *renderer;
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error().find("ui.frag"), std::string::npos) << r.error();
        engine.frame(1.f / 60);
    }
    o.frames = 1;
    EXPECT_EQ(app::run(o), 3);
    unsetenv("MK_SHADER_DIR");
}

// The game's first frame is the splash's title and loading bar over a cleared screen: it needs
// only the 2D program, so the 3D ones are compiled in the frame after (the window shows the
// splash sooner on a driver that compiles slowly).
TEST(GlStart, TheSplashsFirstFrameShowsItsTitleWithOnlyThe2DProgramCompiled) {
    std::string why;
    if (!haveDisplay(why)) GTEST_SKIP() << "no GL window here: " << why;
    namespace fs = std::filesystem;
    {
        Engine engine;
        app::Options o;
        o.dataDir = (fs::path(MK_BINARY_DIR) / "splash-start-data").string();
        const int status = app::start(engine, o, game::defaultAssetCacheDir());
        // A shared virtual display can refuse a connection now and then; no window, no test.
        if (status == 3) GTEST_SKIP() << "the game could not open its window here";
        ASSERT_EQ(status, app::kGoOn);
        Renderer& r = Renderer::of(engine);
        ASSERT_FALSE(r.headless());
        r.requestCapture();
        engine.frame(1.f / 60);
        EXPECT_FALSE(r.sceneProgramsReady());
        int w = 0, h = 0;
        const std::vector<uint8_t>& px = r.captured(w, h);
        ASSERT_EQ(px.size(), static_cast<size_t>(w) * h * 4);
        // The title's cream letters across the middle of the screen, on the dark clear colour.
        int cream = 0, dark = 0;
        for (int y = h / 3; y < 2 * h / 3; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                cream += p[0] > 200 && p[1] > 190 && p[2] > 160;
                dark += p[0] < 30 && p[1] < 30 && p[2] < 40;
            }
        EXPECT_GT(cream, w * h / 300) << "no title";
        EXPECT_GT(dark, w * h / 6) << "no cleared background";
        engine.frame(1.f / 60);
        EXPECT_TRUE(r.sceneProgramsReady());
        EXPECT_TRUE(r.ok()) << r.error();
    }
    game::waitForAssetKit();
}

TEST(GlRenderFailure, WithoutOpenGl33TheGameSaysSoInOneLineAndExitsWithThree) {
    std::string why;
    if (!haveDisplay(why)) GTEST_SKIP() << "no GL window here: " << why;
    namespace fs = std::filesystem;
    fs::path game = fs::path(MK_BINARY_DIR) / "marksman";
    if (!fs::exists(game)) GTEST_SKIP() << "marksman is not built";
    // A fresh process: Mesa reads its version override once. SDL stays on X11 so it does not
    // settle for its offscreen driver.
    // The leak checker of a sanitizer build would add its report of the system libraries.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 MESA_GL_VERSION_OVERRIDE=3.0 SDL_VIDEODRIVER=x11 '" + game.string() +
                      "' --frames 1 --data-dir '" + (fs::path(MK_BINARY_DIR) / "gl30-data").string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    if (WEXITSTATUS(status) == 0) GTEST_SKIP() << "this driver ignores MESA_GL_VERSION_OVERRIDE";
    EXPECT_EQ(WEXITSTATUS(status), 3) << out;
    EXPECT_NE(out.find("marksman: OpenGL 3.3"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

}  // namespace
}  // namespace mk
