#pragma once
/// The screens' automation console command, for scenario tests:
///   screen   the names of the screens now shown (every active screen component of the loaded
///            scenes, in scene order), e.g. ["LEVEL_SELECTION"]; a query, so
///            `expect screen contains LEVEL_SELECTION` works
/// Main thread only.

#include <nlohmann/json.hpp>

namespace mk {

class Engine;

/// The names of the screens shown now (their objects active in the hierarchy), in scene order.
nlohmann::json shownScreens(Engine& engine);

namespace game {
/// Adds the command to the automation console.
void registerScreenConsole();
}  // namespace game

}  // namespace mk
