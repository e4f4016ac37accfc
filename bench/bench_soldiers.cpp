// Soldier scaling on the real Sniper mission scene (mission 1 on the enemy base), headless:
// 10, 100 and 1,000 extra soldiers from the Soldier template stand on a grid on the base, half of
// them idle and half patrolling 16 m back and forth. CPU microseconds per frame of 1/60 s, and
// what each soldier adds to the frame of the empty scene. The per-kind figures come from runs
// with every soldier idle and every soldier walking.
//
// Aims: at most 3 us per idle soldier, at most 12 us per walking one, 1,000 soldiers (half
// walking) under 8 ms a frame. Prints figures; never fails.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>  // the measured frames alone, under valgrind --instr-atstart=no
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "bench/mission_start.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "game/combat/enemies/enemy.h"
#include "game/game.h"
#include "game/mission/direct_start.h"

namespace {

using namespace mk;

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

enum class Mix { Half, Idle, Walking };

// Median CPU milliseconds per frame of the mission scene with `count` extra soldiers.
double run(int count, Mix mix, int frames = 240) {
    Engine engine;
    engine.random().seed(1234);
    if (!bench::startMission(engine, {"GameSniper", "sniper", 1, 1}, "bench_soldiers")) return -1;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(std::max(count, 1)))));
    const float spacing = 60.f / static_cast<float>(side);  // a 60 m square on the base
    for (int i = 0; i < count; ++i) {
        const Vec3 at{-30.f + spacing * static_cast<float>(i % side), 1.f,
                      -30.f + spacing * static_cast<float>(i / side)};
        GameObject* g = Templates::instantiate(engine, "Soldier", at, Quat::identity());
        Enemy* e = g ? g->getComponent<Enemy>() : nullptr;
        if (!e) {
            std::fprintf(stderr, "bench_soldiers: the Soldier template made no Enemy\n");
            return -1;
        }
        const bool walks = mix == Mix::Walking || (mix == Mix::Half && i % 2 == 1);
        e->state = walks ? 0 : 1;
        e->RunPose = "Walk";
        e->Speed = 1.4f;
        e->targetPosition = at + Vec3{0, 0, 16.f};
    }
    const float dt = 1.f / 60.f;
    for (int i = 0; i < 90; ++i) engine.frame(dt);  // everyone lands and settles
    std::vector<double> ms;
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) {
        const double t0 = cpuMs();
        engine.frame(dt);
        ms.push_back(cpuMs() - t0);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    bench::quiet();
    if (argc == 3 || argc == 4) {  // one run, for a profiler: bench_soldiers idle|walking|half COUNT [FRAMES]
        const std::string kind = argv[1];
        const Mix mix = kind == "idle" ? Mix::Idle : kind == "walking" ? Mix::Walking : Mix::Half;
        const int frames = argc == 4 ? std::max(std::atoi(argv[3]), 1) : 240;
        std::printf("%s %s: %.3f ms a frame\n", argv[1], argv[2], run(std::atoi(argv[2]), mix, frames));
        return 0;
    }
    const double base = run(0, Mix::Half);
    if (base < 0) return 1;
    std::printf("bench_soldiers: Sniper mission 1 with extra soldiers, median cpu per frame of 1/60 s\n");
    std::printf("  no extra soldiers: %.3f ms\n", base);
    for (int n : {10, 100, 1000}) {
        const double half = run(n, Mix::Half), idle = run(n, Mix::Idle), walking = run(n, Mix::Walking);
        std::printf("  %4d soldiers, half walking: %7.3f ms a frame | per idle soldier %6.2f us, "
                    "per walking soldier %6.2f us\n",
                    n, half, (idle - base) * 1e3 / n, (walking - base) * 1e3 / n);
    }
    return 0;
}
