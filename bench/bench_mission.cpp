// A Sniper mission (mission 1, or the one named: bench_mission 21) or an Assault one
// (bench_mission assault 23, with the gun a player has by then: 1, 4 or 5 by chapter) played
// headless by the built-in marksman for 60 s of game time: CPU milliseconds per frame (median and 99th
// percentile), heap allocations per frame once the mission is under way, and the peak resident
// memory. Aims: median < 1 ms, p99 < 4 ms (the heaviest campaign missions, 21 with 18 enemies
// and vehicles at once and 32 with 11 vehicles: p99 < 2 ms), no allocations in a steady frame,
// < 200 MB. The heaviest Assault missions (20 and 23, twenty enemies in three waves with rocket
// launchers): median < 1 ms, p99 < 2 ms, no allocations in a steady frame, < 200 MB.
//
// Allocations are counted by replacing the global operator new in this program only
// (frame_meter.h).

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/frame_meter.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "game/assets/assets.h"
#include "game/game.h"
#include "game/autoplay/autoplay.h"
#include "game/mission/direct_start.h"

using bench::cpuMs;
using bench::gAllocations;

int main(int argc, char** argv) {
    using namespace mk;
    // "bench_mission assault N": an Assault mission.
    const bool assault = argc > 1 && std::string(argv[1]) == "assault";
    if (assault) --argc, ++argv;
    const int mission = argc > 1 ? std::atoi(argv[1]) : 1;
    // "bench_mission N idle": the mission runs without the marksman (the game's own frame).
    const bool idle = argc > 2 && std::string(argv[2]) == "idle";
    const char* scene = assault ? "GameAssault" : "GameSniper";
    const int gun = assault ? (mission > 24 ? 5 : mission > 12 ? 4 : 1) : 1;
    Log::setEcho(false);
    AudioSystem::setForceSilent(true);
    Engine engine;
    engine.random().seed(1234);
    engine.prefs().openInMemory();
    game::setUpGame(engine, MK_CONTENT_DIR);  // the real mission scene and the mission's ground
    std::string why;
    if (!game::prepareDirectStart(engine, {scene, assault ? "assault" : "sniper", mission, gun}, why)) {
        std::fprintf(stderr, "bench_mission: %s\n", why.c_str());
        return 1;
    }
    engine.scenes().loadNow(engine.scenes().buildIndexOf(scene));

    std::string line;
    AutoplayConfig cfg;
    cfg.quitAtEnd = false;
    cfg.maxSeconds = 1e9f;
    cfg.out = [&](const std::string& l) { line = l; };
    if (idle) cfg.maxSeconds = 0.f;  // it gives up at once and leaves the mission running
    Autoplay& ap = Autoplay::start(engine, cfg);

    const float dt = 1.f / 60.f;
    const int frames = 60 * 60;
    const int warmup = 120;  // the first two seconds: first runs, caches, buffers growing
    std::vector<double> ms;
    ms.reserve(frames);
    long long steadyAllocs = 0;
    int steadyFrames = 0;
    std::vector<long long> allocs;
    allocs.reserve(frames);
    size_t playFrames = 0;  // measured frames before the marksman's last report (the mission itself)
    for (int i = 0; i < frames; ++i) {
        const long long a0 = gAllocations.load();
        const double t0 = cpuMs();
        engine.frame(dt);
        const double t1 = cpuMs();
        const long long a1 = gAllocations.load();
        if (i >= warmup) {
            ms.push_back(t1 - t0);
            steadyAllocs += a1 - a0;
            allocs.push_back(a1 - a0);
            if (!ap.done()) playFrames = ms.size();
            ++steadyFrames;
        }
    }
    // Median, 99th percentile and maximum of a range of the per-frame figures.
    auto stats = [](auto first, auto last, double out[3]) {
        std::vector<double> v(first, last);
        std::sort(v.begin(), v.end());
        if (v.empty()) return;
        out[0] = v[v.size() / 2];
        out[1] = v[static_cast<size_t>(0.99 * (v.size() - 1) + 0.5)];
        out[2] = v.back();
    };
    double playMs[3] = {}, allMs[3] = {}, playAlloc[3] = {}, allAlloc[3] = {};
    stats(ms.begin(), ms.begin() + static_cast<long>(playFrames), playMs);
    stats(ms.begin(), ms.end(), allMs);
    stats(allocs.begin(), allocs.begin() + static_cast<long>(playFrames), playAlloc);
    stats(allocs.begin(), allocs.end(), allAlloc);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const Autoplay::Result& r = ap.result();
    std::printf("bench_mission: %s mission %d by the autoplay, 60 s of game time in frames of 1/60 s,\n"
                "  %d measured after a %d-frame warm-up; %zu of them while the mission was played\n",
                assault ? "Assault" : "Sniper", mission, steadyFrames, warmup, playFrames);
    std::printf("  cpu ms per frame   while playing: median %.3f  p99 %.3f  max %.3f\n", playMs[0], playMs[1], playMs[2]);
    std::printf("                     whole run:     median %.3f  p99 %.3f  max %.3f\n", allMs[0], allMs[1], allMs[2]);
    std::printf("  heap allocations   while playing: median %.0f  p99 %.0f  max %.0f per frame\n", playAlloc[0],
                playAlloc[1], playAlloc[2]);
    std::printf("                     whole run:     median %.0f  p99 %.0f  max %.0f per frame (%lld in all)\n",
                allAlloc[0], allAlloc[1], allAlloc[2], steadyAllocs);
    std::printf("  peak resident memory: %.1f MB\n", ru.ru_maxrss / 1024.0);
    std::printf("  autoplay so far: shots %d, hits %d%s%s\n", r.shotsFired, r.hits, line.empty() ? "" : ", ",
                line.c_str());
    return 0;
}
