#pragma once
/// Screens: a scene object with a UIScreen-derived component, registered under a SCREEN_NAME in
/// its scene's UIManager. A screen is shown by activating its object and hidden by deactivating
/// it, at once or at the end of the hide transition of its IShowHideTween component.
///
/// The base also holds the three buttons most in-mission screens share (menu, restart,
/// resume), bound by scene data through the method registry. Main thread only.

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class IShowHideTween;

/// Names under which screens are registered.
enum class SCREEN_NAME : int32_t {
    MAIN_MENU = 0,
    SELECTION_MENU = 1,
    GAME_PLAY = 2,
    PAUSE = 3,
    GAME_OVER = 4,
    LEVEL_COMPLETE = 5,
    LEVEL_SELECTION = 6,
    SETTINGS = 7,
    LOADING = 8,
    MODE_SELECTION = 9,
    CAR_SELECTION = 10,
};

/// "GAME_PLAY" for SCREEN_NAME::GAME_PLAY, "?" outside the list.
std::string_view screenName(SCREEN_NAME n);

class UIScreen : public Component {
public:
    std::string_view typeName() const override { return "UIScreen"; }

    // --- fields (scene data) ---
    SCREEN_NAME Name = SCREEN_NAME::MAIN_MENU;
    /// The transition component on the same object (found at creation), or empty.
    Ref<Component> tweenBehaviour;
    /// Stop game time (time scale 0) once the screen is fully shown.
    bool isTimeScaleSetZero = false;

    /// The transition, when the screen has one.
    IShowHideTween* transition() const;

    /// Creation step: finds the transition. Derived screens call it first.
    void awake() override;
    /// Activation step: starts the show transition, or stops time at once when flagged.
    /// Derived screens call it first and then add their own steps.
    void onEnable() override;

    /// Hides this screen (through its transition when it has one).
    void HideScreen();

    /// Back to the menu scene: time scale 1, click, status BEGIN, load "Menu".
    void OnMenuButton();
    /// Reloads the current scene with status GAME_PLAY and time scale 1.
    void OnRestartButton();
    /// Leaves the pause: countdown flag off, status GAME_PLAY, time scale 1, HUD shown.
    void OnResumeButton();
};

}  // namespace mk
