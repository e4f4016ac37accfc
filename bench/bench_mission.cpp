// Sniper mission 1 played headless by the built-in marksman for 60 s of game time: CPU
// milliseconds per frame (median and 99th percentile), heap allocations per frame once the
// mission is under way, and the peak resident memory. Aims: median < 1 ms, p99 < 4 ms, no
// allocations in a steady frame, < 200 MB.
//
// Allocations are counted by replacing the global operator new in this program only.

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "game/game.h"
#include "game/mission/autoplay.h"
#include "game/mission/direct_start.h"

namespace {
std::atomic<long long> gAllocations{0};
}

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

}  // namespace

int main() {
    using namespace mk;
    Log::setEcho(false);
    AudioSystem::setForceSilent(true);
    Engine engine;
    engine.random().seed(1234);
    registerEngineComponents();
    game::registerAll();
    engine.prefs().openInMemory();
    TemplateLibrary::of(engine).setContentDir(MK_CONTENT_DIR);
    // Mission 1 from its level template on the enemy base (as the scenario tests lay it out).
    TemplateLibrary::of(engine).addSource("SniperLevels", R"({
      "name": "Levels",
      "components": {"GameController": {"levels": ["Level 1"]}},
      "children": [
        {"name": "EnemyBase", "tag": "scene", "components": {"EnemyBase": {}}},
        {"template": "levels/Sniper1", "name": "Level 1", "active": false}
      ]})");
    for (const char* n : {"Splash", "Menu", "GameSniper", "GameAssault"}) addDataScene(engine, n);
    std::string why;
    if (!game::prepareDirectStart(engine, {"GameSniper", "sniper", 1, 1}, why)) {
        std::fprintf(stderr, "bench_mission: %s\n", why.c_str());
        return 1;
    }
    engine.scenes().loadNow(engine.scenes().buildIndexOf("GameSniper"));

    std::string line;
    AutoplayConfig cfg;
    cfg.quitAtEnd = false;
    cfg.maxSeconds = 1e9f;
    cfg.out = [&](const std::string& l) { line = l; };
    Autoplay& ap = Autoplay::start(engine, cfg);

    const float dt = 1.f / 60.f;
    const int frames = 60 * 60;
    const int warmup = 120;  // the first two seconds: first runs, caches, buffers growing
    std::vector<double> ms;
    ms.reserve(frames);
    long long steadyAllocs = 0;
    int steadyFrames = 0;
    for (int i = 0; i < frames && !ap.done(); ++i) {
        const long long a0 = gAllocations.load();
        const double t0 = cpuMs();
        engine.frame(dt);
        const double t1 = cpuMs();
        const long long a1 = gAllocations.load();
        if (i >= warmup) {
            ms.push_back(t1 - t0);
            steadyAllocs += a1 - a0;
            ++steadyFrames;
        }
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto pct = [&](double p) {
        if (sorted.empty()) return 0.0;
        size_t k = static_cast<size_t>(p * (sorted.size() - 1) + 0.5);
        return sorted[k];
    };
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const Autoplay::Result& r = ap.result();
    std::printf("bench_mission: Sniper mission 1, autoplay, %d frames of 1/60 s measured after %d warm-up\n",
                steadyFrames, warmup);
    std::printf("  cpu ms per frame: median %.3f  p99 %.3f  max %.3f\n", pct(0.5), pct(0.99),
                sorted.empty() ? 0.0 : sorted.back());
    std::printf("  heap allocations per steady frame: %.2f (%lld in all)\n",
                steadyFrames ? double(steadyAllocs) / steadyFrames : 0.0, steadyAllocs);
    std::printf("  peak resident memory: %.1f MB\n", ru.ru_maxrss / 1024.0);
    std::printf("  autoplay so far: shots %d, hits %d%s%s\n", r.shotsFired, r.hits, line.empty() ? "" : ", ",
                line.c_str());
    return 0;
}
