#include "game/combat/bullet/as_bullet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/data/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/bullet/as_bullet_hiter.h"
#include "game/combat/bullet/as_sniper_kit.h"
#include "game/combat/bullet/bullet_links.h"
#include "game/combat/rifle/gun.h"
#include "game/core/reuse_pool.h"

namespace mk {

namespace {

// Every layer except 2, 4, 26, 27 and 29 (ignore-raycast, water and the game's own
// camera and effect layers).
constexpr LayerMask kBulletMask = 0xd3ffffebu;

bool tagIn(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

Quat along(Vec3 v) {
    const Vec3 d = v.normalized();
    // Straight up or down has no heading; keep the up hint off the direction.
    const Vec3 up = std::fabs(d.y) > 0.999f ? Vec3::forward() : Vec3::up();
    return Quat::lookRotation(d, up);
}

}  // namespace

BulletEventReceiver* AS_Bullet::preset() const {
    return dynamic_cast<BulletEventReceiver*>(actionPreset.get());
}

bool AS_Bullet::ignores(const GameObject& g) const { return tagIn(IgnoreTag, g.tag()); }

bool AS_Bullet::isSelf(const Collider& c) const {
    const GameObject& g = c.gameObject();
    return &g == &gameObject() || g.isDescendantOf(gameObject());
}

bool AS_Bullet::endsBullet(const GameObject& g) const { return DestroyWhenHit || tagIn(DestroyerTag, g.tag()); }

void AS_Bullet::awake() {
    // Room for what one flight's tests meet; a bullet is fired many times (the reuse pool).
    constexpr size_t kRoom = 32;
    hittedList.reserve(kRoom);
    hits_.reserve(kRoom);
    candidates_.reserve(kRoom);
    near_.reserve(kRoom);
    if (!ParticleHit.empty()) {
        Engine& e = gameObject().engine();
        ReusePool::of(e).reserve(ParticleHit.name,
                                 effectsOutAtOnce(e, effectHold(e, ParticleHit.name, kHitEffectLife), 4));
    }
}

float AS_Bullet::effectHold(GameObject& fx, float hold) {
    float longest = 0;
    bool other = false;  // something else that shows (a mesh, a light): it keeps the full hold
    auto look = [&](GameObject& g) {
        g.forEachComponent<Component>([&](Component* c) {
            if (auto* ps = dynamic_cast<ParticleSystem*>(c))
                longest = std::max(longest, ps->playLength());
            else if (dynamic_cast<MeshRenderer*>(c) || dynamic_cast<LineRenderer*>(c) || dynamic_cast<Light*>(c) ||
                     dynamic_cast<AudioSource*>(c))
                other = true;
        });
    };
    look(fx);
    fx.forEachDescendant(look);
    // A little over the last particle's life, for the frame it dies in.
    constexpr float kMargin = 0.1f;
    return other || longest <= 0 ? hold : std::min(hold, longest + kMargin);
}

float AS_Bullet::effectHold(Engine& e, std::string_view name, float hold) {
    ReusePool& pool = ReusePool::of(e);
    pool.reserve(name, 1);
    float h = hold;
    bool seen = false;
    pool.forEachResting(name, nullptr, [&](GameObject& g) {
        if (!seen) h = effectHold(g, hold);
        seen = true;
    });
    return h;
}

namespace {

// The guns on active objects, as effectsOutAtOnce found them last, per engine. Every hit zone
// asks when it starts, and a level of a thousand soldiers starts ten thousand zones in one frame:
// a walk of the whole scene for each made starting it quadratic (over a minute). They are looked
// for again once a gun was made, destroyed, equipped or stowed, an object destroyed, the scene
// changed or a frame passed; within a frame, only a gun whose parent was activated after the
// first question would be missed until the next.
struct GunsInScene : EngineSystem {
    uint64_t census = 0, deaths = 0;
    const Scene* scene = nullptr;
    int64_t frame = -1;
    std::vector<Ref<Gun>> guns;

