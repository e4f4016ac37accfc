#pragma once
/// The global game state: chosen mode, mission, gun and difficulty, the status, the result of
/// the mission just won, the click sound, and weak references to the current scene's managers.
///
/// One GameManager survives every scene load (see Singleton); reach it through Instance().
/// The static references are overwritten by each scene's managers at their creation and read
/// empty once those are destroyed. Main thread only.

#include <cstdint>

#include "engine/core/ref.h"
#include "game/core/game_status.h"
#include "game/core/singleton.h"

namespace mk {

class AudioSource;
class UIManager;
class Player;
class MissionClock;
class MissionControl;

class GameManager : public Singleton<GameManager> {
public:
    std::string_view typeName() const override { return "GameManager"; }

    // --- references to the current scene's managers (weak) ---
    static inline Ref<UIManager> UI;
    static inline Ref<Player> player;
    static inline Ref<MissionClock> TIMER;
    static inline Ref<MissionControl> CONTROLLER;

    // --- state (fields in the game's order) ---
    int32_t currentLevel = 1;        ///< selected mission, from 1
    int32_t interstitialAdCounter = 0;
    int32_t levelRemainingTime = 0;  ///< whole seconds left when the mission was won
    static inline bool isVideoShown = false;
    bool isInstructionsShown = false;
    GAME_STATUS gameStatus = GAME_STATUS::BEGIN;
    bool isSound = true;
    int32_t levelStars = 0;          ///< stars of the mission just won, 1 to 8
    bool isReadyToFinish = false;
    GAME_MODE GameMode = GAME_MODE::Sniper;
    int32_t selectedGun = 1;         ///< gun 1 to 5 chosen in the shop
    bool adShownOnLevelSelection = false;
    int32_t mode = 1;                ///< difficulty: 1 easy, 2 normal, 3 hard
    Ref<AudioSource> buttonSound;    ///< the click every button plays first

    /// The ad manager's notice that a rewarded video earned its reward: pays the shop reward in
    /// SELECTION, otherwise revives through the game over screen. Main thread only (the ad
    /// manager hands rewards from other threads over to the loop first).
    void OnRewardedVideoAdCompleted();

    /// Plays the surviving manager's button sound, if there is one.
    static void playButtonSound();
    /// The surviving manager's status, or BEGIN when there is no manager.
    static GAME_STATUS status();
    /// Sets the surviving manager's status (nothing without a manager).
    static void setStatus(GAME_STATUS s);
};

}  // namespace mk
