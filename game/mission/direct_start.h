#pragma once
/// Starting a mission scene straight from the command line (development, tests, benchmarks):
///   marksman --scene GameSniper --mode sniper --level 3 --gun 2
/// Normally the menu scene brings the GameManager and writes the first-run preferences, and its
/// loading screen sets GAME_PLAY; a direct start does those steps itself before the first
/// scene loads, so the mission's level controller sets mission `level` up at once.

#include <string>

namespace mk {

class Engine;

namespace game {

struct DirectStart {
    std::string scene;  ///< the first scene ("" : the splash)
    std::string mode;   ///< "sniper", "assault" or "" (taken from the scene)
    int level = 0;      ///< mission number; 0: not given (mission 1)
    int gun = 0;        ///< gun 1..5; 0: not given (gun 1)
};

/// Prepares a direct start; call after registration and before the first scene loads (main
/// thread). For a mission scene: runs the preference start-up step, creates the surviving
/// GameManager with the mode, mission and gun, status GAME_PLAY, and the surviving ad manager
/// from its template ("AdsManager", the one the menu scene places). Returns false with a message
/// for contradictory or impossible options (a mode that is not the scene's, a gun outside 1..5,
/// a mission number below 1, mission options without a mission scene).
bool prepareDirectStart(Engine& engine, const DirectStart& start, std::string& message);

/// After the first scene loaded: false with a message when the mission asked for is not one of
/// the scene's levels (the scene holds missions 1 to N).
bool checkDirectStartLevel(Engine& engine, const DirectStart& start, std::string& message);

}  // namespace game
}  // namespace mk
