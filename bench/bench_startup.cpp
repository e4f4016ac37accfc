// Start-up: how long until the game's first splash frame is on the screen, against a bare SDL
// window with an OpenGL context measured in the same run, and whether the menu is ready when
// the splash ends without a frame over 50 ms. Each start is a fresh process timed by this
// parent from the spawn to the child's report, so loading the libraries counts too. The bare
// window is a tiny program of its own (bench_bare_window: SDL and GL only); the game is
// started exactly as the app starts it (app::start, preferences and made assets in a
// directory of the bench's own). A first start with an empty asset cache is shown on its own;
// then each of `--rounds N` (default 7) rounds starts the bare window and the game, in turns
// first, so both see the same state of the machine. Window creation alone varies by tens of
// milliseconds from start to start on a shared machine, so the figures are given as min /
// median / max over the rounds.
//
// Aims: first splash frame within 1.3 times the bare window; the menu loads when the splash's
// 3.5 s are over, and no frame of the way there (nor the menu's first 30) takes over 50 ms.
// Needs a display (run under xvfb-run); prints figures only. With MK_FIRST_ONLY=1 every game
// stops right after its first splash frame and only the first figures are given; for a profile
// of one start, `MK_FIRST_ONLY=1 bench_startup --game <dir>`. MK_STARTUP_TRACE=1 prints when
// each step of the start is done (counted from the spawn when the bench starts the game).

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

#include "app/app.h"
#include "app/startup_trace.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "game/assets/assets.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

