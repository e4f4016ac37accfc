#pragma once
/// The game's entry point for the app: registers every game component, its fields and methods
/// with the data registry, and the game's console commands. Called once at start-up, before the
/// first scene loads.

namespace mk::game {

void registerAll();

// One per subsystem folder; each lives in that folder's register_<subsystem>.cpp.
void registerCore();
void registerMission();
void registerCombat();
void registerMenus();
void registerResults();
void registerPresentation();
void registerUtility();

}  // namespace mk::game
