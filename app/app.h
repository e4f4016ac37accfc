#pragma once
/// The game application: sets up the engine from the command line and runs the frame loop.

#include "app/options.h"

namespace mk::app {

/// Runs the game; returns the process exit status.
int run(const Options& options);

}  // namespace mk::app
