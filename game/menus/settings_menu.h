#pragma once
/// The settings panel, opened and closed by the main menu's Settings button: sound and music
/// switches, a difficulty and a controls label, menu and back. Nothing here is saved: the
/// settings last for this run of the game.
///
///  - Sound: GameManager.isSound and the sound icon; off also mutes the shared button click
///    (GameManager.buttonSound), on unmutes it.
///  - Music: the engine's global audio pause (every sound of the game: music, effects, clicks).
///  - Difficulty: EASY / NORMAL / HARD into GameManager.mode, which scales a mission's time.
///  - Controls: ARCADE / SINGLE / Multiplayer, the label only.
/// A newly created panel starts at "ARCADE", "EASY" and both icons on, whatever the game
/// holds; presses move on from the panel's own numbers. Main thread only.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace mk {

class Text;
class Actor;

class SettingsMenu : public Component {
public:
    std::string_view typeName() const override { return "SettingsMenu"; }

    // --- fields (scene data) ---
    Ref<Text> controllerText;
    Ref<Text> modeText;
    Sprite onSprite, offSprite;  ///< the on and off look of both icons
    Ref<Image> soundImage, musicImage;
    int32_t modeNumber = 1;        ///< difficulty 1..3
    int32_t controllerNumber = 1;  ///< controls 1..3

    /// The labels of difficulty and controls number n (1..3; others read as 1).
    static const char* modeLabel(int32_t n);
    static const char* controllerLabel(int32_t n);

    void start() override;

    void OnSoundIndicatorButton();
    void OnMusicIndicatorButton();
    void OnModeIndicatorButton();
    void OnControlsIndicatorButton();
    void OnMenuButton();
    void OnBackButton();
};

/// A switch that plays its actor forward when turned on and back when turned off.
class SettingButton : public Component {
public:
    std::string_view typeName() const override { return "SettingButton"; }
    Ref<Actor> ToggleButtonActor;
    void OnToggleSet(bool value);
};

/// The two looks of a settings button (layout data only).
class SettingsItem : public Component {
public:
    std::string_view typeName() const override { return "SettingsItem"; }
    Sprite normalSprite, selectedSprite;
    Ref<Image> buttonImage;
};

}  // namespace mk
