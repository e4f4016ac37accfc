// The main menu's frame: what one costs to draw once nothing in it is new (the world behind
// the menu, its sky and the buttons over them), at the phone's three window shapes, with the
// renderer's figures. Each frame is timed to its end on the screen (glFinish after the swap).
// With `--shots DIR` it also writes a still frame of each shape (menu_WxH.png, no time passing,
// the same picture on every run), so two builds' pictures can be compared pixel by pixel.
// With LP_NUM_THREADS=0 Mesa's software renderer draws on the calling thread: the "cpu" column
// (the main thread's CPU time per frame, median) is then the whole cost of drawing a frame, and
// much steadier than the time on a shared machine.
// Needs a display (run under xvfb-run for Mesa's software renderer); prints figures only.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/mission_start.h"
#include "engine/core/engine.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "game/game.h"

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

struct Shape {
    int width, height;
    const char* name;
};

// One window of the given shape on the menu: its frame times (ms) after the first second, and a
// still frame written to shot when that is not empty.
bool menuAt(const Shape& s, int frames, const std::filesystem::path& shot) {
    mk::Engine engine;
    mk::WindowOptions w;
    w.width = s.width;
    w.height = s.height;
    w.vsync = false;
    std::string error;
    auto sdl = mk::SdlPlatform::create(w, error);
    if (!sdl) {
        std::printf("bench_render_menu: %s\n", error.c_str());
        return false;
    }
    auto* platform = static_cast<mk::Platform*>(engine.addSystem(std::move(sdl)));
    mk::Renderer& renderer = mk::Renderer::install(engine, *platform);
    engine.prefs().openInMemory();
    mk::game::setUpGame(engine, MK_CONTENT_DIR);
    engine.scenes().loadNow(engine.scenes().buildIndexOf("Menu"));
    // A second at a steady 60 Hz: the menu's buttons have come in and every program has drawn.
    for (int i = 0; i < 60; ++i) engine.frame(1.f / 60);
    std::vector<double> ms, cpu;
    ms.reserve(static_cast<size_t>(frames));
    cpu.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        const double c0 = threadCpuMs();
        engine.frame(1.f / 60);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        cpu.push_back(threadCpuMs() - c0);
    }
    const mk::RenderStats st = renderer.stats();
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("  %-22s %7.2f %7.2f %7.2f %7.2f   %3d draws, %6lld triangles, %2d shadow casters, %4d UI triangles\n",
                s.name, ms.front(), ms[ms.size() / 2], ms.back(), cpu[cpu.size() / 2], st.drawCalls, st.triangles, st.shadowCasters,
                st.triangles2D);
    if (!shot.empty()) {
        // The same moment in every run: the clock stands still for the shot's frame.
        engine.frame(0);
        renderer.requestScreenshot(shot);
        engine.frame(0);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bench::quiet();
    std::filesystem::path shots;
    int frames = 120;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--shots") == 0) shots = argv[i + 1];
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::clamp(std::atoi(argv[i + 1]), 1, 100000);
    }
    std::printf("bench_render_menu: the main menu, %d frames after its first second (ms to the end of each on the screen)\n",
                frames);
    std::printf("  %-22s %7s %7s %7s %7s\n", "window", "min", "median", "max", "cpu");
    const Shape shapes[] = {{1024, 768, "1024x768 (4:3)"}, {1280, 720, "1280x720 (16:9)"}, {1560, 720, "1560x720 (19.5:9)"}};
    for (const Shape& s : shapes) {
        std::filesystem::path shot;
        if (!shots.empty())
            shot = shots / ("menu_" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png");
        if (!menuAt(s, frames, shot)) return 0;
    }
    return 0;
}
