#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace mk::app {

namespace {

// The four scenes of the build list. Until their data files exist they start empty.
void registerScenes(Engine& engine) {
    auto empty = [](Engine&, Scene&, const std::shared_ptr<void>&) { return true; };
    for (const char* name : {"Splash", "Menu", "GameSniper", "GameAssault"})
        engine.scenes().addScene(name, empty);
}

void openPreferences(Engine& engine, const Options& o) {
    std::filesystem::path dir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
    // open() logs one clear line and keeps progress in memory when the place is not writable.
    engine.prefs().open(dir / kPreferencesFileName);
}

}  // namespace

int run(const Options& o) {
    Engine engine;
    if (o.seed) engine.random().seed(*o.seed);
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

    std::printf("marksman: running the headless loop (no window yet)\n");
    std::fflush(stdout);
    const float step = 1.f / 60.f;
    long long frames = 0;
    double simulated = 0;
    while (!engine.quitRequested()) {
        if (o.frames >= 0 && frames >= o.frames) break;
        if (o.quitAfter >= 0 && simulated >= o.quitAfter) break;
        engine.frame(step);
        ++frames;
        simulated += step;
        // Without a time limit the headless loop keeps a real-time pace instead of spinning.
        if (o.frames < 0 && o.quitAfter < 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(step));
    }
    engine.prefs().flush();
    return 0;
}

}  // namespace mk::app
