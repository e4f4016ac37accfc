#include "game/combat/camera/action_camera.h"

#include "game/core/options.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas_group.h"
#include "game/combat/camera/action_preset.h"
#include "game/combat/damage/damage_manager.h"
#include "game/core/game_manager.h"
#include "game/core/mission_seams.h"
#include "game/core/options.h"

namespace mk {

namespace {

// The physics step at time scale 1, kept on the engine: the camera scales the step with the
// time and needs the unscaled one back, and an engine that comes later in the process may run
// another step.
struct UnscaledStep : EngineSystem {
    float step = 1.f;
    bool known = false;
    static UnscaledStep& of(Engine& e) {
        return *e.systemOr<UnscaledStep>([] { return std::make_unique<UnscaledStep>(); });
    }
};

// Below this the physics step would be so short that a frame needs thousands of them.
constexpr float kMinFixedStep = 1.0e-4f;

float now(const Component& c) { return static_cast<float>(c.gameObject().engine().time().unscaledTime); }

// Room for the scene's cameras and the wall test's hits, made at the first run.
constexpr size_t kCameraRoom = 8;
constexpr size_t kHitRoom = 32;

}  // namespace

AS_ActionCamera* AS_ActionCamera::find(Engine& engine) { return engine.findObjectOfType<AS_ActionCamera>(); }

AS_ActionPreset* AS_ActionCamera::presetFor(int32_t remainingEnemies) const {
    if (ActionPresets.empty()) return nullptr;
    const size_t i = remainingEnemies < 2 ? 1 : 0;
    return i < ActionPresets.size() ? ActionPresets[i].get() : nullptr;
}

BulletEventReceiver* AS_ActionCamera::GetPresets() {
    Skipped = false;  // a new bullet: a new shot to film
    if (ActionPresets.empty()) return nullptr;
    // The player's choice: no filming at all (the bullet flies unwatched, time never slows),
    // or the ordinary shot's film for every kill, the last enemy's too.
    const std::string choice = PlayerOptions::of(gameObject().engine()).text("bulletCamera");
    if (choice == "off") return nullptr;
    if (choice == "short") return presetFor(2);
    EnemyTally* level = DamageManager::currentLevel();
    // Without a mission the shot is an ordinary one.
    return presetFor(level ? level->RemainingEnemies() : 2);
}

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
    Engine& e = gameObject().engine();
    if (UnscaledStep& s = UnscaledStep::of(e); !s.known) {
        s.step = e.time().fixedDeltaTime;
        s.known = true;
    }
    cameraPosition = transform().position();
    cams_.reserve(kCameraRoom);
    cameraEnabledTemp_.reserve(kCameraRoom);
    audiolistenerEnabledTemp_.reserve(kCameraRoom);
    hits_.reserve(kHitRoom);
    hudFade();
}

float AS_ActionCamera::initialFixedTimeStep(Engine& engine) { return UnscaledStep::of(engine).step; }

bool AS_ActionCamera::ownsTime() const {
    // The pause screen and the end-of-mission screens own the time scale outside GAME_PLAY.
    return !GameManager::Instance() || GameManager::status() == GAME_STATUS::GAME_PLAY;
}

void AS_ActionCamera::setTimeScale(float s) {
    Engine& e = gameObject().engine();
    e.setTimeScale(s);
    e.time().fixedDeltaTime = std::max(UnscaledStep::of(e).step * e.timeScale(), kMinFixedStep);
}

