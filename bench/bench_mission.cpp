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
// (frame_meter.h), Bullet's among them (the physics module's free lists for Bullet take their
// slabs from operator new); the marksman's closing report (its JSON line) is the bench's, not counted. With --trace (anywhere on the line) every allocation of a measured frame
// (while the mission is played and after it) is traced: the call stacks are printed at the end,
// grouped, with how often each was seen and the first frame it was seen in. With --frames FILE
// each measured frame's cpu ms goes to FILE, one a line. With --collect A[-B] under
// `valgrind --tool=callgrind --collect-atstart=no`, only measured frames A to B are profiled
// (what a slow frame does).

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "bench/mission_start.h"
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

namespace {

// The allocation trace: raw return addresses kept in fixed storage (the hook itself must not
// allocate), grouped and symbolised once the run is over.
struct AllocTrace {
    static constexpr int kDepth = 24;
    static constexpr int kMax = 8192;
    struct Stack {
        void* pc[kDepth];
        int depth;
        int frame;
        size_t size;
    };
    static inline Stack stacks[kMax];
    static inline int count = 0;
    static inline int frame = -1;  // the measured frame being traced, -1: not tracing
    static inline thread_local bool inside = false;

    static void hook(std::size_t n) {
        if (frame < 0 || inside || count >= kMax) return;
        inside = true;
        Stack& s = stacks[count++];
        s.depth = backtrace(s.pc, kDepth);
        s.frame = frame;
        s.size = n;
        inside = false;
    }

    // Takes the traced allocations [from, to) out (the bench's own).
    static void drop(int from, int to) {
        if (from < 0 || to > count || from >= to) return;
        for (int i = to; i < count; ++i) stacks[from + i - to] = stacks[i];
        count -= to - from;
    }

    // Each distinct stack with its count, largest first, symbolised by llvm-symbolizer.
    static void print() {
        frame = -1;
        std::map<std::vector<void*>, std::pair<int, int>> groups;  // stack -> (count, first frame)
        for (int i = 0; i < count; ++i) {
            std::vector<void*> key(stacks[i].pc + 2, stacks[i].pc + stacks[i].depth);  // past the hook
            auto [it, fresh] = groups.try_emplace(key, 0, stacks[i].frame);
            ++it->second.first;
        }
        std::vector<std::pair<std::vector<void*>, std::pair<int, int>>> sorted(groups.begin(), groups.end());
        std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.second.first > b.second.first; });
        std::printf("allocation trace: %d allocations, %zu distinct stacks\n", count, sorted.size());
        std::map<int, int> perFrame;  // measured frame -> allocations in it
        for (int i = 0; i < count; ++i) ++perFrame[stacks[i].frame];
        std::printf("frames that allocated (frame: allocations):");
        for (auto [f, n] : perFrame) std::printf(" %d:%d", f, n);
        std::printf("\n");
        // One file per process: benches traced side by side must not symbolise each other's stacks.
        const std::string path = "/tmp/bench_mission_trace." + std::to_string(getpid()) + ".txt";
        const std::string cmd = "llvm-symbolizer --demangle --no-inlines < " + path +
                                " 2>/dev/null | awk 'NR%3==1' | grep -v '^std::\\|^__\\|^operator new'"
                                " | cut -c1-150 | head -20";
        for (auto& [stack, seen] : sorted) {
            std::printf("--- %d x, first in measured frame %d\n", seen.first, seen.second);
            std::FILE* f = std::fopen(path.c_str(), "w");
            if (!f) return;
            for (void* pc : stack) {
                Dl_info info{};
                if (!dladdr(pc, &info) || !info.dli_fname) continue;
                std::fprintf(f, "%s 0x%lx\n", info.dli_fname,
                             static_cast<unsigned long>(static_cast<char*>(pc) - static_cast<char*>(info.dli_fbase) - 1));
            }
            std::fclose(f);
            std::fflush(stdout);
            if (std::system(cmd.c_str()) != 0) std::printf("  (llvm-symbolizer failed)\n");
        }
        std::remove(path.c_str());
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace mk;
    // --trace: the allocation trace.
    bool trace = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--trace") {
            trace = true;
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    if (trace) bench::gAllocationHook = &AllocTrace::hook;
    // --frames FILE: each measured frame's cpu ms, one a line (the game is seeded, so runs line
    // up frame by frame: the smallest time of a frame over several runs is its cost without the
    // machine's noise).
    const char* framesFile = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--frames") {
            framesFile = argv[i + 1];
            for (int j = i; j + 2 < argc; ++j) argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    // --collect A[-B]: callgrind collects during measured frames A to B only.
    int collectFrom = -1, collectTo = -1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--collect") {
            const std::string range = argv[i + 1];
            collectFrom = std::atoi(range.c_str());
            const size_t dash = range.find('-');
            collectTo = dash == std::string::npos ? collectFrom : std::atoi(range.c_str() + dash + 1);
            for (int j = i; j + 2 < argc; ++j) argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    // "bench_mission assault N": an Assault mission.
    const bool assault = argc > 1 && std::string(argv[1]) == "assault";
    if (assault) --argc, ++argv;
    const int mission = argc > 1 ? std::atoi(argv[1]) : 1;
    // "bench_mission N idle": the mission runs without the marksman (the game's own frame).
    const bool idle = argc > 2 && std::string(argv[2]) == "idle";
    const char* scene = assault ? "GameAssault" : "GameSniper";
    const int gun = assault ? (mission > 24 ? 5 : mission > 12 ? 4 : 1) : 1;
    bench::quiet();
    Engine engine;
    engine.random().seed(1234);
    if (!bench::startMission(engine, {scene, assault ? "assault" : "sniper", mission, gun}, "bench_mission"))
        return 1;

