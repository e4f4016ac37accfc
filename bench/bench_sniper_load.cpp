// Loading the Sniper mission scene as the game ships it, with its 36 level objects (all
// inactive until one is chosen): the scene load itself (read, checked, built), then the first
// frame, in which the level controller activates the chosen mission and its ground is built
// (terrain, collider, props, post). Prints the median and the worst of several loads for
// missions of each chapter. Aim: the scene load under 100 ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/mission_start.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/data_scenes.h"
#include "game/game.h"
#include "game/mission/direct_start.h"

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
    using namespace mk;
    bench::quiet();
    Engine engine;
    engine.prefs().openInMemory();
    game::setUpGame(engine, MK_CONTENT_DIR);
    const int build = engine.scenes().buildIndexOf("GameSniper");
    std::printf("bench_sniper_load: the GameSniper scene with its 36 levels, 5 loads per mission\n");
    for (int mission : {1, 12, 21, 32, 36}) {
        std::vector<double> load, first;
        for (int i = 0; i < 5; ++i) {
            std::string why;
            if (!game::prepareDirectStart(engine, {"GameSniper", "sniper", mission, 1}, why)) {
                std::fprintf(stderr, "bench_sniper_load: %s\n", why.c_str());
                return 1;
            }
            auto t0 = std::chrono::steady_clock::now();
            engine.scenes().loadNow(build);
            load.push_back(msSince(t0));
            t0 = std::chrono::steady_clock::now();
            engine.frame(1.f / 60.f);
            first.push_back(msSince(t0));
        }
        std::sort(load.begin(), load.end());
        std::sort(first.begin(), first.end());
        std::printf("  mission %2d: scene load median %6.1f ms  worst %6.1f ms;  first frame (ground built) "
                    "median %6.1f ms  worst %6.1f ms\n",
                    mission, load[2], load.back(), first[2], first.back());
    }
    return 0;
}
