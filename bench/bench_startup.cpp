// Start-up: how long until the game's first splash frame is on the screen, against a bare SDL
// window with an OpenGL context measured in the same run, and whether the menu is ready when
// the splash ends without a frame over 50 ms. Each start is a fresh process (this program run
// again with a mode), timed by the parent from the spawn to the child's report, so loading
// the libraries counts too. The game starts twice: with an empty asset cache, then with the
// cache the first start filled.
//
// Aims: first splash frame within 1.3 times the bare window; the menu loads when the splash's
// 3.5 s are over, and no frame of the way there takes more than 50 ms.
// Needs a display (run under xvfb-run); prints figures only.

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
        } else if (onSplash && engine.scenes().activeScene().name() == "Menu") {
            loadFrame = ms;
            menuAt = std::chrono::duration<double, std::milli>(now - start).count();
        } else if (onSplash) {
            worstSplash = std::max(worstSplash, ms);
        } else {
            worstMenu = std::max(worstMenu, ms);
            ++menuFrames;
        }
        if (frames > 1 && ms > 30 && std::getenv("MK_STARTUP_TRACE"))
            std::fprintf(stderr, "  slow frame %d: %.1f ms (%s, assets %s)\n", frames, ms,
                         engine.scenes().activeScene().name().c_str(),
                         mk::game::assetKitMade() ? "made" : "being made");
    }
    char line[160];
    std::snprintf(line, sizeof line, "menu %.1f %.1f %.1f %.1f\n", menuAt, worstSplash, loadFrame, worstMenu);
    report(line);
    return 0;
}

struct Child {
    double firstMs = -1, menuMs = -1, worstSplash = -1, loadFrame = -1, worstMenu = -1;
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
        double menu = 0, splash = 0, load = 0, menuWorst = 0;
        if (std::sscanf(line, "menu %lf %lf %lf %lf", &menu, &splash, &load, &menuWorst) == 4) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0) return bareWindow();
    if (argc >= 3 && std::strcmp(argv[1], "--game") == 0) return game(argv[2]);

    const std::filesystem::path cache = std::filesystem::temp_directory_path() /
                                        ("bench_startup_cache_" + std::to_string(getpid()));
    std::filesystem::remove_all(cache);
    // Alternating, so both see the same state of the machine; the bare window's best of three.
    double bare = 1e9;
    for (int i = 0; i < 3; ++i) bare = std::min(bare, spawn(argv[0], {"--bare"}).firstMs);
    const Child cold = spawn(argv[0], {"--game", cache.string()});
    const Child warm = spawn(argv[0], {"--game", cache.string()});
    for (int i = 0; i < 2; ++i) bare = std::min(bare, spawn(argv[0], {"--bare"}).firstMs);
    std::filesystem::remove_all(cache);
    if (bare <= 0 || bare >= 1e9 || cold.firstMs < 0) {
        std::printf("bench_startup: no display (run under xvfb-run)\n");
        return 0;
    }
    std::printf("bench_startup: time from the process start to its first frame on the screen\n");
    std::printf("  bare SDL window with a GL context: %7.1f ms (best of 5)\n", bare);
    auto line = [&](const char* what, const Child& c) {
        std::printf("  game, %-19s first splash frame %7.1f ms (%.2f x the bare window; aim <= 1.3)\n", what,
                    c.firstMs, c.firstMs / bare);
        std::printf("  %26s worst splash frame %.1f ms; the frame that loads the menu %.1f ms, at %.0f ms after the\n"
                    "  %26s game's start; worst of the menu's first 30 frames %.1f ms (aim: none over 50)\n",
                    "", c.worstSplash, c.loadFrame, c.menuMs, "", c.worstMenu);
    };
    line("empty asset cache:", cold);
    line("filled asset cache:", warm);
    return 0;
}
