#pragma once
/// The player's gun handler: holds the player's guns in shop order, equips the one bought in
/// the shop (GameManager::selectedGun, 1 to 5) when first run, and passes the shoot, zoom,
/// reload, aim-offset and breath-hold operations to the active gun. It sits on the player
/// object; the guns are below it. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class Camera;
class Gun;
class FPSController;

class GunHanddle : public Component {
public:
    std::string_view typeName() const override { return "GunHanddle"; }

    // --- fields (scene data) ---
    Ref<Camera> FPScamera;        ///< the view camera, given to every gun
    std::vector<Ref<Gun>> Guns;   ///< shop order; filled from the guns below when empty
    int32_t GunIndex = 0;
    Ref<Gun> CurrentGun;

    // --- operations ---
    /// The active gun's Shoot (the shoot button).
    void Shoot();
    /// The active gun's ZoomToggle (the zoom slider).
    void ZoomToggle(int32_t i);
    /// Equips gun index (stowing every other) while the view camera is enabled. An index
    /// outside the list leaves every gun stowed.
    void SwitchGun(int32_t index);
    /// Equips the next gun, wrapping to the first after the last.
    void SwitchNextGun();
    /// When the active gun is ready: empties its chamber and magazine and asks for a reload.
    void Reload();
    /// Adds (dx, dy) to the active gun's aim offset.
    void OffsetAdjust(float dx, float dy);
    /// The look controller's breath-hold target: 0 holds the breath (no scope sway), 1 breathes.
    void HoldBreath(int32_t noiseMult);
    /// Kept for scene data that binds them; they do nothing.
    void Zoom() {}
    void ZoomAdjust(int32_t) {}

    void start() override;

    /// The active gun, or nullptr.
    Gun* activeGun() const { return CurrentGun.get(); }
    /// The look controller of the player (found below the player's root).
    FPSController* lookController() const;
};

}  // namespace mk