void report(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

// The splash's frames, the frame that ends with the menu's load, then the menu's first 30
// frames, each timed to its end on the screen (glFinish after the swap, as the bare window).
int frames(mk::Engine& engine) {
    auto last = Clock::now();
    const auto start = last;
    double dt = 1.0 / 60;
    int count = 0;
    double worstSplash = 0, loadFrame = 0, worstMenu = 0;
    double menuAt = 0;
    int menuFrames = 0;
    std::vector<double> menuTimes;
    const bool tracing = std::getenv("MK_STARTUP_TRACE") != nullptr;
    while (menuFrames < 30 && count < 100000 && !engine.quitRequested()) {
        const bool onSplash = engine.scenes().activeScene().name() != "Menu";
        engine.frame(static_cast<float>(dt));
        glFinish();
        const auto now = Clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
        const double ms = dt * 1e3;
        if (count++ == 0) {
            report("first\n");
            mk::app::startupTrace("first frame");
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
        if (count > 1 && ms > 30 && tracing)
            std::fprintf(stderr, "  slow frame %d: %.1f ms (%s, assets %s)\n", count, ms,
                         engine.scenes().activeScene().name().c_str(),
                         mk::game::assetKitMade() ? "made" : "being made");
    }
    if (tracing)
        std::fprintf(stderr, "  the kit's registration took %.1f ms of its frame\n", mk::game::lastAssetReport().milliseconds);
    // The menu's usual frame, beside its worst: what drawing the menu costs once nothing is new.
    std::sort(menuTimes.begin(), menuTimes.end());
    const double typicalMenu = menuTimes.empty() ? 0 : menuTimes[menuTimes.size() / 2];
    char line[160];
    std::snprintf(line, sizeof line, "menu %.1f %.1f %.1f %.1f %.1f\n", menuAt, worstSplash, loadFrame, worstMenu,
                  typicalMenu);
    report(line);
    return 0;
}

// The game as the app starts it at the splash, with its preferences and made assets in dir.
int game(const char* dir) {
    mk::app::startupTrace("main");
    mk::Log::setEcho(false);
    int status = 0;
    {
        mk::Engine engine;
        mk::app::Options o;
        o.dataDir = (std::filesystem::path(dir) / "data").string();
        status = mk::app::start(engine, o, std::filesystem::path(dir) / "assets");
        if (status == mk::app::kGoOn) status = frames(engine);
    }
    mk::game::waitForAssetKit();
    return status;
}

struct Child {
    double firstMs = -1, menuMs = -1, worstSplash = -1, loadFrame = -1, worstMenu = -1, typicalMenu = -1;
};

// Runs program with args; times the spawn to each line it reports. The child gets the spawn's
// moment on the steady clock (MK_STARTUP_EPOCH_NS), so its trace counts from there too.
Child spawn(const std::string& program, std::vector<std::string> args) {
    Child c;
    int fds[2];
    if (pipe(fds) != 0) return c;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "MK_STARTUP_EPOCH_NS=", 20) != 0) envText.emplace_back(*e);
    envText.emplace_back();
    std::vector<char*> env;
    for (std::string& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    const auto t0 = Clock::now();
    envText.back() = "MK_STARTUP_EPOCH_NS=" +
                     std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count());
    env[envText.size() - 1] = envText.back().data();
    const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), env.data());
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
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--game") == 0) return game(argv[2]);
    int rounds = 7;
    if (argc >= 3 && std::strcmp(argv[1], "--rounds") == 0) rounds = std::clamp(std::atoi(argv[2]), 1, 50);

    const std::filesystem::path self = std::filesystem::absolute(argv[0]);
    const std::string bareProgram = (self.parent_path() / "bench_bare_window").string();
    const std::string gameProgram = self.string();
    if (access(bareProgram.c_str(), X_OK) != 0) {
        std::printf("bench_startup: %s is missing (build the target bench_bare_window)\n", bareProgram.c_str());
        return 0;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("bench_startup_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const std::vector<std::string> gameArgs{"--game", dir.string()};
    // The first start makes every asset afresh and fills the cache; it is shown on its own.
    const Child b0 = spawn(bareProgram, {});
    const Child cold = spawn(gameProgram, gameArgs);
    if (b0.firstMs <= 0 || cold.firstMs <= 0) {
        std::filesystem::remove_all(dir);
        std::printf("bench_startup: no display (run under xvfb-run)\n");
        return 0;
    }
    // MK_FIRST_ONLY=1: the games stop after their first frame (the first two figures only).
    const bool firstOnly = std::getenv("MK_FIRST_ONLY") != nullptr;
    // Then rounds of both, each round's first taking turns, with the cache the first start filled.
    std::vector<double> bare, first, ratio, worstSplash, loadFrame, worstMenu, typicalMenu;
    for (int r = 0; r < rounds; ++r) {
        Child b, g;
        if (r % 2 == 0) {
            b = spawn(bareProgram, {});
            g = spawn(gameProgram, gameArgs);
        } else {
            g = spawn(gameProgram, gameArgs);
            b = spawn(bareProgram, {});
        }
        if (b.firstMs <= 0 || g.firstMs <= 0 || (g.menuMs < 0 && !firstOnly)) continue;
        bare.push_back(b.firstMs);
        first.push_back(g.firstMs);
        ratio.push_back(g.firstMs / b.firstMs);
        worstSplash.push_back(g.worstSplash);
        loadFrame.push_back(g.loadFrame);
        worstMenu.push_back(g.worstMenu);
        typicalMenu.push_back(g.typicalMenu);
    }
    std::filesystem::remove_all(dir);
    if (bare.empty()) {
        std::printf("bench_startup: no round finished\n");
        return 0;
    }
    auto row = [](const char* what, const std::vector<double>& v, const char* aim) {
        const Spread s = spread(v);
        std::printf("  %-44s %7.2f %7.2f %7.2f   %s\n", what, s.lo, s.mid, s.hi, aim);
    };
    std::printf("bench_startup: %zu rounds of a bare SDL window with a GL context and the game\n", bare.size());
    std::printf("  %-44s %7s %7s %7s\n", "", "min", "median", "max");
    row("bare window: process start to first frame, ms", bare, "");
    row("game: process start to first splash frame, ms", first, "");
    row("first splash frame / bare window, same round", ratio, "aim <= 1.3");
    const Spread b = spread(bare), g = spread(first);
    std::printf("  %-44s %7.2f %7.2f %7s   aim <= 1.3\n", "  best / best, median / median", g.lo / b.lo, g.mid / b.mid, "");
    if (firstOnly) return 0;
    row("worst splash frame, ms", worstSplash, "aim: none over 50");
    row("the frame that switches to the menu, ms", loadFrame, "aim: none over 50");
    row("worst of the menu's first 30 frames, ms", worstMenu, "aim: none over 50");
    row("  their median (drawing the menu), ms", typicalMenu, "");
    std::printf("  empty asset cache (first start): first frame %.1f ms (bare %.1f), menu at %.0f ms, worst splash frame %.1f ms\n",
                cold.firstMs, b0.firstMs, cold.menuMs, cold.worstSplash);
    return 0;
}