void AS_ActionCamera::update() {
    const float t = now(*this);
    if (ownsTime()) {
        if (timeSetByASK || releasing_ || !HaveAnotherTimeSytem) {
            Engine& e = gameObject().engine();
            float s = e.timeScale();
            s += (timeScaleTarget - s) * 0.5f;
            if (std::fabs(s - timeScaleTarget) < 1.0e-3f) s = timeScaleTarget;
            setTimeScale(s);
            if (!timeSetByASK && s == timeScaleTarget) releasing_ = false;
        }
        if (timeSetByASK && t >= slowtimeTemp + SlowTimeDuration) {
            timeScaleTarget = 1.f;
            timeSetByASK = false;
            releasing_ = true;
        }
    }
    if ((InAction || cameraTemp) && t >= timeTemp + TimeDuration) ClearTarget();
    // The tap that fired the shot is not a skip; any later one is.
    if (cameraTemp && Input::current().pointerWentDown() && gameObject().engine().time().frameCount > takenFrame_)
        SkipShot();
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
        const float k = std::min(1.f, gameObject().engine().time().unscaledDeltaTime() * 8.f);
        cam->fieldOfView += (FOVTarget - cam->fieldOfView) * k;
    }
}

void AS_ActionCamera::fixedUpdate() {
    Transform& tr = transform();
    const GameObject* looked = ObjectLookAt.get();
    if (looked) lookAtPosition = looked->transform().position();
    lengthCast = Length * LengthMult;
    // Following an object, the camera trails it along the object's own heading: trailing along
    // its own view instead would swing it round to a flat side view of the bullet with the
    // target out of the picture.
    const Vec3 heading = looked ? looked->transform().forward() : tr.forward();
    if (Follow) {
        const float trail = std::max(lengthCast, MinFollowDistance);
        cameraPosition = lookAtPosition - heading * trail + CameraOffset + Vec3::up() * FollowRise;
    }

    onWallCollision = false;
    Vec3 wanted = cameraPosition;
    if (InAction && CollisionEnabled) {
        wanted = keepClear(wanted);
        if (onWallCollision && !Follow) cameraPosition = wanted;
    }
    if (onWallCollision) {
        // Never ease through a wall: jump to the clear spot.
        tr.setPosition(wanted);
    } else {
        const float k = std::clamp(Damping, 0.f, 1.f);
        tr.setPosition(tr.position() + (wanted - tr.position()) * k);
    }
    if (!onWallCollision) lengthCast = std::max(distance(lookAtPosition, tr.position()), 0.01f);
    else lengthCast = distance(lookAtPosition, wanted);

    const Vec3 aim = lookAtPosition + LookAtOffset;
    const Vec3 toAim = aim - tr.position();
    if (toAim.length() <= 1.0e-4f) return;
    if (Follow && looked) {
        // Halfway between the followed object and its heading: the bullet on one side of the
        // picture, what it flies at on the other.
        const Vec3 between = toAim.normalized() + heading.normalized();
        tr.lookAt(tr.position() + (between.lengthSq() > 1.0e-6f ? between : toAim));
    } else {
        tr.lookAt(aim);
    }
}

void AS_ActionCamera::ShakeRotation(Vec3 amount, float seconds) {
    shakeAmount_ = amount;
    shakeTime_ = shakeLeft_ = std::max(seconds, 0.f);
}

void AS_ActionCamera::lateUpdate() {
    if (shakeLeft_ <= 0.f && !jittered_) return;
    Transform& tr = transform();
    // Nothing aimed the camera anew since the last jitter: shake about that aim, not the jitter.
    const Quat aim = jittered_ && tr.rotation() == shaken_ ? shakeAim_ : tr.rotation();
    shakeLeft_ -= gameObject().engine().time().unscaledDeltaTime();
    if (shakeLeft_ <= 0.f) {
        shakeLeft_ = 0.f;
        jittered_ = false;
        tr.setRotation(aim);
        return;
    }
    Random& rnd = gameObject().engine().random();
    const float fade = shakeLeft_ / shakeTime_;
    Vec3 off;
    for (int i = 0; i < 3; ++i) off[i] = rnd.range(-shakeAmount_[i], shakeAmount_[i]) * fade;
    shakeAim_ = aim;
    tr.setRotation(Quat::euler(aim.eulerAngles() + off));
    shaken_ = tr.rotation();  // as the transform keeps it (normalised), for the test above
    jittered_ = true;
}

