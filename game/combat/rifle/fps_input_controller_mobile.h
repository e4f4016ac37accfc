#pragma once
/// The player's aiming and firing input: finger drags on the left 60% of the screen (the right
/// 60% in the left-handed layout) turn the view through the look controller, scaled by the
/// player's look sensitivity (and the scoped multiplier while zoomed), upside down with invert Y; the zoom slider sets the active gun's zoom level and
/// relabels its handle ("2x", "3x", ...), and the shoot button fires. It sits on the player
/// object next to the gun handler. The level controller and the player's death switch it off;
/// while off the view freezes, but the zoom and shoot operations bound to the HUD still work.
/// Main thread only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/combat/rifle/touch_screen_val.h"

namespace mk {

class GunHanddle;
class FPSController;
class Slider;

class FPSInputControllerMobile : public Component {
public:
    std::string_view typeName() const override { return "FPSInputControllerMobile"; }

    // --- fields (scene data) ---
    Ref<GunHanddle> gunHanddle;      ///< found on the same object at creation
    Ref<FPSController> FPSmotor;     ///< found on this object or below at creation
    Ref<Slider> zoomSlider;          ///< whole-number positions are zoom levels (the HUD's when empty)
    Ref<Slider> SensSlider;          ///< look sensitivity (the HUD's "SensSlider" when empty)
    TouchScreenVal touchAim;         ///< the look area
    float TouchSensMult = 0.01f;     ///< look sensitivity, copied from SensSlider every frame

    // --- operations ---
    /// The zoom slider's value-changed handler: zoom level = the value rounded half to even;
    /// the handle's label = the value truncated + 2, then "x".
    void SetZoom();
    /// The shoot button: the gun handler's Shoot.
    void OnShootButton();
    /// Draws the look area (the GUI pass does the same).
    void DrawTouch() { touchAim.Draw(); }
    /// The zoom slider's value (0 without a slider).
    float ZoomFactor() const;

    /// The zoom level and the handle label a slider value gives (the rounding rules of SetZoom).
    static int32_t zoomLevelFor(float sliderValue);
    static std::string zoomLabelFor(float sliderValue);

    void awake() override;
    void start() override;
    void update() override;
    void onGUI() override;
    void onDisable() override;

private:
    void placeLookArea();
    void findHudControls();
    void ensureZoomLabel();
    int lastWidth_ = -1, lastHeight_ = -1;
    bool leftHanded_ = false;
};

/// The desktop's extra controls for the rifle, on the player object beside the input
/// component, on the player's key bindings (options; defaults in brackets): the mouse wheel
/// and the zoom keys [E, Q] step the zoom slider, the fire key [Space] or the right mouse
/// button fire, the reload key [R] reloads, the breath key [Shift] holds the breath while held
/// (or, with the toggle choice, each press holds or lets go). (Esc belongs to the mission, see MissionFocus;
/// the left mouse button already acts as a finger.) Main thread only.
class RifleDesktopControls : public Component {
public:
    std::string_view typeName() const override { return "RifleDesktopControls"; }
    void update() override;

private:
    bool holding_ = false;  // the toggle's state
};

}  // namespace mk
