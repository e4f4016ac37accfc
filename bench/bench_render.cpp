// A frame of 5,000 mesh objects at 1280x720: CPU time to submit the frame (culling, batching,
// GL calls) and frames per second, with and without batching of identical meshes (instancing).
// Then the Sniper mission 1 view as the player first sees it (and the heap allocations of its
// drawn frames, HUD text included), through the scope at a soldier,
// and at his dead body: the renderer's figures (what the `render` console query answers) with
// each soldier's parts joined into one draw and with every part alone, and how many pixels of
// the same still frame differ between the two. Aim: at most 60 draw calls for the mission view.
// Needs a display (run under xvfb-run for Mesa's software renderer); prints figures only.
// `bench_render --shots DIR` writes the mission view's still frame at three shapes instead.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/frame_meter.h"
#include "bench/mission_start.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/console.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_kit.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/combat/rifle/combat_console.h"
#include "game/combat/rifle/fps_controller.h"
#include "game/game.h"
#include "game/mission/direct_start.h"

namespace {

struct Result {
    double submitMs, cpuMs, gatherMs, fps;
    int drawCalls, objects;
};

Result run(bool batching, bool moving, bool boxesOnly, int objects) {
    mk::Engine engine;
    mk::WindowOptions w;
    w.vsync = false;
    std::string error;
    auto sdl = mk::SdlPlatform::create(w, error);
    if (!sdl) {
        std::printf("bench_render: %s\n", error.c_str());
        return {0, 0, 0, 0, 0, 0};
    }
    auto* platform = static_cast<mk::Platform*>(engine.addSystem(std::move(sdl)));
    mk::Renderer& renderer = mk::Renderer::install(engine, *platform);
    renderer.setBatching(batching);

    mk::GameObject* cam = engine.createObject("Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 40, -70});
    cam->transform().lookAt(mk::Vec3{0, 0, 10});
    cam->addComponent<mk::Camera>()->farClipPlane = 400;
    mk::GameObject* sun = engine.createObject("Sun");
    sun->transform().setRotation(mk::Quat::euler(50, -30, 0));
    sun->addComponent<mk::Light>();

    // A few kinds of mesh and material, as a level has: crates, barrels, rocks.
    std::shared_ptr<mk::Mesh> meshes[] = {mk::MeshKit::box({1, 1, 1}), mk::MeshKit::cylinder(0.4f, 1.2f, 12),
                                          mk::MeshKit::sphere(0.5f, 10, 6)};
    std::shared_ptr<mk::Material> mats[] = {mk::Material::create({0.6f, 0.45f, 0.3f, 1}),
                                            mk::Material::create({0.3f, 0.4f, 0.3f, 1}),
                                            mk::Material::create({0.5f, 0.5f, 0.5f, 1})};
    std::vector<mk::Transform*> movers;
    const int side = 71;  // 71 x 71 > 5000
    for (int i = 0; i < objects; ++i) {
        mk::GameObject* g = engine.createObject("Obj");
        g->transform().setPosition({(static_cast<float>(i % side) - side / 2.f) * 1.6f, 0.5f,
                                    (static_cast<float>(i / side)) * 1.6f - 20.f});
        g->addComponent<mk::MeshFilter>(meshes[boxesOnly ? 0 : i % 3]);
        g->addComponent<mk::MeshRenderer>(mats[(i / 3) % 3]);
        if (moving && i % 10 == 0) movers.push_back(&g->transform());
    }
    for (int i = 0; i < 5; ++i) engine.frame(1.f / 60);  // uploads, first sort

    const int frames = 30;
    std::vector<double> submit, cpu, gather;
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        for (mk::Transform* t : movers) t->translate({0, 0, 0.01f}, false);
        engine.frame(1.f / 60);
        submit.push_back(renderer.stats().submitMs);
        gather.push_back(renderer.stats().gatherMs);
        cpu.push_back(renderer.stats().submitCpuMs);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::sort(submit.begin(), submit.end());
    std::sort(gather.begin(), gather.end());
    std::sort(cpu.begin(), cpu.end());
    return {submit[submit.size() / 2], cpu[cpu.size() / 2], gather[gather.size() / 2], frames / seconds, renderer.stats().drawCalls, renderer.stats().objects};
}

// Plays console lines (as a --script would) until they are done, a frame of 1/60 s at a time.
void play(mk::Engine& engine, const std::vector<std::string>& lines) {
    mk::Console console(engine, [](const std::string&) {});
    console.pushLines(lines);
    console.endOfInput();
    for (int i = 0; i < 60 * 30 && console.betweenFrames(); ++i) engine.frame(1.f / 60);
}

// The same still frame (no time passes) with each soldier's parts joined into one draw, and
// with every part drawn alone: the figures of both, and how many pixels differ.
void compareStill(mk::Engine& engine, mk::Renderer& renderer, const char* view) {
    // The scope's sway moves the view every frame, even one without time: hold it still.
    mk::FPSController* look = mk::playerLookController(engine);
    if (look) look->setEnabled(false);
    std::vector<uint8_t> image[2];
    for (int pass = 0; pass < 2; ++pass) {
        const bool joined = pass == 0;
        renderer.setPartGroups(joined);
        engine.frame(0);
        renderer.requestCapture();
        engine.frame(0);
        int w = 0, h = 0;
        image[pass] = renderer.captured(w, h);
        const mk::RenderStats& s = renderer.stats();
        std::printf("%s, %s: %d draw calls (aim: at most 60), %lld triangles, %d objects; "
                    "shadow pass: %d casters in %d draw calls\n",
                    view, joined ? "parts joined" : "parts alone ", s.drawCalls, s.triangles, s.objects,
                    s.shadowCasters, s.shadowDrawCalls);
    }
    renderer.setPartGroups(true);
    if (look) look->setEnabled(true);
    size_t differing = 0;
    for (size_t i = 0; i + 3 < image[0].size() && image[0].size() == image[1].size(); i += 4)
        differing += image[0][i] != image[1][i] || image[0][i + 1] != image[1][i + 1] || image[0][i + 2] != image[1][i + 2];
    std::printf("  pixels that differ between the two: %zu of %zu\n", differing, image[0].size() / 4);
}

// The Sniper mission 1 view after two seconds, as the player first sees it; then through the
// scope at a soldier; then at his dead body after a shot.
// With shots set, only the first view's still frame is written there (mission_WxH.png) at
// width x height, to compare pictures between builds.
void missionView(const std::filesystem::path& shots = {}, int width = 1280, int height = 720) {
    mk::Engine engine;
    mk::WindowOptions w;
    w.vsync = false;
    w.width = width;
    w.height = height;
    std::string error;
    auto sdl = mk::SdlPlatform::create(w, error);
    if (!sdl) return;
    auto* platform = static_cast<mk::Platform*>(engine.addSystem(std::move(sdl)));
    mk::Renderer& renderer = mk::Renderer::install(engine, *platform);
    if (!bench::startMission(engine, {"GameSniper", "sniper", 1, 1}, "bench_render")) return;
    for (int i = 0; i < 60; ++i) engine.frame(1.f / 60);
    if (!shots.empty()) {
        if (mk::FPSController* look = mk::playerLookController(engine)) look->setEnabled(false);
        engine.frame(0);
        renderer.requestScreenshot(shots / ("mission_" + std::to_string(width) + "x" + std::to_string(height) + ".png"));
        engine.frame(0);
        return;
    }
    // Drawn frames, HUD labels and all, allocate nothing once warm.
    std::vector<long long> allocs;
    allocs.reserve(60);
    for (int i = 0; i < 60; ++i) {
        const long long before = bench::gAllocations.load();
        engine.frame(1.f / 60);
        allocs.push_back(bench::gAllocations.load() - before);
    }
    std::sort(allocs.begin(), allocs.end());
    std::printf("Sniper mission 1 view, drawn: allocations per frame median %lld, max %lld (aim: 0)\n",
                allocs[allocs.size() / 2], allocs.back());
    compareStill(engine, renderer, "Sniper mission 1 view, 1280x720");
    const std::string chest = "\"Levels/Level 1/Enemies/Soldier1/Hips/Spine/Chest\"";
    play(engine, {"key e", "wait 0.3", "key e", "wait 0.3", "key e", "wait 0.5", "aim " + chest, "wait 3"});
    compareStill(engine, renderer, "through the scope at a soldier");
    play(engine, {"shoot", "wait 5"});
    compareStill(engine, renderer, "his dead body, 5 s after the shot");
}

}  // namespace

int main(int argc, char** argv) {
    mk::Log::setEcho(false);
    // --shots DIR: the mission view's still frame at 4:3, 16:9 and 19.5:9, nothing else.
    if (argc >= 3 && std::strcmp(argv[1], "--shots") == 0) {
        std::filesystem::create_directories(argv[2]);
        for (auto [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{1560, 720}}) missionView(argv[2], w, h);
        return 0;
    }
    std::printf("5000 mesh objects (3 meshes x 3 materials), 1280x720, sun shadow on\n");
    std::printf("submit: wall ms in the render pass; cpu: main-thread CPU ms in it; gather: culling and\n"
                "batching alone (medians of 30 frames)\n");
    std::printf("%-34s %9s %8s %9s %7s %7s %7s\n", "case", "submit", "cpu", "gather", "fps", "draws", "drawn");
    struct Case {
        bool batching, moving, boxes;
        const char* name;
    };
    const Case cases[] = {
        {true, false, false, "instanced, still"},         {false, false, false, "one draw each, still"},
        {true, true, false, "instanced, 10% moving"},     {false, true, false, "one draw each, 10% moving"},
        {true, false, true, "instanced, boxes only"},     {false, false, true, "one draw each, boxes only"},
    };
    for (const Case& c : cases) {
        Result r = run(c.batching, c.moving, c.boxes, 5000);
        if (r.objects == 0 && r.fps == 0) return 0;
        std::printf("%-34s %9.2f %8.2f %9.3f %7.1f %7d %7d\n", c.name, r.submitMs, r.cpuMs, r.gatherMs, r.fps,
                    r.drawCalls, r.objects);
    }
    missionView();
    return 0;
}
