#pragma once
/// The game application: sets up the engine from the command line and runs the frame loop.
///
/// Platform: the SDL window with GL 3.3 unless --headless. Without a display (or without GL
/// 3.3, or when a shader fails to compile) the app prints one clear line and exits with status
/// 3; --headless never needs either. Clock: the window runs on real time (vsync, and the
/// platform's target frame rate when set); headless runs a fixed 60 Hz step, as fast as it can
/// when --frames or --quit-after bounds it, else at a real-time pace.

#include "app/options.h"
#include "engine/render/demo_scene.h"

namespace mk::app {

/// Runs the game; returns the process exit status.
int run(const Options& options);

/// Builds the scene "Demo" into engine's current scene: the renderer's showcase plus a UI title
/// (top left), a zoom slider (bottom left) and a "FIRE" button (top right).
RenderDemo buildDemoScene(Engine& engine);

}  // namespace mk::app