bool AS_ActionCamera::blocksView(const RaycastHit& h) const {
    if (!h.collider) return false;
    const GameObject& g = h.collider->gameObject();
    if (g.layer() == IgnoreCameraLayer) return false;
    for (const GameObject* own : {ObjectLookAt.get(), ObjectLookAtRoot.get()})
        if (own && (&g == own || g.isDescendantOf(*own))) return false;
    // The target's body, standing or fallen (its dead body replaces it): the camera keeps its
    // distance from it instead of being pulled onto it.
    if (HasTargetPoint && distance(h.point, TargetPoint) < MinTargetDistance) return false;
    return true;
}

Vec3 AS_ActionCamera::keepClear(Vec3 wanted) {
    PhysicsWorld* world = PhysicsWorld::find(gameObject().engine());
    const Vec3 before = wanted;
    // 1. Away from the target's body.
    if (HasTargetPoint) {
        const Vec3 d = wanted - TargetPoint;
        const float len = d.length();
        if (len < MinTargetDistance) {
            Vec3 dir = len > 1.0e-3f ? d / len : (lookAtPosition - TargetPoint);
            if (dir.lengthSq() < 1.0e-6f) dir = -transform().forward();
            wanted = TargetPoint + dir.normalized() * MinTargetDistance;
        }
    }
    if (world) {
        const LayerMask mask = ~layerBit(IgnoreCameraLayer);
        auto nearest = [&](Vec3 from, Vec3 dir, float len) -> const RaycastHit* {
            hits_.clear();
            world->raycastAll(from, dir, len, mask, hits_);
            const RaycastHit* best = nullptr;
            for (const RaycastHit& h : hits_)
                if (blocksView(h) && (!best || h.distance < best->distance)) best = &h;
            return best;
        };
        // 2. Out of the ground: probe down from above the spot (a ray that starts under the
        // terrain would never see it).
        const float top = std::max(wanted.y, lookAtPosition.y) + 2.f;
        const float probe = top - wanted.y + GroundClearance;
        if (const RaycastHit* g = nearest({wanted.x, top, wanted.z}, Vec3{0, -1, 0}, probe))
            if (wanted.y < g->point.y + GroundClearance) wanted.y = g->point.y + GroundClearance;
        // 3. In front of the first collider between the look-at point and the spot.
        const Vec3 to = wanted - lookAtPosition;
        const float len = to.length();
        if (len > 1.0e-3f) {
            const Vec3 dir = to / len;
            if (const RaycastHit* h = nearest(lookAtPosition, dir, len + Clearance))
                wanted = lookAtPosition + dir * std::max(h->distance - Clearance, 0.05f);
        }
    }
    onWallCollision = distance(wanted, before) > 1.0e-4f;
    return wanted;
}

