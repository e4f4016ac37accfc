#pragma once
/// The level controller of a mission scene: on its first run it shows the HUD, activates the
/// selected mission's level, places the player, scales the time limit by the difficulty, sets
/// the countdown and starts it. Its win and game-over routines end the mission.
///
/// Difficulty: the level's LevelTime is scaled once, on the controller's first run and before
/// the countdown is set, by 1 (mode 1, easy), 2/3 (mode 2, normal) or 1/2 (mode 3, hard); the
/// countdown, the star grading, the result's elapsed time and the revive then all use the
/// shortened limit. Any other mode value leaves the limit unchanged. Main thread only.

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/mission_seams.h"

namespace mk {

class Level;

class GameController : public MissionControl {
public:
    std::string_view typeName() const override { return "GameController"; }

    // --- fields ---
    std::vector<Ref<Level>> levels;  ///< the scene's levels in mission order (entry n-1: mission n)

    /// Creation step: GameManager::CONTROLLER := this.
    void awake() override;
    /// Sets the mission up (see the header comment).
    void start() override;

    /// The win routine: waits 2 s of game time, switches the player's input off and, still in
    /// GAME_PLAY, grades the stars, stores the time left, sets SUCCESS, shows LEVEL_COMPLETE.
    Routine CompleteLevel();
    /// The game-over routine: waits 2 s, switches the input off and, still in GAME_PLAY, sets
    /// GAME_OVER and shows the game over screen.
    Routine GameOver();

    /// The level of the selected mission, or nullptr when currentLevel has no entry.
    Level* currentLevel() const;
    EnemyTally* levelInPlay() const override;
    /// The current scene's level controller (GameManager::CONTROLLER), or nullptr.
    static GameController* current();
    /// Stars 1..8 for the seconds left of a limit (strictly greater than 70 % gives 8, ...).
    static int32_t starsFor(float remaining, float limit);
    /// The factor the difficulty applies to a time limit (1, 2/3, 1/2; 1 for unknown modes).
    static float difficultyFactor(int32_t mode);
    /// True once the first run set a mission up (a level and a countdown).
    bool missionStarted() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace mk