    // The marksman's JSON line at the mission's end is this bench's report, not the game's: it
    // is kept in room made here, and the allocations that made it are taken off the frame (and
    // out of the trace) below.
    std::string line;
    line.reserve(1024);
    int reportTraceEnd = -1;  // the trace's count when the line came
    AutoplayConfig cfg;
    cfg.quitAtEnd = false;
    cfg.maxSeconds = 1e9f;
    cfg.out = [&](const std::string& l) {
        line = l;
        reportTraceEnd = AllocTrace::count;
    };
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
        if (trace) AllocTrace::frame = i >= warmup ? i - warmup : -1;
        const bool wasDone = ap.done();
        const long long a0 = gAllocations.load();
        const bool collect = i - warmup >= collectFrom && i - warmup <= collectTo && collectFrom >= 0;
        if (collect) CALLGRIND_TOGGLE_COLLECT;
        const double t0 = cpuMs();
        engine.frame(dt);
        const double t1 = cpuMs();
        if (collect) CALLGRIND_TOGGLE_COLLECT;
        long long a1 = gAllocations.load();
        if (!wasDone && ap.done()) {
            // The report of the mission's end: made again here, its allocations are counted and
            // taken off (the same text makes the same allocations; the copy into line makes none).
            const int traced = AllocTrace::frame;
            AllocTrace::frame = -1;
            const long long r0 = gAllocations.load();
            line = Autoplay::toJson(ap.result());
            const long long report = gAllocations.load() - r0;
            AllocTrace::frame = traced;
            a1 -= report;
            if (trace && reportTraceEnd >= 0) AllocTrace::drop(reportTraceEnd - static_cast<int>(report), reportTraceEnd);
        }
        if (i >= warmup) {
            ms.push_back(t1 - t0);
            steadyAllocs += a1 - a0;
            allocs.push_back(a1 - a0);
            if (!ap.done()) playFrames = ms.size();
            ++steadyFrames;
        }
    }
    AllocTrace::frame = -1;  // the figures below are worked out on the heap, after the frames
    if (framesFile)
        if (std::FILE* f = std::fopen(framesFile, "w")) {
            for (double v : ms) std::fprintf(f, "%.4f\n", v);
            std::fclose(f);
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
    // Where the spikes are: the five slowest measured frames (a wave's release, a wreck...).
    {
        std::vector<size_t> order(ms.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        const size_t n = std::min<size_t>(5, order.size());
        std::partial_sort(order.begin(), order.begin() + static_cast<long>(n), order.end(),
                          [&](size_t a, size_t b) { return ms[a] > ms[b]; });
        std::printf("  slowest measured frames (frame: ms):");
        for (size_t i = 0; i < n; ++i) std::printf(" %zu: %.3f", order[i], ms[order[i]]);
        std::printf("\n");
    }
    std::printf("  heap allocations   while playing: median %.0f  p99 %.0f  max %.0f per frame\n", playAlloc[0],
                playAlloc[1], playAlloc[2]);
    std::printf("                     whole run:     median %.0f  p99 %.0f  max %.0f per frame (%lld in all)\n",
                allAlloc[0], allAlloc[1], allAlloc[2], steadyAllocs);
    std::printf("  peak resident memory: %.1f MB\n", ru.ru_maxrss / 1024.0);
    std::printf("  autoplay so far: shots %d, hits %d%s%s\n", r.shotsFired, r.hits, line.empty() ? "" : ", ",
                line.c_str());
    if (trace) {
        std::printf("  (the mission was played up to measured frame %zu; the frames after it show the result)\n",
                    playFrames);
        AllocTrace::print();
    }
    return 0;
}
