#pragma once
/// The front of the game: the main menu screen (MAIN_MENU), the cross-promotion button, and the
/// mode choice that opens the level selection for Sniper or Assault.
///
/// Layout (the menu scene's data): PLAY opens the mode choice over the main menu
/// (OnModeSelectionButton); the mode choice's SNIPER and ASSAULT buttons set the mode and show
/// the level selection, its BACK returns. OnPlayButton (straight to the level selection with the
/// mode held) stays bindable. Every handler first plays the shared button sound, except the
/// cross-promotion. Main thread only.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/game_status.h"
#include "game/core/ui_screen.h"

namespace mk {

class MainMenu : public UIScreen {
public:
    std::string_view typeName() const override { return "MainMenu"; }

    // --- fields (scene data) ---
    Ref<GameObject> settingsObject;       ///< the settings panel, toggled by Settings
    Ref<GameObject> modeSelectionObject;  ///< the mode choice, opened by OnModeSelectionButton

    /// The level selection, in the mode GameManager holds.
    void OnPlayButton();
    /// Opens the mode choice over the main menu.
    void OnModeSelectionButton();
    /// The maker's page in the app store (the developer link).
    void OnMoreGamesbutton();
    /// The game's page in the app store (the game store link).
    void OnRateUsButton();
    /// Opens or closes the settings panel, then asks for an interstitial (video first).
    void OnSettingsButton();
};

/// The mode choice's buttons.
class ModeSelectionUI : public UIScreen {
public:
    std::string_view typeName() const override { return "ModeSelectionUI"; }

    // --- fields (scene data) ---
    Ref<GameObject> LevelsSniper;   ///< shown in the level selection while Sniper is chosen
    Ref<GameObject> LevelsAssault;  ///< shown while Assault is chosen

    void OnSniperMissionsButtons();
    void OnAssaultMissionsButtons();
    /// Back to the main menu, then an interstitial (mobile network first).
    void OnBackButton();

private:
    void choose(GAME_MODE mode);
};

/// A screen with no handlers of its own.
class ModeSelection : public UIScreen {
public:
    std::string_view typeName() const override { return "ModeSelection"; }
};

/// Opens the cross-promotion link (no click sound).
class CrossPromo : public Component {
public:
    std::string_view typeName() const override { return "CrossPromo"; }
    void CrossPromoAD();
};

}  // namespace mk
