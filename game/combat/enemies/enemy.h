#pragma once
/// One enemy soldier's movement and animation: it runs, walks or patrols between where it was
/// placed and a target point, stands idle, or glides into a firing position and shoots at the
/// player from there through the weapon controller on `GunForHideShootEnemy`.
///
/// States (`state`, the only field other components write; DamageManager's alert sets 0):
///   0 run: clip `RunPose`, heads for the target with a direction that turns by `Slip`/s.
///   1 idle: clip `IdlePose`, stands still.
///   2 walk and shoot: clip `WalkShoot`, moves by the full vector to the target (slows down).
///   3 hide and shoot: glides to `targetTransform` ("HideShoot"), then plays "ShootStraight",
///     faces `Player` and switches the weapon controller on.
///   any other value: no clip, keeps moving with its last direction and gravity.
/// Arrival (states 0-2) compares only the whole-metre parts of z (truncated toward zero) of the
/// soldier and its target; on arrival target and start swap, so the soldier patrols.
///
/// Needs a CharacterController on its own object; clips are played by the Animation component
/// of `Myself` (its own transform unless set). Main thread; runs in the per-frame phase.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/combat/enemies/ground_checking.h"

namespace mk {

class CharacterController;
class Animation;
class AnimationState;

class Enemy : public Component {
public:
    std::string_view typeName() const override { return "Enemy"; }

    // --- fields (scene data unless said otherwise) ---
    int32_t state = 0;                 ///< behaviour state, see the header comment
    float Speed = 3.f;                 ///< movement multiplier
    float Slip = 10.f;                 ///< how fast the run direction turns to the target (1/s)
    float GravityMult = 1.f;           ///< multiplier of the fall acceleration (90 m/s²)
    float DistanceToGround = 0.1f;     ///< extra reach of the ground probe (metres)
    std::string RunPose = "Run";       ///< clip of state 0
    std::string IdlePose = "Idle";     ///< clip of state 1
    std::string WalkShoot = "Idle";    ///< clip of state 2
    std::string HideShoot = "Idle";    ///< clip of state 3 while gliding into position
    Ref<Transform> targetTransform;    ///< the target point object
    Ref<Transform> Player;             ///< faced in the firing position (optional)
    Ref<GameObject> GunForHideShootEnemy;  ///< carries the WeaponController of state 3
    Ref<Transform> Myself;             ///< whose Animation plays the clips (own if empty)
    Vec3 targetPosition{};             ///< current destination (from targetTransform at creation)
    Vec3 initialPosition{};            ///< the other end of the patrol (own position at first run)
    Vec3 tempPosition{};               ///< swap space
    Vec3 moveDirection{};              ///< movement per unit of Speed (m/s)
    float fallvelocity = 0.f;          ///< vertical speed (m/s); never reset
    Ref<CharacterController> characterController;  ///< found at first run
    bool isGrounded = false;           ///< ground probe result of this frame

    /// The ground probe: false without a collider; true when the controller stands on ground;
    /// else a ray from the collider's centre straight down, `DistanceToGround` + 0.1 m long,
    /// that ignores the soldier's own colliders.
    bool GroundChecking();

    /// True when the soldier is at the target in the whole-metre z test.
    bool atTarget() const;

    void awake() override;
    void start() override;
    void update() override;

private:
    void crossFade(const std::string& clip);
    void setWeapon(bool on);
    bool arrivalSwap();
    // The clip asked for last, and of which Animation: a soldier wants its clip every frame, but
    // asking again changes nothing while that Animation's request count stands and the clip
    // loops and still plays, so it is asked only then (a copy starts afresh).
    struct AskedClip {
        AskedClip() = default;
        AskedClip(const AskedClip&) {}
        AskedClip& operator=(const AskedClip&) {
            *this = AskedClip{};
            return *this;
        }
        AskedClip& operator=(AskedClip&&) = default;
        Ref<Animation> anim;
        const Transform* of = nullptr;   // the Myself it was found on
        AnimationState* state = nullptr;
        std::string name;
        uint32_t requests = 0;           // the count right after asking
    };
    AskedClip asked_;
    // The probe's scratch buffer, made at the first probe (kept behind a pointer so this
    // header needs no physics types).
    std::shared_ptr<std::vector<RaycastHit>> groundHits_;
};

}  // namespace mk
