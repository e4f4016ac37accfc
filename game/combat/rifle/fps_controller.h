#pragma once
/// The player's look controller: turns the look rig by the look input of each frame with a lag,
/// adds the recoil kick, the scope sway and the breath hold, and the roll kick of the bolt cycle.
/// It sits on the look rig (the object the view camera hangs from). The guns write its
/// sensitivity multipliers and its sway switch every frame; the touch input writes
/// mouseDirection. The walking part is not used: the player stands still. Main thread only.
///
/// Angles are degrees: rotationX is the yaw (positive turns right), rotationY the pitch
/// (positive looks up).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace mk {

class Camera;

class FPSController : public Component {
public:
    std::string_view typeName() const override { return "FPSController"; }

    // --- fields (scene data; defaults as the game sets them) ---
    Vec2 mouseDirection{};              ///< look input of this frame (pixels × sensitivity)
    float sensitivityX = 15, sensitivityY = 15;
    float sensitivityXMult = 1, sensitivityYMult = 1;  ///< written by the active gun
    float minimumX = -360, maximumX = 360;  ///< yaw limits
    float minimumY = -60, maximumY = 60;    ///< pitch limits
    float delayMouse = 3;                   ///< look smoothing divisor (1: no lag)
    float noiseX = 0.1f, noiseY = 0.1f;     ///< scope sway strength
    bool Noise = false;                     ///< scope sway on (the active gun sets it while zoomed)
    float rotationX = 0, rotationY = 0;          ///< smoothed yaw and pitch
    float rotationXtemp = 0, rotationYtemp = 0;  ///< target yaw and pitch
    float noisedeltaX = 0, noisedeltaY = 0;      ///< current sway offsets
    float stunY = 0;                             ///< recoil kick (degrees up), decays
    float breathHolderValtarget = 1, breathHolderVal = 1;  ///< sway factor (0: breath held)
    Vec3 localCameraRotationOffset{};  ///< extra pitch/yaw/roll kick of the bolt, decays
    Quat originalRotation{};           ///< the rig's local rotation at first run
    Ref<Camera> GunView;               ///< the camera that draws the gun model
    bool jumpInput = false;            ///< the motor's jump input (unused: the player stands)
    Vec3 moveDirection{};              ///< walking direction (always zero: no walking)

    // --- operations used by the guns ---
    /// Sets the recoil kick.
    void Stun(float v) { stunY = v; }
    /// Sets the camera's extra rotation kick (Euler degrees), which then decays.
    void CameraForceRotation(Vec3 v) { localCameraRotationOffset = v; }
    /// Sets the breath-hold target (0 stills the sway, 1 restores it).
    void Holdbreath(float v) { breathHolderValtarget = v; }
    /// Shows (true) or hides the gun model by enabling its camera.
    void HideGun(bool show);

    /// The player's walking speed in metres per second (the guns' sway reads it): zero.
    float movementSpeed() const { return 0.f; }
    /// The camera's rotation change over the last frame (Euler degrees, -180..180 each).
    Vec3 rotationChange() const { return rotationChange_; }

    /// Turns the target angles so that the rig's forward will point along worldDirection, as a
    /// drag to there would (the view then eases onto it). Pitch is clamped into its limits.
    void lookAlong(Vec3 worldDirection);

    void start() override;
    void update() override;
    void fixedUpdate() override;

    /// Applies the current angles and kicks to the rig's local rotation.
    void applyRotation();

private:
    Vec3 lastEuler_{};
    Vec3 rotationChange_{};
};

}  // namespace mk
