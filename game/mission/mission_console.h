#pragma once
/// The mission's automation console commands, for scenario tests and development:
///   status [F]  the GameManager fields, the current screen, the time scale and the countdown (or field F of
///               them; a query, so `expect status gameStatus == SUCCESS` works)
///   kill PATH   the enemy at PATH dies as a kill does (through its damage component when it
///               has one; otherwise the level's count and the HUD counter go down by one and the
///               enemy is switched off and removed a second later)
/// The functions behind them are callable directly (tests). Main thread only.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mk {

class Engine;

/// The status as one object: the GameManager fields, "screen", "lastScreen", "timeScale",
/// "countdown" (mm:ss) with "RemainingTime", "IsPause" and "countdownRunning", and "enemies"
/// ("2 / 5") with the level's counts. Absent parts read null.
nlohmann::json missionStatus(Engine& engine);
/// Kills the enemy at path (a path from a root, inactive objects included). Returns false with
/// a message saying why when there is nothing to kill there.
bool killEnemy(Engine& engine, std::string_view path, std::string& message);

namespace game {
/// Adds the commands to the automation console.
void registerMissionConsole();
}  // namespace game

}  // namespace mk
