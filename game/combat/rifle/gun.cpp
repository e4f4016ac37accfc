#include "game/combat/rifle/gun.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "game/combat/bullet/as_bullet.h"
#include "game/core/reuse_pool.h"
#include "game/combat/rifle/fps_controller.h"
#include "game/core/mission_seams.h"

namespace mk {

namespace {
constexpr float kFlashLife = 3.f;  // seconds a muzzle flash stays
constexpr float kCaseLife = 5.f;   // seconds a spent case lies
constexpr float kShotSoundLength = 2.f;  // seconds a shot's sound lasts at most
constexpr int kMostShotsOut = 40;  // a bound for a fast gun: what more it needs is made on demand
}  // namespace

Camera* Gun::camera() const { return NormalCamera.get(); }

void Gun::awake() {
    // The rest pose, then one unit down: an equipped gun rises into view.
    rotationTemp = transform().localRotation();
    positionTemp = transform().localPosition();
    transform().setLocalPosition(positionTemp + Vec3{0, -1, 0});
}

void Gun::start() {
    if (Animation* anim = gameObject().getComponent<Animation>())
        anim->cullingType = AnimationCullingType::AlwaysAnimate;
    if (!FPSmotor) FPSmotor = Ref<FPSController>(gameObject().root()->getComponentInChildren<FPSController>(true));
    Zooming = false;
    audio_ = Ref<AudioSource>(gameObject().getComponent<AudioSource>());
    if (Camera* c = camera()) fovTemp = c->fieldOfView;
    if (AmmoIn > 1) AmmoIn = 1;
    // Flashes (one a bullet) and cases (one a shot) for every shot whose flash or case can be
    // out at once, made before the first: one per shot interval of their life, and one more
    // for a shot in the frame an old one goes back.
    ReusePool& pool = ReusePool::of(gameObject().engine());
    const auto outAtOnce = [&](float life, int32_t perShot) {
        const int shots = static_cast<int>(std::ceil(life / shotInterval())) + 1;
        return static_cast<size_t>(std::clamp(shots, 1, kMostShotsOut) * std::max(perShot, 1));
    };
    if (!MuzzleFX.empty()) {
        const size_t flashes = outAtOnce(kFlashLife, BulletNum);
        pool.reserve(MuzzleFX.name, flashes, this);
        if (Transform* mp = MuzzlePoint.get())
            mp->gameObject().reserveChildren(static_cast<size_t>(mp->gameObject().childCount()) + flashes);
    }
    if (!Shell.empty()) pool.reserve(Shell.name, outAtOnce(kCaseLife, 1), this);
    // The shots' sounds that can overlap (each under kShotSoundLength), the bolt, the reload.
    if (AudioSource* a = audio_.get()) a->reserveOneShots(outAtOnce(kShotSoundLength, 1) + 2);
    // Bullets for every shot that can be in the air at once: one per shot interval of a
    // bullet's longest life.
    if (!Bullets.empty()) {
        const int inAir = static_cast<int>(std::ceil(std::max(LifeTimeBullet, 0.f) / shotInterval()));
        pool.reserve(Bullets.name, static_cast<size_t>(std::clamp(inAir * std::max(BulletNum, 1), 1, 40)));
    }
    lastBullets_.reserve(static_cast<size_t>(std::max(BulletNum, 1)));
}

void Gun::SetActive(bool active) {
    Active = active;
    gameObject().setActive(active);
    Census::moved();
    Zooming = false;
    IndexZoom = 0;
    transform().setLocalPosition(positionTemp + Vec3{0, -1, 0});
    if (Camera* c = camera()) c->fieldOfView = fovTemp;
}

void Gun::Reload() {
    if (gunState != 0) return;
    AmmoIn = 0;
    Clip = 0;
    gunState = 3;
}

void Gun::ZoomToggle(int32_t i) {
    MissionHud* hud = MissionHud::current();
    GameObject* sign = hud ? hud->scopeOverlay() : nullptr;
    IndexZoom = i;
    const int32_t entries = static_cast<int32_t>(ZoomFOVLists.size());
    if (i >= 0 && i < entries - 1) {
        if (sign) sign->setActive(true);
        Zooming = true;
    } else {
        Zooming = false;
        if (sign) sign->setActive(false);
    }
}

void Gun::playSound(const std::shared_ptr<AudioClip>& clip) {
    if (AudioSource* a = audio_.get(); a && clip) a->playOneShot(clip);
}

void Gun::Shoot() {
    Engine& e = gameObject().engine();
    const float now = static_cast<float>(e.time().time);
    if (!Active || !(now > timefire + FireRate) || gunState != 0) return;

    if (AmmoIn >= 1) {
        if (FPSController* m = FPSmotor.get()) m->Stun(KickPower);
        playSound(SoundGunFire);

        lastBullets_.clear();
        Camera* cam = camera();
        for (int32_t n = 0; n < BulletNum && cam && !Bullets.empty(); ++n) {
            // The screen centre in whole pixels, on the camera's own position (depth 0).
            const Rect px = cam->pixelRect();
            const Vec3 centre{std::floor(px.x + std::floor(px.width / 2.f)),
                              std::floor(px.y + std::floor(px.height / 2.f)), 0.f};
            const Vec3 origin = cam->screenToWorldPoint(centre);
            const Quat rot = cam->transform().rotation();
            ReusePool& pool = ReusePool::of(e);
            GameObject* b = pool.take(Bullets.name, origin, rot);
            if (!b) break;
            const float r1 = static_cast<float>(e.random().range(-Spread, Spread));
            const float r2 = static_cast<float>(e.random().range(-Spread, Spread));
            const float r3 = static_cast<float>(e.random().range(-Spread, Spread));
            const Vec3 dir = cam->transform().forward() +
                             Vec3{r1 + Offset.x, r2 + Offset.y, r3} * 0.001f;
            b->transform().setRotation(Quat::lookRotation(dir.normalized(), cam->transform().up()));
            pool.release(b, LifeTimeBullet);
            lastBullets_.emplace_back(b);
            if (AS_Bullet* bullet = b->getComponent<AS_Bullet>()) bullet->launch();
            if (!MuzzleFX.empty() && MuzzlePoint) {
                Transform* mp = MuzzlePoint.get();
                if (GameObject* fx = pool.take(MuzzleFX.name, mp->position(), mp->rotation(), &mp->gameObject(), this))
                    pool.release(fx, kFlashLife);
            }
        }

        boltout = false;
        if (Animation* anim = gameObject().getComponent<Animation>()) {
            anim->stop();
            anim->play(ShootPose, PlayMode::StopAll);
        }
        timefire = cooldowntime = now;
        if (!SemiAuto) {
            gunState = 1;
            AmmoIn -= 1;
        } else {
            ejectCase();
            if (Clip < 1) {
                gunState = 3;
            } else {
                AmmoIn = 1;
                Clip -= 1;
            }
        }
    }
    // The last round of a magazine skips the cooling and starts the reload at once.
    if (Clip <= 0) gunState = 3;
}

void Gun::ejectCase() {
    if (Shell.empty() || !ShellSpawn) return;
    Engine& e = gameObject().engine();
    Transform* sp = ShellSpawn.get();
    ReusePool& pool = ReusePool::of(e);
    GameObject* shell = pool.take(Shell.name, sp->position(), sp->rotation(), nullptr, this);
    if (!shell) return;
    if (Rigidbody* rb = shell->getComponent<Rigidbody>()) {
        rb->addForce(sp->right() * 2.f, ForceMode::Impulse);
        rb->setAngularVelocity(e.effectsRandom().insideUnitSphere() * 20.f);  // looks only
    }
    pool.release(shell, kCaseLife);
}

void Gun::update() {
    Engine& e = gameObject().engine();
    FPSController* motor = FPSmotor.get();
    Camera* cam = camera();
    if (HideGunWhileZooming && cam && cam->enabled() && motor) motor->HideGun(!Zooming);

    Animation* anim = gameObject().getComponent<Animation>();
    if (anim && Active) cycle(*anim);
    if (!Active) return;

    if (motor) {
        const float mult = Zooming ? MouseSensitiveZoom : MouseSensitive;
        motor->sensitivityXMult = mult;
        motor->sensitivityYMult = mult;
        motor->Noise = Zooming;
    }
    if (cam) {
        const int32_t entries = static_cast<int32_t>(ZoomFOVLists.size());
        if (!Zooming) {
            cam->fieldOfView += (fovTemp - cam->fieldOfView) / 10.f;
        } else if (IndexZoom >= 0 && IndexZoom < entries) {
            // Narrower zoom levels turn the view proportionally slower.
            const float fov = ZoomFOVLists[static_cast<size_t>(IndexZoom)];
            MouseSensitiveZoom = MouseSensitive * 0.16f / 10.f * fov;
            cam->fieldOfView += (fov - cam->fieldOfView) / 10.f;
        }
    }
    if (AudioSource* a = audio_.get()) a->pitch = std::max(e.timeScale(), 0.5f);
}

void Gun::cycle(Animation& anim) {
    const float now = static_cast<float>(gameObject().engine().time().time);
    // Once the last enemy is down the view stays level: a bolt worked after the winning shot
    // would otherwise roll the picture the result screen opens over.
    const EnemyTally* level = EnemyTally::inPlay();
    FPSController* motor = level && level->RemainingEnemies() <= 0 ? nullptr : FPSmotor.get();
    switch (gunState) {
        case 0:
            if (AmmoIn < 1) {
                if (Clip < 1) {
                    gunState = 3;
                    break;
                }
                anim.setClip(BoltPose);
                anim.crossFade(BoltPose, 0.5f, PlayMode::StopAll);
                gunState = 2;
                if (Zooming && motor) {
                    motor->CameraForceRotation({0, 0, 20});
                    motor->Stun(0.2f);
                }
                playSound(SoundBoltStart);
                Clip -= 1;
            }
            break;
        case 1:
            if (now >= cooldowntime + CooldownTime) gunState = 0;
            break;
        case 2: {
            AnimationState* bolt = anim.state(BoltPose);
            if (!bolt) {
                // No bolt pose: the round is chambered at once.
                AmmoIn = 1;
                gunState = 0;
                break;
            }
            if (!bolt->enabled) anim.crossFade(BoltPose, 0.5f, PlayMode::StopAll);
            const float t = bolt->normalizedTime();
            if (t > BoltTime && !boltout) {
                ejectCase();
                boltout = true;
                if (Zooming && motor) {
                    motor->CameraForceRotation({0, 0, -5});
                    motor->Stun(0.1f);
                }
            }
            if (t > 0.9f) {
                AmmoIn = 1;
                gunState = 0;
                anim.crossFade(IdlePose, 0.3f, PlayMode::StopAll);
                playSound(SoundBoltEnd);
            }
            break;
        }
        case 3:
            if (!anim.state(ReloadPose) || (AmmoPack < 1 && !InfinityAmmo)) {
                gunState = 0;
                break;
            }
            anim.setClip(ReloadPose);
            anim.crossFade(ReloadPose, 0.5f, PlayMode::StopAll);
            // The reload drops the scope: its overlay goes too, or the wide view and the
            // rifle's reload show through the scope's ring, and the HUD's zoom slider goes back
            // to its bottom (no zoom), where its binding labels it, so it tells the same.
            if (Zooming)
                if (MissionHud* hud = MissionHud::current()) {
                    if (Slider* zoom = hud->zoomSlider()) zoom->setValue(zoom->minValue);
                    if (GameObject* sign = hud->scopeOverlay()) sign->setActive(false);
                }
            Zooming = false;
            gunState = 4;
            playSound(SoundReloadStart);
            break;
        case 4: {
            AnimationState* reload = anim.state(ReloadPose);
            if (!reload) {
                gunState = 0;
                break;
            }
            if (anim.clipName() != ReloadPose || !reload->enabled) {
                anim.setClip(ReloadPose);
                anim.crossFade(ReloadPose, 0.5f, PlayMode::StopAll);
            }
            if (reload->normalizedTime() > 0.8f) {
                gunState = 0;
                if (InfinityAmmo) {
                    Clip = ClipSize;
                } else if (AmmoPack < ClipSize) {
                    Clip = AmmoPack;
                    AmmoPack = 0;
                } else {
                    Clip = ClipSize;
                    AmmoPack -= ClipSize;
                }
                if (Clip > 0) {
                    anim.crossFade(IdlePose, 0.3f, PlayMode::StopAll);
                    playSound(SoundReloadEnd);
                }
            }
            break;
        }
        default:
            break;
    }
}

void Gun::fixedUpdate() {
    if (!Active) return;
    Engine& e = gameObject().engine();
    const float dt = e.time().deltaTime();
    const float t = static_cast<float>(e.time().time);
    FPSController* motor = FPSmotor.get();
    const float v = std::clamp((motor ? motor->movementSpeed() : 0.f) * 0.5f, 0.f, 10.f);
    float amp = 0.05f, freq = 0.f;
    if (v > 2.f) {
        amp = 0.2f;
        freq = 1.4f;
    } else if (v >= 1.f) {
        amp = 0.1f;
        freq = 1.f;
    }
    const Vec3 target = positionTemp + Vec3{amp * std::sin(freq * t * 5.f) * 0.2f,
                                            amp * std::cos(freq * t * 10.f) * 0.3f, 0.f};
    transform().setLocalPosition(lerp(transform().localPosition(), target, dt * 4.f));

    Vec3 euler = rotationTemp.eulerAngles();
    if (motor) {
        const Vec3 turn = motor->rotationChange();
        euler += Vec3{turn.x, turn.y, 7.f * motor->moveDirection.x};
    }
    transform().setLocalRotation(slerp(transform().localRotation(), Quat::euler(euler), dt * 3.f));
}

}  // namespace mk
