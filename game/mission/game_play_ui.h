#pragma once
/// The mission HUD, registered as SCREEN_NAME::GAME_PLAY: the enemy counter ("7 / 7"), the
/// scope overlay the gun's zoom switches, the zoom slider and the pause button. Its children
/// are scene data, found by name: "BulletEffect", the scope overlay "ZoomFocusSign",
/// "ZoomingSlider" with the slider and "EnemiesCountFrame" whose first child holds the
/// counter's text. Main thread only.

#include <cstdint>

#include "engine/core/ref.h"
#include "game/core/mission_seams.h"

namespace mk {

class GameObject;
class Slider;
class Text;

class GamePlayUI : public MissionHud {
public:
    std::string_view typeName() const override { return "GamePlayUI"; }

    // --- fields ---
    Ref<GameObject> ZoomFocusSign;    ///< the scope overlay (the child "ZoomFocusSign" when empty)
    Ref<GameObject> BulletEffect;     ///< the child "BulletEffect" when empty; read by others only
    Ref<Slider> ZoomSlider;           ///< the slider on "ZoomingSlider"
    Ref<GameObject> HowToPlayObject;  ///< scene data; unused
    Ref<Text> EnemiesUI;              ///< the enemy counter
    /// The HUD's own aiming cross (scene data); kept hidden while the scope overlay is up,
    /// whose reticle takes its place.
    Ref<GameObject> Crosshair;

    /// Creation step: the screen base's, then the four lookups of the layout.
    void awake() override;
    /// First run: the counter shows the current level's remaining and total enemies.
    void start() override;
    /// Keeps the aiming cross and the scope overlay from showing together.
    void lateUpdate() override;

    /// The pause button: in GAME_PLAY freezes the countdown and game time and shows PAUSE.
    void OnPauseButton() override;
    /// Kept for the scene data that binds it; does nothing.
    void DisableMiniMap() {}

    /// Writes "remaining / total" into the counter (the kill handling calls this).
    void SetEnemyCounter(int32_t remaining, int32_t total) override;

    GameObject* scopeOverlay() const override { return ZoomFocusSign.get(); }
    Slider* zoomSlider() const override { return ZoomSlider.get(); }
    /// The HUD of the current scene, or nullptr.
    static GamePlayUI* current();
};

/// The pause screen, registered as SCREEN_NAME::PAUSE; its buttons are the screen base's
/// resume, menu and restart handlers. It keeps game time stopped while shown and, on the
/// scene's first pause, asks for an interstitial after one second of game time (which only
/// passes if something runs time while the pause screen is still up).
class GamePause : public UIScreen {
public:
    std::string_view typeName() const override { return "GamePause"; }
    void onEnable() override;
    void start() override;
    Routine ad();
};

}  // namespace mk
