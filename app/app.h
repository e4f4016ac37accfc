#pragma once
/// The game application: sets up the engine from the command line and runs the frame loop.
///
/// Platform: the SDL window with GL 3.3 unless --headless. Without a display (or without GL
/// 3.3, or when a shader fails to compile) the app prints one clear line and exits with status
/// 3; --headless never needs either. Clock: the window runs on real time (vsync, and the
/// platform's target frame rate when set); headless runs a fixed 60 Hz step, as fast as it can
/// when --frames or --quit-after bounds it, else at a real-time pace.

#include <filesystem>

#include "app/options.h"
#include "engine/render/demo_scene.h"

namespace mk::app {

/// Runs the game; returns the process exit status.
int run(const Options& options);

/// What start returns when the game can go on to its frames.
inline constexpr int kGoOn = -1;
/// The start run() makes, up to the first scene loaded (the splash, or the scene asked for):
/// the fonts on their thread, the platform and renderer, the preferences and the player's
/// options, the content. Made assets are kept in assetCacheDir (run() passes the default
/// place). Fills in what options leave to the game (autoplay's mission). Returns kGoOn, or
/// the exit status when the game cannot start (its line is printed already). The start-up
/// benchmark starts the game through here.
int start(Engine& engine, Options& options, const std::filesystem::path& assetCacheDir);

/// Builds the scene "Demo" into engine's current scene: the renderer's showcase plus a UI title
/// (top left), a zoom slider (bottom left) and a "FIRE" button (top right).
RenderDemo buildDemoScene(Engine& engine);

}  // namespace mk::app
