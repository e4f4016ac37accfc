#pragma once
/// The game's entry point for the app: registers every game component, its fields and methods
/// with the data registry, and the game's console commands. Called once at start-up, before the
/// first scene loads.

#include <string>

namespace mk {
class Engine;
}

namespace mk::game {

void registerAll();

/// Everything the real game needs before its first scene: the engine's and the game's
/// registrations, the content directory, the four scenes of the build list ("Splash" 0,
/// "Menu" 1, "GameSniper", "GameAssault") from their data files, then the asset kit (which
/// appends its showcase scenes after them). The app, the scenario tests and the benchmarks
/// all start this way. With assetsBehindSplash the kit is made on worker threads and
/// registered at the first frame after it is done, so the splash shows at once and waits for
/// it (see StartupWork); otherwise this returns with everything registered.
void setUpGame(Engine& engine, const std::string& contentDir, bool assetsBehindSplash = false);

// One per subsystem folder; each lives in that folder's register_<subsystem>.cpp.
void registerCore();
void registerMission();
void registerCombat();
void registerMenus();
void registerResults();
void registerPresentation();
void registerUtility();

}  // namespace mk::game
