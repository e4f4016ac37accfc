/*
 * Turns the events of a fired bullet into calls on the shared AS_ActionCamera: what to look at,
 * where to stand, how slow time runs and how long the shot lasts. The normal order is Shoot,
 * FirstDetected, TargetDetected, TargetHited, then the bullet's end, but a hit may come with no
 * detection before it. The Shoot overrides run the base first, so the bullet is watched even when
 * there is no camera to drive. The detection and hit overrides run the base last, because they
 * choose their shot by Detected and HitTarget as the earlier events left them. Delays are polled
 * in update() against real time, so slow motion does not stretch them.
 */
#include "game/combat/camera/action_preset.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "game/combat/camera/action_camera.h"
#include "game/combat/bullet/as_bullet.h"
#include "game/combat/bullet/as_bullet_hiter.h"
#include "game/core/mission_seams.h"

namespace mk {

// --- base ------------------------------------------------------------------------------------

AS_ActionCamera* AS_ActionPreset::cam() const {
    // A skipped shot looks like a missing camera, so handlers that ask here leave the view and
    // time alone until GetPresets() clears Skipped.
    AS_ActionCamera* c = ActionCam.get();
    return c && !c->Skipped ? c : nullptr;
}

GameObject& AS_ActionPreset::objectOf(AS_Bullet& bullet) { return bullet.gameObject(); }

// Prefers the root because the camera's wall test ignores this object and its descendants; a lone
// hit zone would leave the rest of the body blocking the view.
GameObject& AS_ActionPreset::objectOf(AS_BulletHiter& target) {
    if (GameObject* root = target.RootObject.get()) return *root;
    return target.gameObject();
}

// With zoom 2 the spot is 2 to the bullet's right and 2 behind it, about 2.8 away on the diagonal.
Vec3 AS_ActionPreset::besideBullet(AS_Bullet& bullet, float zoom) {
    const Transform& t = bullet.transform();
    return t.position() + t.right() * zoom - t.forward() * zoom;
}

void AS_ActionPreset::Shoot(AS_Bullet& bullet) {
    watched_ = &bullet.gameObject();
    // Tells a bullet that is gone from one never fired: watched_ is empty in both cases.
    watching_ = true;
}

void AS_ActionPreset::update() {
    if (watching_ && !watched_) OnBulletDestroy();
}

void AS_ActionPreset::FirstDetected(AS_Bullet&, AS_BulletHiter& target, Vec3) {
    if (AS_ActionCamera* c = cam()) {
        c->Detected = true;
        c->ObjectLookAtRoot = &objectOf(target);
        c->SetTargetPoint(target.transform().position());
    }
}

void AS_ActionPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    // The qualified name bypasses virtual dispatch; a plain call would run the derived
    // FirstDetected and start its shot again.
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AS_ActionPreset::TargetHited(AS_Bullet&, AS_BulletHiter&, Vec3 point) {
    if (AS_ActionCamera* c = cam()) {
        c->HitTarget = true;
        c->PositionHit = point;
        c->SetTargetPoint(point);
    }
}

void AS_ActionPreset::OnBulletDestroy() {
    watching_ = false;
    AS_ActionCamera* c = cam();
    // After a hit the impact shot runs on until its own duration ends. Only a miss is cut short
    // here.
    if (!c || c->HitTarget) return;
    c->ClearTarget();
    // A request of zero seconds expires at the camera's next update, which then eases time back:
    // from 0.05 to 0.525, then 0.7625, and so on to 1.
    c->Slowmotion(1.f, 0.f);
}

// --- the bullet-follow shot --------------------------------------------------------------------

void AP_BulletFollowPreset::Shoot(AS_Bullet& bullet) {
    AS_ActionPreset::Shoot(bullet);
    detected = false;
    AS_ActionCamera* c = cam();
    if (!c) return;
    c->FOVTarget = 20.f;
    // FirstDetected starts the follow only when no action runs, so one left over from the last
    // bullet must not count.
    c->InAction = false;
    c->ObjectLookAt = &bullet.gameObject();
    c->SetPosition(bullet.transform().position(), false);
}

void AP_BulletFollowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    if (MissionHud* hud = MissionHud::current())
        if (GameObject* sign = hud->scopeOverlay()) sign->setActive(false);
    if (AS_ActionCamera* c = cam(); c && !c->InAction) {
        c->ObjectLookAt = &bullet.gameObject();
        c->Follow = true;
        c->ActionBullet(7.f);
        // ActionBullet has already taken the screen, which switched off the saved listeners; this
        // call adds the camera's own listener.
        c->setTarget();
        c->SlowmotionNow(0.05f, 6.f);
        // With the default Length of 15 this gives 0.75, so MinFollowDistance (3) sets the real
        // trailing distance.
        c->LengthMult = 0.05f;
        // Detected is still false at a first detection, so the camera jumps here. In
        // TargetDetected it is normally true, and the move blends.
        c->SetPosition(besideBullet(bullet, ZoomMulti), c->Detected);
        // A world axis, not the bullet's side. TargetDetected flips it to the opposite side.
        c->CameraOffset = -Vec3::right();
        detected = true;
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    // A detection that arrives after the hit must not put the follow shot back over the impact.
    if (AS_ActionCamera* c = cam(); c && !c->HitTarget) {
        shakeAt_ = now() + 0.01;
        c->SetFOV(15.f, false);
        c->Follow = true;
        c->ActionBullet(10.f);
        c->Slowmotion(0.012f, 10.f);
        c->LengthMult = 0.2f;
        c->SetPosition(besideBullet(bullet, ZoomMulti), c->Detected);
        c->CameraOffset = Vec3::right();
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    if (AS_ActionCamera* c = cam()) {
        if (!detected) {
            // Never announced: a quick still shot of the impact from behind the bullet.
            c->FOVTarget = 10.f;
            c->ActionBullet(1.f);
            c->ObjectLookAt.reset();
            // Outlasts the one-second action by 0.6 s: ClearTarget hands the screen back but
            // leaves the time request running.
            c->SlowmotionNow(0.1f, 1.6f);
            c->Follow = false;
            c->SetPosition(point - bullet.transform().forward() * (5.f * ZoomMulti), false);
            c->SetLookAtPosition(point);
            // Aims at once, since otherwise the view would keep its old direction until the next
            // physics step.
            c->transform().lookAt(point);
        } else {
            c->ActionBullet(2.f);
            // The camera keeps the last look-at position it copied, so the view stays where the
            // bullet was.
            c->ObjectLookAt.reset();
            c->SlowmotionNow(0.2f, 1.6f);
            c->Follow = false;
            c->FOVTarget = c->fovTemp;
        }
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

void AP_BulletFollowPreset::OnBulletDestroy() {
    AS_ActionPreset::OnBulletDestroy();
    // Queued even after a skip, because FirstDetected hides the scope overlay without asking
    // cam().
    resetLater();
}

double AP_BulletFollowPreset::now() const { return gameObject().engine().time().unscaledTime; }

void AP_BulletFollowPreset::resetLater() {
    // Deadlines only grow; with every slot taken the newest one stands for the newest two.
    if (resets_ == resetsAt_.size()) --resets_;
    resetsAt_[resets_++] = now() + 0.5;
}

void AP_BulletFollowPreset::update() {
    AS_ActionPreset::update();
    const double t = now();
    if (shakeAt_ >= 0 && t >= shakeAt_) {
        shakeAt_ = -1;
        Shake();
    }
    // The scope overlay comes back with the hand-back, never over the impact shot.
    while (resets_ > 0 && t >= resetsAt_[0] && !(cam() && cam()->InAction)) {
        for (size_t i = 1; i < resets_; ++i) resetsAt_[i - 1] = resetsAt_[i];
        --resets_;
        ResetFOV();
    }
}

void AP_BulletFollowPreset::onDisable() {
    // Deadlines are in real time, so any kept here would be overdue and fire together once the
    // preset is enabled again.
    shakeAt_ = -1;
    resets_ = 0;
}

void AP_BulletFollowPreset::Shake() {
    // At 60 frames a second the first frame leaves about 0.013 of the 0.03 s, so the jitter is at
    // most 0.13 degrees; the next frame restores the aim.
    if (AS_ActionCamera* c = cam()) c->ShakeRotation({0.3f, 0.3f, 0}, 0.03f);
}

void AP_BulletFollowPreset::ResetFOV() {
    if (AS_ActionCamera* c = cam())
        if (Camera* camera = c->MainCamera.get()) camera->fieldOfView = 60.f;
    MissionHud* hud = MissionHud::current();
    if (!hud) return;
    const Slider* zoom = hud->zoomSlider();
    GameObject* sign = hud->scopeOverlay();
    if (sign && zoom && zoom->value() >= 0.f) sign->setActive(true);
}

// --- the quick look ----------------------------------------------------------------------------

void AP_FastHit::Shoot(AS_Bullet& bullet) {
    AS_ActionPreset::Shoot(bullet);
    if (AS_ActionCamera* c = cam()) {
        c->FOVTarget = 20.f;
        c->SetPosition(bullet.transform().position(), false);
    }
}

void AP_FastHit::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    // Slows time without taking the screen. The scale eases from 1 to 0.75, then 0.625, toward
    // 0.5.
    if (AS_ActionCamera* c = cam(); c && !c->InAction) c->Slowmotion(0.5f, 0.3f);
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_FastHit::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    if (AS_ActionCamera* c = cam()) {
        GameObject& t = objectOf(target);
        c->ObjectLookAt = &t;
        c->Follow = false;
        c->Slowmotion(0.2f, 0.2f);
        // The root stands on the ground: look at the zone the bullet comes for, and watch from
        // the sniper's side of it, a step off the bullet's line so it does not cross the lens.
        c->LookAtOffset = point - t.transform().position();
        c->SetPositionBehind(point, bullet.transform().forward(), 2.f * ZoomMulti, false);
        c->ActionBullet(2.f);
        Log::info(">>>" + t.name());
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_FastHit::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    if (AS_ActionCamera* c = cam()) {
        if (!c->Detected) {
            c->SetLookAtPosition(point);
            c->SetPositionBehind(point, bullet.transform().forward(), 2.f * ZoomMulti, false);
        }
        c->FOVTarget = c->fovTemp;
        c->Follow = false;
        c->ObjectLookAt.reset();
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

// --- the still shots of the hit point --------------------------------------------------------

void AP_HitSlowPreset::Shoot(AS_Bullet& bullet) {
    AS_ActionPreset::Shoot(bullet);
    if (AS_ActionCamera* c = cam()) {
        c->FOVTarget = 20.f;
        c->SetPosition(bullet.transform().position(), false);
    }
}

void AP_HitSlowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    if (AS_ActionCamera* c = cam(); c && !c->InAction) c->Slowmotion(0.5f, 0.3f);
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_HitSlowPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    if (AS_ActionCamera* c = cam()) {
        c->SetLookAtPosition(point);
        c->Follow = false;
        // Matches the three-second action below; at this scale only 0.06 s of game time passes.
        c->SlowmotionNow(0.02f, 3.f);
        c->SetPositionBehind(point, bullet.transform().forward(), 0.f, false);
        c->ActionBullet(3.f);
        c->FOVTarget = 35.f;
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_HitSlowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    if (AS_ActionCamera* c = cam()) {
        if (!c->Detected) {
            c->SetLookAtPosition(point);
            c->SetPositionBehind(point, bullet.transform().forward(), 0.f, false);
        }
        // Restarts the three seconds from the impact, whatever was left of the detection shot.
        c->ActionBullet(3.f);
        c->SlowmotionNow(hitScale(), hitSeconds());
        c->Follow = false;
        c->ObjectLookAt.reset();
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

// --- the plain follow --------------------------------------------------------------------------

void AP_Slowmotion::Shoot(AS_Bullet& bullet) {
    AS_ActionPreset::Shoot(bullet);
    if (AS_ActionCamera* c = cam()) {
        c->ObjectFollowing.reset();
        c->ObjectLookAt.reset();
        c->InAction = false;
        c->Follow = false;
        c->FOVTarget = 20.f;
    }
}

void AP_Slowmotion::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    if (AS_ActionCamera* c = cam(); c && !c->InAction) {
        // Following needs something to follow and the screen: the bullet, for the second the
        // slow motion lasts.
        c->ObjectLookAt = &bullet.gameObject();
        c->Follow = true;
        c->ActionBullet(1.f);
        // Holds only until the next physics step, when Follow places the camera behind the bullet,
        // 15 back with the default Length.
        c->SetPosition(besideBullet(bullet, ZoomMulti), false);
        c->Slowmotion(0.1f, 1.f);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_Slowmotion::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    if (AS_ActionCamera* c = cam()) {
        // Must come before the base call: it clears HitTarget, which the base then sets so that
        // the bullet's end is not taken for a miss.
        c->ClearTarget();
        c->FOVTarget = c->fovTemp;
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

}  // namespace mk
