/*
 * Registers the bullet camera and its shot presets by name, tying each name string to a C++ type,
 * member or method through a pointer to it. One function does it all: the camera first, then the
 * preset base, then the concrete presets, so a base type is registered before any type that names
 * it. Nothing here runs a shot; it only describes the types.
 */
#include "engine/data/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/combat/camera/action_camera.h"
#include "game/combat/camera/action_preset.h"
#include "game/combat/register_combat.h"

namespace mk::game {

void registerBulletCamera() {
    using C = AS_ActionCamera;
    // The strings repeat the members' own spelling, "Raduis" and "HaveAnotherTimeSytem" included;
    // changing one alters the name the member is registered under, even though the code still
    // compiles.
    registerType<C>("AS_ActionCamera")
        .field("ActionPresets", &C::ActionPresets)
        .field("FOVTarget", &C::FOVTarget)
        .field("ObjectLookAt", &C::ObjectLookAt)
        .field("ObjectFollowing", &C::ObjectFollowing)
        .field("ObjectLookAtRoot", &C::ObjectLookAtRoot)
        .field("PositionHit", &C::PositionHit)
        .field("Raduis", &C::Raduis)
        .field("TimeDuration", &C::TimeDuration)
        .field("SlowTimeDuration", &C::SlowTimeDuration)
        .field("RandomIndex", &C::RandomIndex)
        .field("PresetIndex", &C::PresetIndex)
        .field("InAction", &C::InAction)
        .field("Detected", &C::Detected)
        .field("HitTarget", &C::HitTarget)
        .field("TimeChangeSpeed", &C::TimeChangeSpeed)
        .field("timeScaleTarget", &C::timeScaleTarget)
        .field("timeSetByASK", &C::timeSetByASK)
        .field("HaveAnotherTimeSytem", &C::HaveAnotherTimeSytem)
        .field("Follow", &C::Follow)
        .field("Length", &C::Length)
        .field("LengthMult", &C::LengthMult)
        .field("Damping", &C::Damping)
        .field("IgnoreCameraLayer", &C::IgnoreCameraLayer)
        .field("ColliderOffset", &C::ColliderOffset)
        .field("SpotLight", &C::SpotLight)
        .field("MainCamera", &C::MainCamera)
        .field("CameraOffset", &C::CameraOffset)
        .field("LookAtOffset", &C::LookAtOffset)
        .field("CollisionEnabled", &C::CollisionEnabled)
        .method("ActionBullet", &C::ActionBullet)
        .method("setTarget", &C::setTarget)
        .method("SetLookAtPosition", &C::SetLookAtPosition)
        .method("TimeSet", &C::TimeSet)
        .method("TimeSetNow", &C::TimeSetNow)
        .method("ClearTarget", &C::ClearTarget)
        .method("ResetFOV", &C::ResetFOV);

    registerType<AS_ActionPreset>("AS_ActionPreset").field("ActionCam", &AS_ActionPreset::ActionCam);
    // The member detected is left out of the registration, as it is state set during a shot rather
    // than a setting.
    registerType<AP_BulletFollowPreset>("AP_BulletFollowPreset")
        .base<AS_ActionPreset>()
        .field("ZoomMulti", &AP_BulletFollowPreset::ZoomMulti)
        .method("Shake", &AP_BulletFollowPreset::Shake)
        .method("ResetFOV", &AP_BulletFollowPreset::ResetFOV);
    // ZoomMulti is registered per preset because each class declares its own; AS_ActionPreset has
    // none.
    registerType<AP_FastHit>("AP_FastHit").base<AS_ActionPreset>().field("ZoomMulti", &AP_FastHit::ZoomMulti);
    registerType<AP_HitSlowPreset>("AP_HitSlowPreset")
        .base<AS_ActionPreset>()
        .field("ZoomMulti", &AP_HitSlowPreset::ZoomMulti);
    // Adds no fields: ZoomMulti comes from AP_HitSlowPreset, and the difference lies in the
    // virtual hitScale (0.01 instead of 0.03) and hitSeconds (3 instead of 2).
    registerType<AP_SlowHitPreset>("AP_SlowHitPreset").base<AP_HitSlowPreset>();
    registerType<AP_Slowmotion>("AP_Slowmotion").base<AS_ActionPreset>().field("ZoomMulti", &AP_Slowmotion::ZoomMulti);
}

}  // namespace mk::game
