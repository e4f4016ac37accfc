/*
 * Registers the player's rifle components so that scene data can place them by name, set their
 * fields and call their methods. registerRifle is the way in: it runs the two local groups, guns
 * and input, then the registration functions of the rifle kit and the combat console. A
 * registration chain pairs strings with member pointers, so no gun or input logic runs here. The
 * strings are the contract with data: if a member is renamed, its string has to stay or the data
 * has to change with it.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/methods.h"
#include "engine/data/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/register_combat.h"
#include "game/combat/rifle/aim_helpers.h"
#include "game/combat/rifle/combat_console.h"
#include "game/combat/rifle/fps_controller.h"
#include "game/combat/rifle/fps_input_controller_mobile.h"
#include "game/combat/rifle/gun.h"
#include "game/combat/rifle/gun_handdle.h"
#include "game/combat/rifle/rifle_kit.h"
#include "game/combat/rifle/scope_readings.h"

namespace mk::game {

namespace {

void registerGuns() {
    // Either label may be left unlinked: ScopeReadings::update skips an empty reference and still
    // writes the other one. MaxRange is the length of the ray cast along the view, so something
    // farther away shows as no range at all.
    registerType<ScopeReadings>("ScopeReadings")
        .field("WindText", &ScopeReadings::WindText)
        .field("RangeText", &ScopeReadings::RangeText)
        .field("MaxRange", &ScopeReadings::MaxRange);
    // Several entries differ by little, such as Noise, noiseX and noiseY, or rotationX and
    // rotationXtemp. Pairing a string with a neighbouring member of the same type still compiles
    // and quietly binds data to the wrong value. Holdbreath has a small b here, while GunHanddle
    // registers HoldBreath with a capital one.
    registerType<FPSController>("FPSController")
        .field("mouseDirection", &FPSController::mouseDirection)
        .field("sensitivityX", &FPSController::sensitivityX)
        .field("sensitivityY", &FPSController::sensitivityY)
        .field("sensitivityXMult", &FPSController::sensitivityXMult)
        .field("sensitivityYMult", &FPSController::sensitivityYMult)
        .field("minimumX", &FPSController::minimumX)
        .field("maximumX", &FPSController::maximumX)
        .field("minimumY", &FPSController::minimumY)
        .field("maximumY", &FPSController::maximumY)
        .field("delayMouse", &FPSController::delayMouse)
        .field("noiseX", &FPSController::noiseX)
        .field("noiseY", &FPSController::noiseY)
        .field("Noise", &FPSController::Noise)
        .field("rotationX", &FPSController::rotationX)
        .field("rotationY", &FPSController::rotationY)
        .field("rotationXtemp", &FPSController::rotationXtemp)
        .field("rotationYtemp", &FPSController::rotationYtemp)
        .field("stunY", &FPSController::stunY)
        .field("breathHolderValtarget", &FPSController::breathHolderValtarget)
        .field("breathHolderVal", &FPSController::breathHolderVal)
        .field("localCameraRotationOffset", &FPSController::localCameraRotationOffset)
        .field("GunView", &FPSController::GunView)
        .method("Stun", &FPSController::Stun)
        .method("CameraForceRotation", &FPSController::CameraForceRotation)
        .method("Holdbreath", &FPSController::Holdbreath)
        .method("HideGun", &FPSController::HideGun);

    // CooldownTime and cooldowntime are two separate members whose names differ only in case, so
    // the case of these strings matters. MuzzlePoint, ShellSpawn and the five Sound fields may
    // stay empty in data when the gun object carries a RifleModel: its awake fills the empty ones
    // and keeps those already set.
    registerType<Gun>("Gun")
        .field("Active", &Gun::Active)
        .field("Bullets", &Gun::Bullets)
        .field("LifeTimeBullet", &Gun::LifeTimeBullet)
        .field("Shell", &Gun::Shell)
        .field("ShellSpawn", &Gun::ShellSpawn)
        .field("MuzzlePoint", &Gun::MuzzlePoint)
        .field("MuzzleFX", &Gun::MuzzleFX)
        .field("NormalCamera", &Gun::NormalCamera)
        .field("FireRate", &Gun::FireRate)
        .field("KickPower", &Gun::KickPower)
        .field("ZoomFOVLists", &Gun::ZoomFOVLists)
        .field("IndexZoom", &Gun::IndexZoom)
        .field("Offset", &Gun::Offset)
        .field("CooldownTime", &Gun::CooldownTime)
        .field("BoltTime", &Gun::BoltTime)
        .field("CrosshairImg", &Gun::CrosshairImg)
        .field("CrosshairZoom", &Gun::CrosshairZoom)
        .field("HideGunWhileZooming", &Gun::HideGunWhileZooming)
        .field("SoundGunFire", &Gun::SoundGunFire)
        .field("SoundBoltStart", &Gun::SoundBoltStart)
        .field("SoundBoltEnd", &Gun::SoundBoltEnd)
        .field("SoundReloadStart", &Gun::SoundReloadStart)
        .field("SoundReloadEnd", &Gun::SoundReloadEnd)
        .field("MouseSensitive", &Gun::MouseSensitive)
        .field("Zooming", &Gun::Zooming)
        .field("SemiAuto", &Gun::SemiAuto)
        .field("InfinityAmmo", &Gun::InfinityAmmo)
        .field("BulletNum", &Gun::BulletNum)
        .field("Spread", &Gun::Spread)
        .field("Clip", &Gun::Clip)
        .field("ClipSize", &Gun::ClipSize)
        .field("AmmoIn", &Gun::AmmoIn)
        .field("AmmoPack", &Gun::AmmoPack)
        .field("AmmoPackMax", &Gun::AmmoPackMax)
        .field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom)
        .field("IdlePose", &Gun::IdlePose)
        .field("ShootPose", &Gun::ShootPose)
        .field("ReloadPose", &Gun::ReloadPose)
        .field("BoltPose", &Gun::BoltPose)
        .field("FPSmotor", &Gun::FPSmotor)
        .field("gunState", &Gun::gunState)
        .field("timefire", &Gun::timefire)
        .field("cooldowntime", &Gun::cooldowntime)
        .field("boltout", &Gun::boltout)
        .field("fovTemp", &Gun::fovTemp)
        .method("Shoot", &Gun::Shoot)
        .method("ZoomToggle", &Gun::ZoomToggle)
        .method("SetActive", &Gun::SetActive)
        .method("Reload", &Gun::Reload)
        .method("OffsetAdjust", &Gun::OffsetAdjust);

    // Shoot, ZoomToggle, Reload and OffsetAdjust are registered for Gun as well; the type given to
    // the registration tells them apart. FPScamera matters outside this type too:
    // ScopeReadings::update casts its ray from that camera and leaves both labels unchanged while
    // the reference is empty.
    registerType<GunHanddle>("GunHanddle")
        .field("FPScamera", &GunHanddle::FPScamera)
        .field("Guns", &GunHanddle::Guns)
        .field("GunIndex", &GunHanddle::GunIndex)
        .field("CurrentGun", &GunHanddle::CurrentGun)
        .method("Shoot", &GunHanddle::Shoot)
        .method("ZoomToggle", &GunHanddle::ZoomToggle)
        .method("SwitchGun", &GunHanddle::SwitchGun)
        .method("SwitchNextGun", &GunHanddle::SwitchNextGun)
        .method("Reload", &GunHanddle::Reload)
        .method("HoldBreath", &GunHanddle::HoldBreath)
        .method("Zoom", &GunHanddle::Zoom)
        .method("ZoomAdjust", &GunHanddle::ZoomAdjust);
    // Two numbers in one value: (dx, dy).
    MethodRegistry::global().addCustom<GunHanddle>(
        "OffsetAdjust", [](GunHanddle& h, const Value& v) {
            // The adapter receives a single Value while the method takes two numbers, so the pair
            // travels as a Vec2 and is split here: (0.5, -2) becomes OffsetAdjust(0.5, -2).
            const Vec2 d = v.toVec2();
            h.OffsetAdjust(d.x, d.y);
        },
        true);
}

void registerInput() {
    // FPSmotor is also the name of a field on Gun. The two are separate members, so linking one in
    // data does not link the other.
    registerType<FPSInputControllerMobile>("FPSInputControllerMobile")
        .field("gunHanddle", &FPSInputControllerMobile::gunHanddle)
        .field("FPSmotor", &FPSInputControllerMobile::FPSmotor)
        .field("zoomSlider", &FPSInputControllerMobile::zoomSlider)
        .field("SensSlider", &FPSInputControllerMobile::SensSlider)
        .field("TouchSensMult", &FPSInputControllerMobile::TouchSensMult)
        .method("SetZoom", &FPSInputControllerMobile::SetZoom)
        .method("OnShootButton", &FPSInputControllerMobile::OnShootButton)
        .method("DrawTouch", &FPSInputControllerMobile::DrawTouch);
    // Just the name is registered, with no fields or methods, so data can place this component but
    // has nothing to set on it.
    registerType<RifleDesktopControls>("RifleDesktopControls");

    registerType<Aim>("Aim").field("cam", &Aim::cam).field("Red", &Aim::Red);
    // The string "Gun" is a field of TurnGunOn here, not the Gun type registered above.
    registerType<TurnGunOn>("TurnGunOn").field("Gun", &TurnGunOn::Gun);
    // Data has to use exactly these spellings, so a change to one of the strings needs the same
    // change in the data.
    registerType<VeiwTester>("VeiwTester")
        .field("objectTagToSee", &VeiwTester::objectTagToSee)
        .field("minimumDistance", &VeiwTester::minimumDistance)
        .field("maximumDistance", &VeiwTester::maximumDistance)
        .field("smoothTime", &VeiwTester::smoothTime)
        .field("velocity", &VeiwTester::velocity)
        .field("FollowBehavoiur", &VeiwTester::FollowBehavoiur)
        .field("interruptedPoint", &VeiwTester::interruptedPoint);
}

}  // namespace

// Has to run before scene data that names these types is loaded, because a type is found by name
// only once it is registered.
void registerRifle() {
    registerGuns();
    registerInput();
    // Does more than register types: it also adds the "rifle_bullet" mesh to the asset registry,
    // so it must come before anything looks that mesh up.
    registerRifleKit();
    registerCombatConsole();
}

}  // namespace mk::game
