#include "game/combat/enemies/enemy.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_types.h"

namespace mk {

namespace {

constexpr float kFade = 0.3f;         // every clip change cross-fades this long (s)
constexpr float kTurnRate = 5.f;      // base turn toward the target (per second)
constexpr float kWalkTurnRate = 3.f;  // extra turn while walking and shooting
constexpr float kGlideRate = 0.5f;    // state 3: share of the way to the post per second
constexpr float kFall = -90.f;        // fall acceleration before GravityMult (m/s²)

// The whole-metre part of a coordinate, truncated toward zero (so -0.5 and 0.5 both read 0).
int wholeMetres(float v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

void Enemy::awake() {
    if (Transform* t = targetTransform.get()) targetPosition = t->position();
    // The ground probe's hit list, with room for a crowded spot, made with the soldier (while
    // the mission loads, for one held back for a wave) rather than at his first step.
    if (!groundHits_) {
        groundHits_ = std::make_shared<std::vector<RaycastHit>>();
        groundHits_->reserve(16);
    }
}

void Enemy::start() {
    if (!Myself) Myself = &transform();
    characterController = gameObject().getComponent<CharacterController>();
    initialPosition = transform().position();
}

bool Enemy::GroundChecking() {
    if (!groundHits_) groundHits_ = std::make_shared<std::vector<RaycastHit>>();
    return groundCheck(gameObject(), characterController.get(), DistanceToGround, *groundHits_);
}

bool Enemy::atTarget() const {
    return wholeMetres(transform().position().z) == wholeMetres(targetPosition.z);
}

bool Enemy::arrivalSwap() {
    if (!atTarget()) return false;
    tempPosition = targetPosition;
    targetPosition = initialPosition;
    initialPosition = tempPosition;
    return true;
}

void Enemy::crossFade(const std::string& clip) {
    Transform* me = Myself.get();
    if (!me) return;
    AskedClip& a = asked_;
    Animation* anim = a.of == me ? a.anim.get() : nullptr;
    if (!anim) {
        a = AskedClip{};
        anim = me->gameObject().getComponent<Animation>();
        if (!anim) return;
        a.anim = Ref<Animation>(anim);
        a.of = me;
    }
    // The same looping clip, still playing, and nothing asked of the Animation since: asking
    // again would change nothing (a clip played once is asked again, which restarts it).
    if (a.state && a.requests == anim->requestCount() && a.name == clip && a.state->enabled &&
        a.state->wrapMode != WrapMode::Once)
        return;
    anim->crossFade(clip, kFade);
    a.state = anim->state(clip);
    a.name = clip;
    a.requests = anim->requestCount();
}

void Enemy::setWeapon(bool on) {
    GameObject* gun = GunForHideShootEnemy.get();
    if (!gun) return;
    // The firing-position weapon is the WeaponController on that object; any other component
    // there (its model, its sound) stays as it is. An object without one is left alone.
    for (auto& c : gun->components())
        if (c->typeName() == "WeaponController" && c->enabled() != on) c->setEnabled(on);
}

void Enemy::update() {
    const float dt = gameObject().engine().time().deltaTime();
    Transform& t = transform();

    isGrounded = GroundChecking();
    targetPosition.y = t.position().y;

    // The base turn toward the destination. A destination right on the soldier has no
    // direction; the soldier then keeps facing where it faced.
    const Vec3 toTarget = targetPosition - t.position();
    const bool hasDirection = toTarget.lengthSq() > 1e-10f;
    const Quat look = hasDirection ? Quat::lookRotation(toTarget.normalized()) : t.rotation();
    t.setRotation(nlerp(t.rotation(), look, std::fmin(kTurnRate * dt, 1.f)));

    switch (state) {
    case 0:
        arrivalSwap();
        crossFade(RunPose);
        t.setRotation(nlerp(t.rotation(), look, std::fmin(kTurnRate * dt, 1.f)));
        {
            const Vec3 to = targetPosition - t.position();
            const Vec3 unit = to.lengthSq() > 1e-10f ? to.normalized() : Vec3{};
            moveDirection = lerp(moveDirection, unit, Slip * dt);
        }
        break;
    case 1:
        arrivalSwap();
        crossFade(IdlePose);
        moveDirection = Vec3{};
        break;
    case 2:
        arrivalSwap();
        crossFade(WalkShoot);
        t.setRotation(nlerp(t.rotation(), look, std::fmin(kWalkTurnRate * dt, 1.f)));
        moveDirection = targetPosition - t.position();
        break;
    case 3:
        if (!atTarget()) {
            crossFade(HideShoot);
            setWeapon(false);
            if (Transform* post = targetTransform.get())
                t.setPosition(lerp(t.position(), post->position(), kGlideRate * dt));
        } else {
            crossFade("ShootStraight");
            if (Transform* p = Player.get())
                if ((p->position() - t.position()).lengthSq() > 1e-10f) t.lookAt(*p);
            setWeapon(true);
        }
        break;
    default:
        break;  // an unknown state keeps the last direction and the fall, with no clip
    }

    moveDirection.y = fallvelocity;
    if (CharacterController* cc = characterController.get()) cc->move(moveDirection * (Speed * dt));
    if (!isGrounded) fallvelocity += GravityMult * kFall * dt;
}

}  // namespace mk
