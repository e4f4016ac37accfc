#pragma once
/// The app's side of the automation console: reads the --script file (or standard input) and
/// adds the commands that need the app's window (screenshot).

#include <memory>
#include <string>

#include "engine/data/console.h"

namespace mk::app {

/// A console fed from script ("-": standard input, read line by line on a helper thread so
/// the game keeps running while it waits). nullptr with error set when the file cannot be read.
std::unique_ptr<Console> openScriptConsole(Engine& engine, const std::string& script, std::string& error);

/// Adds the commands of a run with a window: screenshot, fullscreen on|off, resize WxH.
void addWindowCommands();

}  // namespace mk::app
