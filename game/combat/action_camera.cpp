/*
 * Gives a shot its own camera: it takes the screen from the other cameras, moves towards a wanted
 * position while facing a look-at point, and can slow game time. ActionBullet() and setTarget()
 * begin this by saving and disabling the cameras found; ClearTarget(), reached by timeout or when
 * the component is disabled, puts them back. Most setters only store goals: update() eases time
 * scale and field of view per frame, and fixedUpdate() eases the position per physics step.
 * Durations are measured in unscaled time, so slow motion does not stretch them.
 */
#include "game/combat/action_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/combat/action_preset.h"
#include "game/combat/damage_manager.h"
#include "game/core/game_manager.h"
#include "game/mission/level.h"

namespace mk {

// Physics step at normal speed, shared by all instances. The 1 only holds until the first start()
// reads the engine's real step.
float AS_ActionCamera::initialFixedTimeStep = 1.f;

namespace {

// Below this the physics step would be so short that a frame needs thousands of them.
constexpr float kMinFixedStep = 1.0e-4f;

float now(const Component& c) { return static_cast<float>(c.gameObject().engine().time().unscaledTime); }

// The type is looked up by name once, on the first call, and that result is kept, so it has to be
// registered before then; otherwise the answer stays false.
bool isHitComponentObject(const GameObject& g) {
    static const TypeInfo* hitter = TypeRegistry::global().find("AS_BulletHiter");
    if (!hitter) return false;
    for (auto& c : g.components())
        if (hitter->isInstance(*c)) return true;
    return false;
}

}  // namespace

AS_ActionCamera* AS_ActionCamera::find(Engine& engine) { return engine.findObjectOfType<AS_ActionCamera>(); }

AS_ActionPreset* AS_ActionCamera::presetFor(int32_t remainingEnemies) const {
    if (ActionPresets.empty()) return nullptr;
    // Two or more enemies left pick preset 0, fewer pick preset 1. With a single preset in the
    // list, the last enemy therefore yields nullptr.
    const size_t i = remainingEnemies < 2 ? 1 : 0;
    return i < ActionPresets.size() ? ActionPresets[i].get() : nullptr;
}

BulletEventReceiver* AS_ActionCamera::GetPresets() {
    if (ActionPresets.empty()) return nullptr;
    Level* level = DamageManager::currentLevel();
    // Without a mission the shot is an ordinary one.
    return presetFor(level ? level->RemainingEnemies() : 2);
}

// MainCamera is empty until start() has run, hence the fallback to the component on this object.
Camera* AS_ActionCamera::ownCamera() const {
    if (Camera* c = MainCamera.get()) return c;
    return gameObject().getComponent<Camera>();
}

void AS_ActionCamera::start() {
    for (auto& p : ActionPresets)
        if (AS_ActionPreset* preset = p.get()) preset->ActionCam = this;
    Camera* cam = gameObject().getComponent<Camera>();
    MainCamera = cam;
    if (cam) fovTemp = cam->fieldOfView;
    // Read once per process: setTimeScale() rewrites fixedDeltaTime, so a camera starting during
    // slow motion would otherwise take the shortened step as the normal one.
    static bool stepKnown = false;
    if (!stepKnown) {
        initialFixedTimeStep = gameObject().engine().time().fixedDeltaTime;
        stepKnown = true;
    }
    cameraPosition = transform().position();
}

bool AS_ActionCamera::ownsTime() const {
    // The pause screen and the end-of-mission screens own the time scale outside GAME_PLAY.
    return !GameManager::Instance() || GameManager::status() == GAME_STATUS::GAME_PLAY;
}

// Scales the physics step along with time, so motion stays smooth when slowed: a normal step of
// 0.02 at scale 0.1 becomes 0.002. Scale 0 would give a step of 0, which the minimum prevents.
void AS_ActionCamera::setTimeScale(float s) {
    Engine& e = gameObject().engine();
    e.setTimeScale(s);
    e.time().fixedDeltaTime = std::max(initialFixedTimeStep * e.timeScale(), kMinFixedStep);
}

void AS_ActionCamera::update() {
    const float t = now(*this);
    if (ownsTime()) {
        // With another time system present, the scale is written only during a requested slow
        // motion and its release; after that the other system has it to itself.
        if (timeSetByASK || releasing_ || !HaveAnotherTimeSytem) {
            Engine& e = gameObject().engine();
            float s = e.timeScale();
            // Halves the gap each frame: from 1 towards 0.2 it goes 0.6, 0.4, 0.3. The snap below
            // ends the approach, so the equality test that clears releasing_ can succeed.
            s += (timeScaleTarget - s) * 0.5f;
            if (std::fabs(s - timeScaleTarget) < 1.0e-3f) s = timeScaleTarget;
            setTimeScale(s);
            if (!timeSetByASK && s == timeScaleTarget) releasing_ = false;
        }
        // Expiry only turns the target back to 1; releasing_ keeps the block above easing on the
        // following frames. Outside play this waits until play resumes.
        if (timeSetByASK && t >= slowtimeTemp + SlowTimeDuration) {
            timeScaleTarget = 1.f;
            timeSetByASK = false;
            releasing_ = true;
        }
    }
    if ((InAction || cameraTemp) && t >= timeTemp + TimeDuration) ClearTarget();

    // A saved camera that something switches on during the shot is switched off again here;
    // restore() still uses the state saved at the start.
    if (cameraTemp) {
        Camera* own = ownCamera();
        for (auto& c : cams_)
            if (Camera* cam = c.get(); cam && cam != own && cam->enabled()) cam->setEnabled(false);
    }
    if (Light* l = SpotLight.get()) {
        const Camera* own = ownCamera();
        l->setEnabled(own && own->enabled());
    }
    // The requested field of view is reached smoothly, in real time.
    if (Camera* cam = ownCamera()) {
        // The cap keeps a long frame from overshooting: from 0.125 s upwards the whole gap is
        // closed at once.
        const float k = std::min(1.f, gameObject().engine().time().unscaledDeltaTime() * 8.f);
        cam->fieldOfView += (FOVTarget - cam->fieldOfView) * k;
    }
}

void AS_ActionCamera::fixedUpdate() {
    Transform& tr = transform();
    // When the object is gone, the last position stays as the look-at point.
    if (GameObject* target = ObjectLookAt.get()) lookAtPosition = target->transform().position();
    // onWallCollision still holds the previous step's result here, so a wall found then sets the
    // distance used now.
    lengthCast = onWallCollision ? lengthCast : Length * LengthMult;
    Vec3 view = tr.forward();
    // Following an object, the camera trails it along the object's own heading: trailing along
    // its own view instead would swing it round to a flat side view of the bullet with the
    // target out of the picture.
    if (Follow) {
        const GameObject* target = ObjectLookAt.get();
        const Vec3 heading = target ? target->transform().forward() : view;
        cameraPosition = lookAtPosition - heading * lengthCast + CameraOffset;
    }

    if (!onWallCollision) {
        const float k = std::clamp(Damping, 0.f, 1.f);
        tr.setPosition(tr.position() + (cameraPosition - tr.position()) * k);
    } else {
        // Against a wall the camera jumps without damping, since easing could leave it behind the
        // wall for several steps.
        cameraPosition = lookAtPosition - view * lengthCast;
        tr.setPosition(cameraPosition);
    }
    const Vec3 aim = lookAtPosition + LookAtOffset;
    // From the same point there is no direction to look in, so the old rotation is kept.
    if (distance(aim, tr.position()) > 1.0e-4f) tr.lookAt(aim);

    // Walls between the look-at point and the camera pull it in; ground below lifts it.
    onWallCollision = false;
    PhysicsWorld* world = PhysicsWorld::find(gameObject().engine());
    if (!world) return;
    const LayerMask mask = ~layerBit(IgnoreCameraLayer);
    view = tr.forward();
    if (InAction && CollisionEnabled) {
        // Cast backwards from the look-at point, at least 0.01 and at most Length, plus
        // ColliderOffset so that a wall just behind the camera counts too.
        const float d = std::min(std::max(distance(lookAtPosition, tr.position()), 0.01f), Length);
        world->raycastAll(lookAtPosition, -view, d + ColliderOffset, mask, hits_);
        const GameObject* looked = ObjectLookAt.get();
        for (const RaycastHit& h : hits_) {
            if (!h.collider) continue;
            const GameObject& g = h.collider->gameObject();
            // The watched object and its children surround the ray's origin and must not count as
            // walls; nor do objects that carry a hit component.
            if (looked && (&g == looked || g.isDescendantOf(*looked))) continue;
            if (isHitComponentObject(g)) continue;
            lengthCast = h.distance;
            onWallCollision = true;
            break;
        }
    }
    RaycastHit ground;
    if (world->raycast(tr.position(), Vec3{0, -1, 0}, 1.f, mask, ground) && ground.collider &&
        !isHitComponentObject(ground.collider->gameObject()))
        cameraPosition.y = ground.point.y + 1.f;
}

void AS_ActionCamera::onDisable() {
    // Switched off in the middle of a shot: nothing would ever end the slow motion or give the
    // screen back, so do it now.
    if ((timeSetByASK || releasing_) && ownsTime()) {
        timeScaleTarget = 1.f;
        timeSetByASK = releasing_ = false;
        // Set in one go, because update() no longer runs to ease it.
        setTimeScale(1.f);
    }
    if (InAction || cameraTemp) ClearTarget();
}

void AS_ActionCamera::ActionBullet(float actionduration) {
    TimeDuration = actionduration;
    timeTemp = now(*this);
    CollisionEnabled = true;
    InAction = true;
    takeOver();
    // Must follow takeOver(), which disables this camera along with the others.
    if (Camera* c = ownCamera()) c->setEnabled(true);
}

// Unlike ActionBullet(), leaves the timeout and CollisionEnabled as they are, and turns on this
// object's listener.
void AS_ActionCamera::setTarget() {
    InAction = true;
    takeOver();
    if (Camera* c = ownCamera()) c->setEnabled(true);
    if (auto* l = gameObject().getComponent<AudioListener>()) l->setEnabled(true);
}

void AS_ActionCamera::SetLookAtPosition(Vec3 pos) {
    lookAtPosition = pos;
    // Otherwise fixedUpdate() would overwrite the point with the object's position on its next
    // step.
    ObjectLookAt.reset();
}

// A new call replaces the running slow motion and restarts its duration, counted in real seconds.
void AS_ActionCamera::Slowmotion(float timescale, float slowduration) {
    timeScaleTarget = std::max(timescale, 0.f);
    timeSetByASK = true;
    releasing_ = false;
    SlowTimeDuration = slowduration;
    slowtimeTemp = now(*this);
}

void AS_ActionCamera::SlowmotionOnce(float timescale, float slowduration) {
    // Repeating the current target scale is ignored, so repeated calls do not prolong the slow
    // motion.
    if (timescale != timeScaleTarget) Slowmotion(timescale, slowduration);
}

void AS_ActionCamera::SlowmotionNow(float timescale, float slowduration) {
    Slowmotion(timescale, slowduration);
    if (ownsTime()) setTimeScale(timeScaleTarget);
}

void AS_ActionCamera::TimeSet(float scale) { timeScaleTarget = std::max(scale, 0.f); }

void AS_ActionCamera::TimeSetNow(float scale) {
    TimeSet(scale);
    if (ownsTime()) setTimeScale(timeScaleTarget);
}

void AS_ActionCamera::SetFOV(float target, bool blend) {
    FOVTarget = target;
    if (!blend)
        if (Camera* c = ownCamera()) c->fieldOfView = target;
}

void AS_ActionCamera::SetPosition(Vec3 position, bool blend) {
    cameraPosition = position;
    if (!blend) transform().setPosition(position);
}

void AS_ActionCamera::SetPositionDistance(Vec3 position, bool blend) {
    // Backs off from the point along the current view: Length 5 and LengthMult 2 put the camera 10
    // units before it.
    SetPosition(position - transform().forward() * (Length * LengthMult), blend);
}

// Leaves the time scale alone; a slow motion still running ends by its own duration.
void AS_ActionCamera::ClearTarget() {
    Follow = InAction = HitTarget = Detected = false;
    ObjectFollowing.reset();
    ObjectLookAtRoot.reset();
    ObjectLookAt.reset();
    LengthMult = 1.f;
    lengthCast = 0.f;
    CameraOffset = LookAtOffset = Vec3{};
    FOVTarget = fovTemp;
    restore();
}

void AS_ActionCamera::takeOver() {
    // A second shot during the first must not save again: it would record the cameras as disabled,
    // and restore() would leave them so.
    if (cameraTemp) return;
    cams_.clear();
    cameraEnabledTemp_.clear();
    audiolistenerEnabledTemp_.clear();
    for (Camera* c : gameObject().engine().findObjectsOfType<Camera>()) {
        AudioListener* l = c->gameObject().getComponent<AudioListener>();
        // The three lists are parallel: index i is the same camera in each, with false stored
        // where it has no listener.
        cams_.emplace_back(c);
        cameraEnabledTemp_.push_back(c->enabled());
        audiolistenerEnabledTemp_.push_back(l && l->enabled());
        c->setEnabled(false);
        if (l) l->setEnabled(false);
    }
    cameraTemp = true;
}

void AS_ActionCamera::restore() {
    if (!cameraTemp) return;
    // Every saved camera that still exists gets its state back, even when cameras came or went
    // during the shot: leaving the scope camera off would leave the player without a view.
    for (size_t i = 0; i < cams_.size(); ++i) {
        Camera* c = cams_[i].get();
        if (!c) continue;
        // This component's own camera is among the saved ones if it was found, so it too returns
        // to its earlier state.
        c->setEnabled(cameraEnabledTemp_[i]);
        if (auto* l = c->gameObject().getComponent<AudioListener>()) l->setEnabled(audiolistenerEnabledTemp_[i]);
    }
    cams_.clear();
    cameraTemp = false;
}

}  // namespace mk
