// Start-up: how long until the game's first splash frame is on the screen, against a bare SDL
// window with an OpenGL context measured in the same run, and whether the menu is ready when
// the splash ends without a frame over 50 ms. Each start is a fresh process (this program run
// again with a mode), timed by the parent from the spawn to the child's report, so loading
// the libraries counts too. Each round starts a bare window, then the game (the first with an
// empty asset cache, the others with the cache it filled); `--rounds N` (default 5). Window
// creation alone varies by tens of milliseconds from start to start on a shared machine, so
// the figures are given as min / median / max over the rounds.
//
// Aims: first splash frame within 1.3 times the bare window; the menu loads when the splash's
// 3.5 s are over, and no frame of the way there (nor the menu's first 30) takes over 50 ms.
// Needs a display (run under xvfb-run); prints figures only. For a profile of the game's start,
// `MK_FIRST_ONLY=1 bench_startup --game <cache dir>` stops right after the first splash frame
// (MK_STARTUP_TRACE=1 prints when each step of the start is done).

#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "engine/ui/font.h"
#include "game/assets/asset_cache.h"
#include "game/assets/assets.h"
#include "game/game.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

void report(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

// The bare window: SDL video, a GL 3.3 core context, one cleared frame presented.
int bareWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!w) return 1;
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) return 1;
    SDL_PumpEvents();
    glClearColor(0.05f, 0.06f, 0.08f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    glFinish();
    report("first\n");
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// The game as the app starts it at the splash, with the asset cache in cacheDir.
int game(const char* cacheDir) {
    const auto g0 = Clock::now();
    auto trace = [&](const char* what) {
        if (std::getenv("MK_STARTUP_TRACE"))
            std::fprintf(stderr, "  %-20s at %6.1f ms\n", what,
                         std::chrono::duration<double, std::milli>(Clock::now() - g0).count());
    };
    mk::Log::setEcho(false);
    mk::Engine engine;
    // As the app starts: the fonts on a thread of their own while the window opens.
    mk::Font::preloadDefaults();
    mk::game::setAssetCacheDir(cacheDir);
    mk::WindowOptions wo;
    wo.vsync = false;
    std::string error;
    auto sdl = mk::SdlPlatform::create(wo, error);
    if (!sdl) return 1;
    trace("window");
    auto* platform = static_cast<mk::Platform*>(engine.addSystem(std::move(sdl)));
    mk::Renderer::install(engine, *platform);
    trace("renderer");
    engine.prefs().openInMemory();
    const auto t0 = Clock::now();
    mk::game::setUpGame(engine, MK_CONTENT_DIR, /*assetsBehindSplash=*/true);
    const auto t1 = Clock::now();
    engine.scenes().loadNow(0);
    const auto t2 = Clock::now();
    if (std::getenv("MK_STARTUP_TRACE"))
        std::fprintf(stderr, "setUpGame %.1f ms, splash load %.1f ms\n",
                     std::chrono::duration<double, std::milli>(t1 - t0).count(),
                     std::chrono::duration<double, std::milli>(t2 - t1).count());
    auto last = Clock::now();
    const auto start = last;
    double dt = 1.0 / 60;
    int frames = 0;
    // The splash's frames, the frame that ends with the menu's load, then the menu's first frames.
    double worstSplash = 0, loadFrame = 0, worstMenu = 0;
    double menuAt = 0;
    int menuFrames = 0;
    std::vector<double> menuTimes;
    while (menuFrames < 30 && frames < 100000) {
        const bool onSplash = engine.scenes().activeScene().name() != "Menu";
        engine.frame(static_cast<float>(dt));
        glFinish();
        const auto now = Clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
        const double ms = dt * 1e3;
        if (frames++ == 0) {
            report("first\n");
            trace("first frame");
            if (std::getenv("MK_FIRST_ONLY")) return 0;
        } else if (onSplash && engine.scenes().activeScene().name() == "Menu") {
            loadFrame = ms;
            menuAt = std::chrono::duration<double, std::milli>(now - start).count();
        } else if (onSplash) {
            worstSplash = std::max(worstSplash, ms);
        } else {
            worstMenu = std::max(worstMenu, ms);
            menuTimes.push_back(ms);
            ++menuFrames;
        }
        if (frames > 1 && ms > 30 && std::getenv("MK_STARTUP_TRACE"))
            std::fprintf(stderr, "  slow frame %d: %.1f ms (%s, assets %s)\n", frames, ms,
                         engine.scenes().activeScene().name().c_str(),
                         mk::game::assetKitMade() ? "made" : "being made");
    }
    char line[160];
    if (std::getenv("MK_STARTUP_TRACE"))
        std::fprintf(stderr, "  the kit's registration took %.1f ms of its frame\n", mk::game::lastAssetReport().milliseconds);
    // The menu's usual frame, beside its worst: what drawing the menu costs once nothing is new.
    std::sort(menuTimes.begin(), menuTimes.end());
    const double typicalMenu = menuTimes.empty() ? 0 : menuTimes[menuTimes.size() / 2];
    std::snprintf(line, sizeof line, "menu %.1f %.1f %.1f %.1f %.1f\n", menuAt, worstSplash, loadFrame, worstMenu,
                  typicalMenu);
    report(line);
    return 0;
}

struct Child {
    double firstMs = -1, menuMs = -1, worstSplash = -1, loadFrame = -1, worstMenu = -1, typicalMenu = -1;
};

// Runs this program with args; times the spawn to each line it reports.
Child spawn(const char* self, std::vector<std::string> args) {
    Child c;
    int fds[2];
    if (pipe(fds) != 0) return c;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::vector<char*> argv{const_cast<char*>(self)};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int rc = posix_spawn(&pid, self, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return c;
    }
    FILE* in = fdopen(fds[0], "r");
    char line[256];
    while (in && std::fgets(line, sizeof line, in)) {
        const double at = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (std::strncmp(line, "first", 5) == 0) c.firstMs = at;
        double menu = 0, splash = 0, load = 0, menuWorst = 0, menuTypical = 0;
        if (std::sscanf(line, "menu %lf %lf %lf %lf %lf", &menu, &splash, &load, &menuWorst, &menuTypical) == 5) {
            c.typicalMenu = menuTypical;
            c.menuMs = menu;
            c.worstSplash = splash;
            c.loadFrame = load;
            c.worstMenu = menuWorst;
        }
    }
    if (in) std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    return c;
}

// min / median / max of a list of figures.
struct Spread {
    double lo = 0, mid = 0, hi = 0;
};
Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0) return bareWindow();
    if (argc >= 3 && std::strcmp(argv[1], "--game") == 0) return game(argv[2]);
    int rounds = 5;
    if (argc >= 3 && std::strcmp(argv[1], "--rounds") == 0) rounds = std::clamp(std::atoi(argv[2]), 1, 50);

    const std::filesystem::path cache = std::filesystem::temp_directory_path() /
                                        ("bench_startup_cache_" + std::to_string(getpid()));
    std::filesystem::remove_all(cache);
    // Rounds of a bare window then the game, so both see the same state of the machine; the
    // first game starts with an empty asset cache, the others with the cache it filled.
    std::vector<double> bare, first, ratio, worstSplash, loadFrame, worstMenu, typicalMenu;
    Child cold;
    for (int r = 0; r < rounds; ++r) {
        const Child b = spawn(argv[0], {"--bare"});
        const Child g = spawn(argv[0], {"--game", cache.string()});
        if (b.firstMs <= 0 || g.firstMs <= 0 || g.menuMs < 0) continue;
        if (r == 0) cold = g;
        bare.push_back(b.firstMs);
        first.push_back(g.firstMs);
        ratio.push_back(g.firstMs / b.firstMs);
        worstSplash.push_back(g.worstSplash);
        loadFrame.push_back(g.loadFrame);
        worstMenu.push_back(g.worstMenu);
        typicalMenu.push_back(g.typicalMenu);
    }
    std::filesystem::remove_all(cache);
    if (bare.empty()) {
        std::printf("bench_startup: no display (run under xvfb-run)\n");
        return 0;
    }
    auto row = [](const char* what, const std::vector<double>& v, const char* aim) {
        const Spread s = spread(v);
        std::printf("  %-44s %7.2f %7.2f %7.2f   %s\n", what, s.lo, s.mid, s.hi, aim);
    };
    std::printf("bench_startup: %zu rounds of a bare SDL window with a GL context, then the game\n", bare.size());
    std::printf("  %-44s %7s %7s %7s\n", "", "min", "median", "max");
    row("bare window: process start to first frame, ms", bare, "");
    row("game: process start to first splash frame, ms", first, "");
    row("first splash frame / bare window, same round", ratio, "aim <= 1.3");
    const Spread b = spread(bare), g = spread(first);
    std::printf("  %-44s %7.2f %7.2f %7s   aim <= 1.3\n", "  best / best, median / median", g.lo / b.lo, g.mid / b.mid, "");
    row("worst splash frame, ms", worstSplash, "aim: none over 50");
    row("the frame that switches to the menu, ms", loadFrame, "aim: none over 50");
    row("worst of the menu's first 30 frames, ms", worstMenu, "aim: none over 50");
    row("  their median (drawing the menu), ms", typicalMenu, "");
    if (cold.firstMs > 0)
        std::printf("  empty asset cache (round 1): first frame %.1f ms, menu at %.0f ms, worst splash frame %.1f ms\n",
                    cold.firstMs, cold.menuMs, cold.worstSplash);
    return 0;
}