    const std::vector<Ref<Gun>>& of(Engine& e) {
        const uint64_t c = Gun::censusChanges(), d = Object::deathCount();
        const Scene* s = &e.scenes().activeScene();
        const int64_t f = e.time().frameCount;
        if (c != census || d != deaths || s != scene || f != frame) {
            census = c;
            deaths = d;
            scene = s;
            frame = f;
            guns.clear();
            for (Gun* g : e.findObjectsOfType<Gun>()) guns.emplace_back(g);
        }
        return guns;
    }
};

}  // namespace

size_t AS_Bullet::effectsOutAtOnce(Engine& e, float hold, size_t fallback) {
    double most = 0;
    GunsInScene* found = e.systemOr<GunsInScene>([] { return std::make_unique<GunsInScene>(); });
    for (const Ref<Gun>& ref : found->of(e)) {
        const Gun* g = ref.get();
        // A gun stowed or taken off since no longer counts.
        if (!g || !g->gameObject().activeInHierarchy() || !g->Active) continue;
        const double shots = std::ceil(std::max(hold, 0.f) / g->shotInterval()) + 1.0;
        most = std::max(most, shots * std::max(g->BulletNum, 1));
    }
    // A bound for a fast gun with many bullets a shot: what more it needs is made on demand.
    constexpr double kMost = 96;
    return most > 0 ? static_cast<size_t>(std::min(most, kMost)) : fallback;
}

void AS_Bullet::start() {
    // A bullet the pool made in advance rests until it is handed out.
    if (!resting_) launch();
}

void AS_Bullet::restart() {
    hited = firsthited = destroyed = targetdetected = false;
    actionPreset.reset();
    pointShoot = initialPosition = initialVelocity = initialDirection = latestPosition = Vec3{};
    hittedList.clear();
    targetLocked.reset();
    targetLockedOffset = Vec3{};
    runningmMagnitude = 0.2f;
    hitcount = 0;
    launched_ = endSent_ = false;
}

void AS_Bullet::reused() {
    restart();
    resting_ = false;
}

void AS_Bullet::rest() {
    // Whoever watched this shot (the bullet camera, the gun's last bullets) sees it gone.
    gameObject().endRefs();
    Engine& e = gameObject().engine();
    for (Ref<GameObject>& f : flows_)
        if (GameObject* g = f.get(); g && g->isDescendantOf(gameObject())) e.destroy(g);
    flows_.clear();
    restart();
    resting_ = true;
}

void AS_Bullet::retire(float delay) { ReusePool::of(gameObject().engine()).release(&gameObject(), delay); }

void AS_Bullet::launch() {
    if (launched_) return;
    launched_ = true;
    Engine& e = gameObject().engine();
    if (AS_Environment* env = AS_SniperKit::of(gameObject().engine()).Environment.get()) WindSpeed = env->WindSpeed;

    body_ = Ref<Rigidbody>(gameObject().getComponent<Rigidbody>());
    targetLocked.reset();
    initialPosition = transform().position();

    // The bullet camera of the scene, when one is live, chooses who hears about this bullet.
    if (BulletCameraSource* cam = e.findObjectOfType<BulletCameraSource>()) {
        BulletEventReceiver* p = cam->GetPresets();
        actionPreset = Ref<Component>(dynamic_cast<Component*>(p));
        if (BulletEventReceiver* r = preset()) r->Shoot(*this);
    }

    if (MeshRenderer* mr = gameObject().getComponentInChildren<MeshRenderer>(true)) mr->setEnabled(true);
    initialDirection = transform().forward();
    initialVelocity = initialDirection * MuzzleVelocity;
    pointShoot = latestPosition = transform().position();

    Rigidbody* rb = body_.get();
    if (rb) {
        rb->setMass(1.f);
        rb->setDrag(0.f);
        rb->setAngularDrag(0.f);
        rb->setConstraints(ConstraintsNone);
    }

    if (!RayShoot(true)) {
        if (rb && rb->useGravity())
            trajectoryPrediction();
        else
            straightLookAhead();
    }

    retire(LifeTime);
    if (rb) rb->setVelocity(initialVelocity);
    transform().setRotation(along(initialVelocity));
}

void AS_Bullet::fixedUpdate() {
    if (!launched_) return;
    Rigidbody* rb = body_.get();
    const float dt = gameObject().engine().time().deltaTime();
    Vec3 v = rb ? rb->velocity() : initialVelocity;
    if (GameObject* target = targetLocked.get(); target && Homing)
        v = (target->transform().position() + targetLockedOffset - transform().position()).normalized() * MuzzleVelocity;
    v += WindSpeed * dt;
    if (rb) rb->setVelocity(v);
    if (v.lengthSq() > 0.f) transform().setRotation(along(v));

    if (!destroyed) {
        // The stretch flown since the last step. (Measured here rather than per frame: a frame
        // without a physics step would otherwise shrink the next test to its minimum length.)
        const float flown = distance(transform().position(), latestPosition);
        runningmMagnitude = flown > 0.f ? flown : 0.2f;
        if (!RayShoot(false)) runningLookAhead();
    }
    latestPosition = transform().position();
}

void AS_Bullet::trace(Vec3 origin, Vec3 dir, float length) {
    if (lineRenderer.empty()) return;
    Engine& e = gameObject().engine();
    GameObject* g = Templates::instantiate(e, lineRenderer.name, origin, Quat::identity());
    if (!g) return;
    char name[160];
    std::snprintf(name, sizeof name, "laser %g direction (%.2f, %.2f, %.2f)", static_cast<double>(length),
                  static_cast<double>(dir.x), static_cast<double>(dir.y), static_cast<double>(dir.z));
    g->setName(name);
    if (LineRenderer* lr = g->getComponent<LineRenderer>()) {
        lr->useWorldSpace = true;
        lr->setPositions({origin, origin + dir * length});
    }
    e.destroy(g, 10.f);
}

bool AS_Bullet::RayShoot(bool first) {
    Engine& e = gameObject().engine();
    Vec3 dir;
    float length;
    if (first) {
        dir = initialDirection;
        length = FirstRaylength;
    } else {
        const Rigidbody* rb = body_.get();
        dir = (rb ? rb->velocity() : initialVelocity).normalized();
        length = runningmMagnitude;
    }
    if (dir == Vec3{}) dir = transform().forward();
    length = std::max(length, 2.f);
    const Vec3 origin = first ? initialPosition : transform().position() - dir * length;
    trace(origin, dir, length);

    PhysicsWorld& world = PhysicsWorld::of(e);
    world.raycastAll(origin, dir, length, kBulletMask, hits_);
    candidates_.clear();
    for (size_t i = 0; i < hits_.size(); ++i) {
        const RaycastHit& h = hits_[i];
        if (!h.collider) continue;
        // Only what lies within 60° of the shot: nothing behind or beside the muzzle.
        if (dot((h.point - initialPosition).normalized(), initialDirection) <= 0.5f) continue;
        if (ignores(h.collider->gameObject()) || isSelf(*h.collider)) continue;
        bool seen = false;
        for (auto& c : hittedList)
            if (c.get() == h.collider) seen = true;
        if (seen) continue;
        hittedList.emplace_back(h.collider);
        candidates_.push_back({i, distance(initialPosition, h.point)});
    }
    // Nearest first, ties in ray order: an insertion sort, which needs no buffer (a ray meets a
    // handful of colliders).
    for (size_t i = 1; i < candidates_.size(); ++i)
        for (size_t j = i; j > 0 && candidates_[j].distance < candidates_[j - 1].distance; --j)
            std::swap(candidates_[j], candidates_[j - 1]);

    bool any = false;
    ReusePool& pool = ReusePool::of(e);  // the hit effects come from it
    for (const Candidate& cand : candidates_) {
        if (hitcount >= HitCountMax || destroyed) break;
        const RaycastHit& h = hits_[cand.index];
        GameObject& struck = h.collider->gameObject();
        any = true;
        (first ? firsthited : hited) = true;
        targetLocked.reset();
        if (h.rigidbody) h.rigidbody->addForce(dir * static_cast<float>(HitForce));

        const Quat struckRot = h.transform ? h.transform->rotation() : Quat::identity();
        GameObject* fx = nullptr;
        GameObject* flow = nullptr;
        float fxLife = kHitEffectLife, flowLife = 3.f;
        if (AS_BulletHiter* hiter = struck.getComponent<AS_BulletHiter>()) {
            if (!hiter->ParticleHit.empty()) fx = pool.take(hiter->ParticleHit.name, h.point, struckRot);
            if (!hiter->ParticleFlow.empty())
                flow = Templates::instantiate(e, hiter->ParticleFlow.name, transform().position(),
                                              transform().rotation(), &gameObject());
            if (BulletEventReceiver* p = preset(); p && !firsthited) p->TargetHited(*this, *hiter, h.point);
            hiter->OnHit(h, *this);
            fxLife = hiter->ParticleLifeTime;
            flowLife = hiter->ParticleParticleFlowLifeTime;
        } else if (!ParticleHit.empty()) {
            fx = pool.take(ParticleHit.name, h.point, struckRot);
        }

        // Hit components and damage handlers may have removed things; the struck object
        // stays until the end of the frame, so the messages are safe.
        struck.sendMessageUpwards(DamageMethodName, Value(static_cast<float>(Damage)));
        gameObject().sendMessageUpwards(DoHitMethodName);

        if (fx) {
            if (h.normal.lengthSq() > 0.f) fx->transform().setRotation(along(h.normal));
            if (ParticleSticky) fx->setParent(&struck, true);
            pool.release(fx, effectHold(*fx, fxLife));
        }
        if (flow) {
            e.destroy(flow, flowLife);
            flows_.emplace_back(flow);
        }

        ++hitcount;
        if (DestroyWhenHit || hitcount >= HitCountMax || tagIn(DestroyerTag, struck.tag())) destroyed = true;
    }
    if (destroyed) end();
    return any;
}

void AS_Bullet::end() {
    if (endSent_) return;
    endSent_ = true;
    if (BulletEventReceiver* p = preset()) p->OnBulletDestroy();
    retire(DestroyDuration);
}

AS_BulletHiter* AS_Bullet::lookAheadTarget(const RaycastHit& h, bool& stop) const {
    stop = false;
    if (!h.collider || isSelf(*h.collider)) return nullptr;
    GameObject& g = h.collider->gameObject();
    if (ignores(g)) return nullptr;
    AS_BulletHiter* hiter = g.getComponent<AS_BulletHiter>();
    if (!hiter) stop = endsBullet(g);
    return hiter;
}

void AS_Bullet::straightLookAhead() {
    PhysicsWorld& world = PhysicsWorld::of(gameObject().engine());
    world.raycastAll(transform().position(), transform().forward(), DetectorLength, kBulletMask, hits_);
    for (const RaycastHit& h : hits_) {
        bool stop = false;
        AS_BulletHiter* hiter = lookAheadTarget(h, stop);
        if (stop) break;
        if (!hiter) continue;
        if (BulletEventReceiver* p = preset(); p && !firsthited) p->FirstDetected(*this, *hiter, h.point);
    }
}

void AS_Bullet::runningLookAhead() {
    PhysicsWorld& world = PhysicsWorld::of(gameObject().engine());
    world.raycastAll(transform().position(), transform().forward(), RunningRaylength, kBulletMask, hits_);
    for (const RaycastHit& h : hits_) {
        bool stop = false;
        AS_BulletHiter* hiter = lookAheadTarget(h, stop);
        if (stop) break;
        if (!hiter) continue;
        if (!firsthited && !targetdetected) {
            if (BulletEventReceiver* p = preset()) p->TargetDetected(*this, *hiter, h.point);
        }
        targetdetected = true;
        targetLocked.reset();
    }
}

namespace {

// One step of the launch prediction: about one metre of flight under gravity and wind.
struct FlightStep {
    Vec3 g, wind;
    float dt;
    Vec3 next(Vec3 pos, Vec3& v) const {
        const Vec3 n = pos + v * dt + g * (0.5f * dt * dt);
        v += g * dt + wind * dt;
        return n;
    }
};

}  // namespace

void AS_Bullet::trajectoryPrediction() {
    const float speed = initialVelocity.length();
    if (speed <= 0.f) return;
    PhysicsWorld& world = PhysicsWorld::of(gameObject().engine());
    const Rigidbody* rb = body_.get();
    // Steps of about one metre of flight each; each tests the short chord it flew.
    const FlightStep step{rb && rb->useGravity() ? world.gravity() : Vec3{}, WindSpeed, 1.f / speed};
    Vec3 pos = initialPosition;
    Vec3 v = initialVelocity;
    const int steps = static_cast<int>(std::min(DetectorLength, 1e6f));
    RaycastHit nearest;
    int i = 0;
    for (; i < steps; ++i) {
        const Vec3 next = step.next(pos, v);
        const Vec3 chord = next - pos;
        const float len = chord.length();
        if (len > 0.f && world.raycast(pos, chord, len, kBulletMask, nearest)) {
            bool stop = false;
            AS_BulletHiter* hiter = lookAheadTarget(nearest, stop);
            if (!hiter && !stop) {
                // The nearest thing is passed through (ignored, or the bullet itself): look at
                // everything on this chord instead.
                world.raycastAll(pos, chord, len, kBulletMask, hits_);
                for (const RaycastHit& h : hits_) {
                    hiter = lookAheadTarget(h, stop);
                    if (hiter || stop) {
                        nearest = h;
                        break;
                    }
                }
            }
            if (hiter) {
                GameObject& target = hiter->gameObject();
                targetLocked = Ref<GameObject>(&target);
                targetLockedOffset = nearest.point - target.transform().position();
                if (BulletEventReceiver* p = preset(); p && !firsthited) p->FirstDetected(*this, *hiter, nearest.point);
                return;
            }
            if (stop) break;
        }
        pos = next;
    }
    nearMissLookAhead(i + 1);
}

void AS_Bullet::nearMissLookAhead(int steps) {
    BulletEventReceiver* p = preset();
    if (!p || firsthited || NearMissRadius <= 0.f) return;
    const float speed = initialVelocity.length();
    PhysicsWorld& world = PhysicsWorld::of(gameObject().engine());
    const Rigidbody* rb = body_.get();
    const FlightStep step{rb && rb->useGravity() ? world.gravity() : Vec3{}, WindSpeed, 1.f / speed};
    Vec3 pos = initialPosition;
    Vec3 v = initialVelocity;
    // Spheres a radius apart cover the path; the first stretch is the muzzle's own.
    const int stride = std::max(1, static_cast<int>(NearMissRadius));
    for (int i = 0; i < steps; ++i) {
        pos = step.next(pos, v);
        if (i % stride != 0 || distance(pos, initialPosition) < FirstRaylength) continue;
        world.overlapSphere(pos, NearMissRadius, kBulletMask, near_);
        for (Collider* c : near_) {
            if (!c || isSelf(*c) || ignores(c->gameObject())) continue;
            if (AS_BulletHiter* hiter = c->gameObject().getComponent<AS_BulletHiter>()) {
                p->FirstDetected(*this, *hiter, c->transform().position());
                return;
            }
        }
    }
}

}  // namespace mk