void AS_ActionCamera::onDisable() {
    if (jittered_) transform().setRotation(shakeAim_);
    shakeLeft_ = 0.f;
    jittered_ = false;
    // Switched off in the middle of a shot: nothing would ever end the slow motion or give the
    // screen back, so do it now.
    if ((timeSetByASK || releasing_) && ownsTime()) {
        timeScaleTarget = 1.f;
        timeSetByASK = releasing_ = false;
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
    if (Camera* c = ownCamera()) c->setEnabled(true);
}

void AS_ActionCamera::setTarget() {
    InAction = true;
    takeOver();
    if (Camera* c = ownCamera()) c->setEnabled(true);
    if (auto* l = gameObject().getComponent<AudioListener>()) l->setEnabled(true);
}

void AS_ActionCamera::SetLookAtPosition(Vec3 pos) {
    lookAtPosition = pos;
    ObjectLookAt.reset();
}

void AS_ActionCamera::Slowmotion(float timescale, float slowduration) {
    timeScaleTarget = std::max(timescale, 0.f);
    timeSetByASK = true;
    releasing_ = false;
    SlowTimeDuration = slowduration;
    slowtimeTemp = now(*this);
}

void AS_ActionCamera::SlowmotionOnce(float timescale, float slowduration) {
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
    SetPosition(position - transform().forward() * (Length * LengthMult), blend);
}

void AS_ActionCamera::SetPositionBehind(Vec3 position, Vec3 heading, float side, bool blend) {
    Vec3 h = heading.lengthSq() > 1.0e-6f ? heading.normalized() : transform().forward();
    Vec3 right = cross(Vec3::up(), h);
    right = right.lengthSq() > 1.0e-6f ? right.normalized() : Vec3::right();
    SetPosition(position - h * (Length * LengthMult) + right * side + Vec3::up() * FollowRise, blend);
}

void AS_ActionCamera::SetTargetPoint(Vec3 p) {
    TargetPoint = p;
    HasTargetPoint = true;
}

void AS_ActionCamera::ClearTarget() {
    Follow = InAction = HitTarget = Detected = HasTargetPoint = false;
    ObjectFollowing.reset();
    ObjectLookAtRoot.reset();
    ObjectLookAt.reset();
    LengthMult = 1.f;
    lengthCast = 0.f;
    CameraOffset = LookAtOffset = Vec3{};
    FOVTarget = fovTemp;
    restore();
}

void AS_ActionCamera::SkipShot() {
    for (auto& p : ActionPresets)
        if (AS_ActionPreset* preset = p.get()) preset->OnSkip();
    timeScaleTarget = 1.f;
    timeSetByASK = releasing_ = false;
    if (ownsTime()) setTimeScale(1.f);
    ClearTarget();
    Skipped = true;
}

void AS_ActionCamera::takeOver() {
    if (cameraTemp) return;
    takenFrame_ = gameObject().engine().time().frameCount;
    cams_.clear();
    cameraEnabledTemp_.clear();
    audiolistenerEnabledTemp_.clear();
    auto save = [this](Camera* c) {
        AudioListener* l = c->gameObject().getComponent<AudioListener>();
        cams_.emplace_back(c);
        cameraEnabledTemp_.push_back(c->enabled());
        audiolistenerEnabledTemp_.push_back(l && l->enabled());
        c->setEnabled(false);
        if (l) l->setEnabled(false);
    };
    // Each camera on an active object, on or off (as findObjectsOfType lists them), from the
    // render world's list rather than a walk of the scene: the screen is taken over on the frame
    // of a shot.
    for (Camera* c : RenderWorld::of(gameObject().engine()).everyCamera())
        if (c->gameObject().activeInHierarchy()) save(c);
    cameraTemp = true;
    hideHud();
}

CanvasGroup* AS_ActionCamera::hudFade() {
    MissionHud* hud = MissionHud::current();
    if (!hud) return nullptr;
    CanvasGroup* g = hud->gameObject().getComponent<CanvasGroup>();
    return g ? g : hud->gameObject().addComponent<CanvasGroup>();
}

void AS_ActionCamera::hideHud() {
    if (hudHidden_) return;
    CanvasGroup* g = hudFade();
    if (!g) return;
    hudGroup_ = g;
    hudAlpha_ = g->alpha;
    hudBlocks_ = g->blocksRaycasts;
    g->alpha = 0.f;
    g->blocksRaycasts = false;
    hudHidden_ = true;
}

void AS_ActionCamera::showHud() {
    if (!hudHidden_) return;
    hudHidden_ = false;
    if (CanvasGroup* g = hudGroup_.get()) {
        g->alpha = hudAlpha_;
        g->blocksRaycasts = hudBlocks_;
    }
    hudGroup_.reset();
}

void AS_ActionCamera::restore() {
    if (!cameraTemp) return;
    // Every saved camera that still exists gets its state back, even when cameras came or went
    // during the shot: leaving the scope camera off would leave the player without a view.
    // Those that go off first, then those that come on: never more cameras on at once than
    // before or after (the renderer's camera list keeps the room it had).
    for (bool on : {false, true})
        for (size_t i = 0; i < cams_.size(); ++i) {
            Camera* c = cams_[i].get();
            if (!c || cameraEnabledTemp_[i] != on) continue;
            c->setEnabled(on);
            if (auto* l = c->gameObject().getComponent<AudioListener>()) l->setEnabled(audiolistenerEnabledTemp_[i]);
        }
    cams_.clear();
    cameraTemp = false;
    showHud();
}

}  // namespace mk
