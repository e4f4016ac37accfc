#pragma once
/// The rifle's automation console commands, for scenario tests and development:
///   aim PATH   turns the view onto the world position of the object at PATH through the look
///              controller, as a finger drag would; answers when the view has settled (or after
///              300 frames) with the yaw and pitch
///   shoot      presses the shoot button; answers whether a shot left the gun and the rounds
/// The functions behind them are callable directly (tests). Main thread only.

#include <string>
#include <string_view>

namespace mk {

class Engine;
class FPSController;

/// The player's look controller (the registered player's, else the first in the scene).
FPSController* playerLookController(Engine& engine);
/// Starts turning the view onto the object at path. False with message set when it cannot.
bool aimAtObject(Engine& engine, std::string_view path, std::string& message);

namespace game {
/// Adds the commands to the automation console.
void registerCombatConsole();
}  // namespace game

}  // namespace mk
