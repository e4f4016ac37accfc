#pragma once
/// Three small aiming helpers that scenes place:
///  - Aim: the crosshair marker `Red` is shown exactly while the view's centre ray hits an
///    object tagged "Enemy".
///  - TurnGunOn: a trigger volume that switches an enemy's weapon controller on while something
///    is inside (the last event wins: the first exit of several switches it off).
///  - VeiwTester: keeps a third-person follow camera from looking through walls by pulling its
///    distance in when the view is blocked and letting it out again.
/// Main thread only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_types.h"

namespace mk {

class Camera;

class Aim : public Component {
public:
    std::string_view typeName() const override { return "Aim"; }
    Ref<Camera> cam;        ///< the camera whose centre is the aim point (this object's when empty)
    Ref<GameObject> Red;    ///< the red crosshair marker (the HUD's "RedCrosshair" when empty)
    RaycastHit Hit{};       ///< the last ray cast's result (valid for the frame only)
    void update() override;
};

class TurnGunOn : public Component {
public:
    std::string_view typeName() const override { return "TurnGunOn"; }
    Ref<GameObject> Gun;    ///< carries the enemy's weapon controller
    void start() override;
    void onTriggerEnter(Collider&) override { setWeapon(true); }
    void onTriggerExit(Collider&) override { setWeapon(false); }
    /// Enables or disables the weapon controller on Gun (nothing when there is none).
    void setWeapon(bool on);
};

/// What VeiwTester adjusts: a follow camera that keeps its camera `distance` metres behind its
/// target. The scene's follow-camera component derives from this.
class FollowDistance {
public:
    virtual ~FollowDistance() = default;
    virtual float followDistance() const = 0;
    virtual void setFollowDistance(float metres) = 0;
};

class VeiwTester : public Component {
public:
    std::string_view typeName() const override { return "VeiwTester"; }
    std::string objectTagToSee = "Player";
    float minimumDistance = 2;
    float maximumDistance = 6.5f;
    float smoothTime = 0.3f;
    float velocity = 100;              ///< the smoothing's velocity state
    Ref<Component> FollowBehavoiur;    ///< a FollowDistance (found on this object at creation)
    Vec3 interruptedPoint{};
    void awake() override;
    void update() override;
};

}  // namespace mk
