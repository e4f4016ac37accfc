#pragma once
/// The game's command line.

#include <optional>
#include <string>
#include <vector>

namespace mk::app {

struct Options {
    bool headless = false;          ///< no window, no GPU, no sound card; fixed-step clock
    std::string dataDir;            ///< where the preference file lives (empty: the default)
    std::string contentDir;         ///< scene and template files (empty: the built-in path)
    std::optional<unsigned long long> seed;
    double quitAfter = -1;          ///< seconds of real time (headless: simulated), <0: never
    long long frames = -1;          ///< frames to run, <0: unbounded
    std::string scene;              ///< start in this scene instead of the splash
    std::string mode;               ///< "sniper" or "assault" with --scene
    int level = 0;                  ///< mission number with --scene
    int gun = 0;                    ///< gun number with --scene
    std::string script;             ///< automation console script ("-" for standard input)
    std::string screenshot;         ///< PNG written at exit (needs a window)
    bool autoplay = false;          ///< the built-in marksman plays
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool help = false;
};

struct ParseResult {
    Options options;
    bool ok = true;
    std::string error;  ///< what was wrong, when !ok
};

/// Parses argv (without argv[0]). Never throws; unknown options and bad values fail.
ParseResult parseOptions(const std::vector<std::string>& args);
/// The usage text printed for --help and after a bad option.
std::string usage();

}  // namespace mk::app
