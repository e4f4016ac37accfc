#pragma once
/// What the fight (game/combat) needs of the mission in play, as interfaces the mission
/// (game/mission) implements: the fight counts kills on the level and writes to the HUD
/// without knowing the mission's classes, and works in a scene that has neither.
///
///  - EnemyTally: a level's enemy count (Level implements it).
///  - MissionControl: the scene's level controller, which knows the level being played
///    (GameController implements it; it stores itself in GameManager::CONTROLLER).
///  - MissionHud: the in-mission HUD registered as SCREEN_NAME::GAME_PLAY (GamePlayUI
///    implements it).
///  - MissionClock: the mission countdown's pause flag, which the screens' resume button clears
///    (Timer implements it; it stores itself in GameManager::TIMER).
/// Main thread only.

#include <cstdint>

#include "engine/core/component.h"
#include "game/core/ui_screen.h"

namespace mk {

class GameObject;
class Slider;

class EnemyTally : public Component {
public:
    /// Enemies still alive.
    virtual int32_t RemainingEnemies() const = 0;
    /// Stores v; a value of 0 or less tells the mission the level is won.
    virtual void setRemainingEnemies(int32_t v) = 0;
    /// Enemies the level started with.
    virtual int32_t totalEnemies() const = 0;

    /// The level being played (the current controller's), or nullptr.
    static EnemyTally* inPlay();
};

class MissionControl : public Component {
public:
    /// The level of the selected mission, or nullptr when there is none.
    virtual EnemyTally* levelInPlay() const = 0;
};

class MissionClock : public Component {
public:
    bool IsPause = false;  ///< while set, a completed countdown step does not subtract
};

class MissionHud : public UIScreen {
public:
    /// The scope overlay the gun's zoom shows and hides, or nullptr.
    virtual GameObject* scopeOverlay() const = 0;
    /// The HUD's zoom slider, or nullptr.
    virtual Slider* zoomSlider() const = 0;
    /// Writes "remaining / total" into the enemy counter.
    virtual void SetEnemyCounter(int32_t remaining, int32_t total) = 0;
    /// The pause button: pauses the mission while it is played.
    virtual void OnPauseButton() = 0;

    /// The HUD of the current scene, or nullptr.
    static MissionHud* current();
};

}  // namespace mk
