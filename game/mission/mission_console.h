#pragma once
/// The mission's automation console commands, for scenario tests and development:
///   status      the GameManager fields, the current screen, the time scale and the countdown
///   kill PATH   the enemy at PATH dies as a kill does (through its damage component when it
///               has one; otherwise the level's count and the HUD counter go down by one and the
///               enemy is switched off and removed a second later)
/// The functions behind them are callable directly (tests). Main thread only.

#include <string>
#include <string_view>

namespace mk {

class Engine;

/// The status report, one "name value" line each.
std::string missionStatusReport(Engine& engine);
/// Kills the enemy at path (a path from a root, inactive objects included). Returns false with
/// a message saying why when there is nothing to kill there.
bool killEnemy(Engine& engine, std::string_view path, std::string& message);

namespace game {
/// Adds the commands to the automation console.
void registerMissionConsole();
}  // namespace game

}  // namespace mk
