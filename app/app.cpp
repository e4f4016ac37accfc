#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/demo_scene.h"
#include "engine/render/renderer.h"

namespace mk::app {

namespace {

// Exit status for a platform that cannot start (no display, no GL 3.3, a broken shader).
constexpr int kExitNoPlatform = 3;

// The four scenes of the build list. Until their data files exist they start empty. "Demo"
// comes after them, so build indices 0..3 stay the game's.
void registerScenes(Engine& engine) {
    auto empty = [](Engine&, Scene&, const std::shared_ptr<void>&) { return true; };
    for (const char* name : {"Splash", "Menu", "GameSniper", "GameAssault"})
        engine.scenes().addScene(name, empty);
    engine.scenes().addScene("Demo", [](Engine& e, Scene&, const std::shared_ptr<void>&) {
        buildDemoScene(e);
        return true;
    });
}

void openPreferences(Engine& engine, const Options& o) {
    std::filesystem::path dir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
    // open() logs one clear line and keeps progress in memory when the place is not writable.
    engine.prefs().open(dir / kPreferencesFileName);
}

// Adds the platform and the renderer. Returns false (after printing one line) when the window
// or GL cannot be had.
bool startPlatform(Engine& engine, const Options& o) {
    Platform* platform = nullptr;
    if (o.headless) {
        platform = static_cast<Platform*>(engine.addSystem(std::make_unique<HeadlessPlatform>(o.width, o.height)));
    } else {
        WindowOptions w;
        w.width = o.width;
        w.height = o.height;
        w.fullscreen = o.fullscreen;
        std::string error;
        std::unique_ptr<SdlPlatform> sdl = SdlPlatform::create(w, error);
        if (!sdl) {
            std::fprintf(stderr, "marksman: %s (use --headless to run without a window)\n", error.c_str());
            return false;
        }
        platform = static_cast<Platform*>(engine.addSystem(std::move(sdl)));
    }
    Renderer& renderer = Renderer::install(engine, *platform);
    if (!renderer.ok()) {
        std::fprintf(stderr, "marksman: %s\n", renderer.error().c_str());
        return false;
    }
    return true;
}

}  // namespace

void buildDemoScene(Engine& engine) {
    buildRenderDemo(engine);
}

int run(const Options& o) {
    Engine engine;
    if (o.seed) engine.random().seed(*o.seed);
    if (!startPlatform(engine, o)) return kExitNoPlatform;
    openPreferences(engine, o);
    registerScenes(engine);

    int first = 0;
    if (!o.scene.empty()) {
        first = engine.scenes().buildIndexOf(o.scene);
        if (first < 0) {
            std::fprintf(stderr, "marksman: no scene named '%s'\n", o.scene.c_str());
            return 2;
        }
    }
    engine.scenes().loadNow(first);

    Platform& platform = Platform::of(engine);
    Renderer& renderer = Renderer::of(engine);
    const bool headless = platform.headless();
    if (!o.screenshot.empty() && headless)
        std::fprintf(stderr, "marksman: --screenshot needs a window; no screenshot in a headless run\n");
    const bool wantShot = !o.screenshot.empty() && !headless;

    using Clock = std::chrono::steady_clock;
    const float step = 1.f / 60.f;
    long long frames = 0;
    double elapsed = 0;  // headless: simulated seconds; window: real seconds
    auto last = Clock::now();
    const auto start = last;
    bool shotTaken = false;
    while (!engine.quitRequested()) {
        if (o.frames >= 0 && frames >= o.frames) break;
        if (o.quitAfter >= 0 && elapsed >= o.quitAfter) break;
        float delta = step;
        if (!headless) {
            auto now = Clock::now();
            delta = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        // The last frame of a bounded run is the one the screenshot shows.
        bool lastFrame = (o.frames >= 0 && frames + 1 >= o.frames) ||
                         (headless && o.quitAfter >= 0 && elapsed + step >= o.quitAfter);
        if (wantShot && lastFrame) {
            renderer.requestScreenshot(o.screenshot);
            shotTaken = true;
        }
        auto frameStart = Clock::now();
        engine.frame(delta);
        ++frames;
        if (headless) {
            elapsed += step;
            // Without a limit the headless loop keeps a real-time pace instead of spinning.
            if (o.frames < 0 && o.quitAfter < 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(step));
        } else {
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            if (int fps = platform.targetFrameRate(); fps > 0)
                std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
        }
    }
    if (wantShot && !shotTaken) {
        // The run ended without warning (window closed, quit-after, the game quit): draw one
        // more frame for the picture.
        renderer.requestScreenshot(o.screenshot);
        engine.frame(0.f);
    }
    engine.prefs().flush();
    if (wantShot && renderer.screenshotFailures() > 0) return 1;
    return 0;
}

}  // namespace mk::app
