#pragma once
/// One of the player's rifles: its firing, bolt-action and reload cycle with the ammunition
/// counters, the scope zoom through its field-of-view steps, the gun model's sway, and the
/// bullets it fires (made in advance, in the reuse pool). It sits on the rifle model object
/// below the gun handler, next to an Animation with the four poses (IdlePose, ShootPose,
/// ReloadPose, BoltPose) and usually an AudioSource. Main thread only; all timings are game time, so the cycle stands still while
/// the time scale is 0.
///
/// Firing cycle (gunState): 0 ready, 1 cooling after a shot, 2 working the bolt, 3 reload
/// requested, 4 reloading. Every state returns to 0. A gun without an Animation never changes
/// state.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/field_codec.h"

namespace mk {

class AudioClip;
class AudioSource;
class Animation;
class Camera;
class FPSController;

class Gun : public Component {
public:
    std::string_view typeName() const override { return "Gun"; }

    // --- fields (scene data) ---
    bool Active = true;                  ///< the equipped gun
    TemplateRef Bullets;                 ///< one per shot, from the reuse pool
    float LifeTimeBullet = 5;            ///< seconds until a fired bullet is handed back
    TemplateRef Shell;                   ///< the ejected cartridge case
    Ref<Transform> ShellSpawn;
    Ref<Transform> MuzzlePoint;
    TemplateRef MuzzleFX;                ///< the muzzle flash
    Ref<Camera> NormalCamera;            ///< the view camera (the handler gives it)
    float FireRate = 0.2f;               ///< seconds, minimum between two shots
    float KickPower = 10;                ///< degrees of recoil per shot
    std::vector<float> ZoomFOVLists;     ///< field of view per zoom level; the last is never a zoom
    int32_t IndexZoom = 0;
    Vec2 Offset{};                       ///< aim offset added to every shot's scatter
    float CooldownTime = 0.8f;           ///< seconds after a shot before the bolt is worked
    float BoltTime = 0.35f;              ///< normalised bolt time at which the case flies
    Ref<GameObject> CrosshairImg, CrosshairZoom;  ///< not drawn by the game
    bool HideGunWhileZooming = true;
    std::shared_ptr<AudioClip> SoundGunFire, SoundBoltStart, SoundBoltEnd, SoundReloadStart,
        SoundReloadEnd;
    float MouseSensitive = 1;            ///< look multiplier without the scope
    bool Zooming = false;
    bool SemiAuto = false;               ///< chamber the next round at once (no bolt)
    bool InfinityAmmo = true;
    int32_t BulletNum = 1;               ///< bullets per shot
    int32_t Spread = 0;                  ///< scatter per shot, in thousandths
    int32_t Clip = 30, ClipSize = 30;    ///< rounds in the magazine, magazine size
    int32_t AmmoIn = 1;                  ///< round in the chamber (0 or 1)
    int32_t AmmoPack = 90, AmmoPackMax = 90;  ///< spare rounds (the limit is not used)
    float MouseSensitiveZoom = 0.5f;     ///< look multiplier while zoomed (recomputed)
    std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt";
    Ref<FPSController> FPSmotor;         ///< found at first run
    int32_t gunState = 0;
    float timefire = 0, cooldowntime = 0;  ///< game time of the last shot
    bool boltout = false;                ///< this bolt cycle's case is out
    float fovTemp = 60;                  ///< the camera's unzoomed field of view
    Quat rotationTemp{};                 ///< the model's rest rotation
    Vec3 positionTemp{};                 ///< the model's rest position

    // --- operations ---
    /// Fires when the cycle allows it (see the header comment); otherwise does nothing.
    void Shoot();
    /// Sets the zoom level: 0 <= i < entries - 1 raises the scope and shows the HUD's focus
    /// sign, anything else drops it.
    void ZoomToggle(int32_t i);
    /// Equips (true) or stows the gun: activates its object, drops the scope, resets the field
    /// of view and lowers the model so it rises into view.
    void SetActive(bool active);
    /// When ready: empties chamber and magazine (their rounds are lost) and asks for a reload.
    void Reload();
    void OffsetAdjust(Vec2 delta) { Offset += delta; }
    /// Seconds at least between two shots (a bolt gun waits for its cooldown too).
    float shotInterval() const { return std::max(SemiAuto ? FireRate : std::max(FireRate, CooldownTime), 0.05f); }

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    /// The bullets of the last shot (tests, the console).
    const std::vector<Ref<GameObject>>& lastBullets() const { return lastBullets_; }
    /// Moves whenever a gun is made, destroyed, equipped or stowed (in any engine): a list of the
    /// equipped guns kept elsewhere is out of date once this changed.
    static uint64_t censusChanges() { return Census::changes.load(std::memory_order_relaxed); }

private:
    struct Census {
        Census() { moved(); }
        Census(const Census&) : Census() {}
        Census& operator=(const Census&) { return *this; }
        ~Census() { moved(); }
        static void moved() { changes.fetch_add(1, std::memory_order_relaxed); }
        static inline std::atomic<uint64_t> changes{0};
    } census_;

    void cycle(Animation& anim);
    void ejectCase();
    void playSound(const std::shared_ptr<AudioClip>& clip);
    Camera* camera() const;

    Ref<AudioSource> audio_;
    std::vector<Ref<GameObject>> lastBullets_;
};

}  // namespace mk
