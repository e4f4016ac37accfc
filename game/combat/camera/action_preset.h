#pragma once
/// Bullet-camera presets: components that turn a bullet's events into moves of the scene's
/// AS_ActionCamera. The base keeps the camera's detection state; each preset does its own shot
/// and then calls the base event of the same name. The camera hands itself to its presets when
/// it first runs (ActionCam). Delays inside presets count real time and are kept by the preset
/// itself (checked every frame, dropped when it is switched off), so its object must be active.
/// Main thread only.
///
///   AP_BulletFollowPreset  the full follow shot: beside the bullet at 0.05 time, a closer
///                          shaky pass at 0.012 when the target comes up, the impact at 0.2
///   AP_FastHit             a quick look at the target at half speed
///   AP_HitSlowPreset       a still shot of the hit point at 0.02, the hit at 0.03
///   AP_SlowHitPreset       the same with the hit at 0.01
///   AP_Slowmotion          follows the bullet at 0.1 for a second

#include <array>

#include "engine/core/component.h"
#include "game/combat/bullet/bullet_links.h"

namespace mk {

class AS_ActionCamera;

class AS_ActionPreset : public Component, public BulletEventReceiver {
public:
    std::string_view typeName() const override { return "AS_ActionPreset"; }

    Ref<AS_ActionCamera> ActionCam;  ///< the scene's bullet camera (set when it first runs)

    /// Remembers the bullet: one removed without ever being ended by a hit (a clean miss that
    /// ran out its lifetime) gets OnBulletDestroy then, so the shot never hangs in slow motion.
    void Shoot(AS_Bullet& bullet) override;

    /// Detection: the camera's Detected and the target's root object.
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
    /// The camera's HitTarget and PositionHit.
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
    /// A bullet that hit nothing ends the action and asks for normal time.
    void OnBulletDestroy() override;
    /// Watches for the removal of a bullet that was never ended.
    void update() override;
    /// The player skipped the shot (the camera calls this before it hands back).
    virtual void OnSkip() {}

protected:
    /// The camera, or nullptr (a preset without camera does nothing, and so does one whose
    /// shot the player skipped).
    AS_ActionCamera* cam() const;
    /// bullet position + right × zoom − forward × zoom: beside and behind the bullet.
    static Vec3 besideBullet(AS_Bullet& bullet, float zoom);
    static GameObject& objectOf(AS_Bullet& bullet);
    static GameObject& objectOf(AS_BulletHiter& target);

private:
    Ref<GameObject> watched_;
    bool watching_ = false;
};

class AP_BulletFollowPreset : public AS_ActionPreset {
public:
    std::string_view typeName() const override { return "AP_BulletFollowPreset"; }
    float ZoomMulti = 1.f;  ///< distance of the camera from the bullet (metres)
    bool detected = false;  ///< the target was announced before the hit

    void Shoot(AS_Bullet& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
    void OnBulletDestroy() override;
    /// A short rotation shake of the camera.
    void Shake();
    /// Field of view 60 and the scope overlay back (when the HUD's zoom slider reads 0 or more).
    void ResetFOV();
    /// A skipped shot gets the scope back at once.
    void OnSkip() override { ResetFOV(); }
    /// The delayed shake and scope resets that are due.
    void update() override;
    void onDisable() override;

private:
    /// ResetFOV half a real second after a bullet ended, once the camera has handed back.
    void resetLater();
    double now() const;

    double shakeAt_ = -1;                  // real time of the pending shake (-1: none)
    std::array<double, 4> resetsAt_{};     // real times of the pending resets, oldest first
    size_t resets_ = 0;
};

class AP_FastHit : public AS_ActionPreset {
public:
    std::string_view typeName() const override { return "AP_FastHit"; }
    float ZoomMulti = 1.f;
    void Shoot(AS_Bullet& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
};

class AP_HitSlowPreset : public AS_ActionPreset {
public:
    std::string_view typeName() const override { return "AP_HitSlowPreset"; }
    float ZoomMulti = 1.f;
    void Shoot(AS_Bullet& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;

protected:
    /// Time scale and real seconds of the impact shot.
    virtual float hitScale() const { return 0.03f; }
    virtual float hitSeconds() const { return 2.f; }
};

class AP_SlowHitPreset : public AP_HitSlowPreset {
public:
    std::string_view typeName() const override { return "AP_SlowHitPreset"; }

protected:
    float hitScale() const override { return 0.01f; }
    float hitSeconds() const override { return 3.f; }
};

class AP_Slowmotion : public AS_ActionPreset {
public:
    std::string_view typeName() const override { return "AP_Slowmotion"; }
    float ZoomMulti = 1.f;
    void Shoot(AS_Bullet& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) override;
};

}  // namespace mk
