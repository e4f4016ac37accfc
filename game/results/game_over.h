#pragma once
/// The game over screen of both mission scenes, with its revive: a rewarded video watched to
/// the end brings the player back into the same mission with 50 health added and the countdown
/// at the mission's full time limit plus 30 seconds. Revives cost no play-health point and have
/// no limit. The reward reaches the screen through GameManager.OnRewardedVideoAdCompleted.
/// Main thread only.

#include "engine/core/ref.h"
#include "game/core/ui_screen.h"

namespace mk {

class Slider;

class GameOver : public UIScreen {
public:
    std::string_view typeName() const override { return "GameOver"; }

    // --- fields (scene data) ---
    Ref<Slider> healthSlider;  ///< the player's health bar (the HUD's)

    /// Health the revive adds, and seconds on top of the time limit.
    static constexpr float kReviveHealth = 50.f;
    static constexpr float kReviveExtraSeconds = 30.f;

    /// First run: the base activation step once more, isVideoShown off, status GAME_OVER.
    void start() override;
    /// The revive button: click, then a rewarded video if one is ready (nothing otherwise).
    void OnRewardedVideoButtonHealth();
    /// The revive (see the header comment): time scale 1, health, countdown, GAME_PLAY, the
    /// game-play screen, the player's input on, this screen off.
    void OnRewardedVideoAdCompletedGameOverStop();
};

}  // namespace mk
