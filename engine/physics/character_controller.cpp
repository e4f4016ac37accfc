#include "engine/physics/character_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/capsule_sweep.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/primitive_colliders.h"

namespace mk {

namespace {

// Colliders the capsule walks against: solid, not part of its own object tree, and allowed to
// meet it by layer and ignore list.
bool blocks(const CharacterController& self, const Collider* c, PhysicsWorld& w) {
    if (!c || c == &self || c->isTrigger()) return false;
    if (c->inTreeOf(self.gameObject())) return false;
    return w.pairAllowed(self, *c);
}

// Broadphase-level skip of what can never block: the capsule itself and colliders that are
// their own Bullet objects (static shapes, other capsules) which blocks() turns away. Testing
// the shapes first would be wasted, and costly: the soldier's own hit zones sit inside its
// capsule, so every query would solve their penetration for nothing. Parts of bodies are
// judged per part once met.
bool mayBlock(const CharacterController& self, const btBroadphaseProxy* proxy, PhysicsWorld& w) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self.collisionObject()) return false;
    if (o->getUserIndex() != bt::kCollider) return true;
    return blocks(self, static_cast<const Collider*>(o->getUserPointer()), w);
}

// Whether a collider's own object's shape, where it is now, meets the box lo..hi. Its
// broadphase box may have room to spare (PhysicsWorld::refreshBounds); this is the box a tight
// one would be, so the costly tests below run only where they ran with tight boxes. Bodies'
// boxes are tight already.
bool shapeMeets(const btCollisionObject* o, const btVector3& lo, const btVector3& hi) {
    if (o->getUserIndex() != bt::kCollider) return true;
    btVector3 a, b;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), a, b);
    const btScalar t = gContactBreakingThreshold;
    return a.x() - t <= hi.x() && b.x() + t >= lo.x() && a.y() - t <= hi.y() && b.y() + t >= lo.y() &&
           a.z() - t <= hi.z() && b.z() + t >= lo.z();
}

// Passes on only the candidates that may block the capsule.
struct Blocking : btBroadphaseAabbCallback {
    const CharacterController* self = nullptr;
    PhysicsWorld* world = nullptr;
    btBroadphaseAabbCallback* next = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        if (mayBlock(*self, proxy, *world)) next->process(proxy);
        return true;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const CharacterController* self = nullptr;
    PhysicsWorld* world = nullptr;
    btVector3 dir;
    btVector3 normal{0, 0, 0};
    bool hit = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return mayBlock(*self, proxy, *world); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = PhysicsWorld::colliderOf(r.m_hitCollisionObject, part);
        if (!blocks(*self, c, *world)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        offer(r.m_hitFraction, n);
        return m_closestHitFraction;
    }
    void offer(float fraction, const btVector3& n) {
        // Surfaces the motion leaves or runs along do not stop it.
        if (n.dot(dir) > -1e-4f) return;
        if (fraction < m_closestHitFraction) {
            m_closestHitFraction = fraction;
            normal = n;
            hit = true;
        }
    }
};

// The capsule's segment and radius, placed at `at`.
capsule::Capsule segmentOf(const btCapsuleShape& shape, const btTransform& at) {
    const btVector3 half = at.getBasis().getColumn(shape.getUpAxis()) * shape.getHalfHeight();
    return {bt::vec(at.getOrigin() + half), bt::vec(at.getOrigin() - half), shape.getRadius()};
}

// Triangle meshes and height fields standing as their own objects: met triangle by triangle in
// closed form (capsule_sweep.h) instead of by Bullet's stepping convex cast.
bool ownTriangles(const btCollisionObject* o) {
    const int type = o->getCollisionShape()->getShapeType();
    return o->getUserIndex() == bt::kCollider &&
           (type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == TERRAIN_SHAPE_PROXYTYPE);
}

// Hands cb the triangles of a mesh or height field whose boxes may meet lo..hi (shape frame): by
// cell for a grid mesh, else through the shape's own tree or cells.
void visitTriangles(const btCollisionObject* o, btTriangleCallback& cb, const btVector3& lo, const btVector3& hi) {
    const btCollisionShape* shape = o->getCollisionShape();
    // Only MeshCollider makes triangle-mesh shapes.
    if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE &&
        static_cast<const MeshCollider*>(static_cast<const Collider*>(o->getUserPointer()))
            ->gridTriangles(bt::vec(lo), bt::vec(hi), cb))
        return;
    static_cast<const btConcaveShape*>(shape)->processAllTriangles(&cb, lo, hi);
}

// The capsule's segment in a triangle shape's own frame, and the box around it grown by `reach`.
struct LocalCapsule {
    capsule::Capsule cap;
    btVector3 lo, hi;
    LocalCapsule(const capsule::Capsule& world, const btTransform& shapeAt, Vec3 motion, float reach) {
        const btTransform inv = shapeAt.inverse();
        cap = {bt::vec(inv * bt::vec(world.a)), bt::vec(inv * bt::vec(world.b)), world.radius};
        const Vec3 d = bt::vec(inv.getBasis() * bt::vec(motion));
        const Vec3 mn = minVec(minVec(cap.a, cap.b), minVec(cap.a + d, cap.b + d));
        const Vec3 mx = maxVec(maxVec(cap.a, cap.b), maxVec(cap.a + d, cap.b + d));
        const float g = cap.radius + reach;
        lo = bt::vec(mn - Vec3{g, g, g});
        hi = bt::vec(mx + Vec3{g, g, g});
    }
};

struct TriangleSweep : btTriangleCallback {
    capsule::Capsule cap;
    Vec3 motion, dir;
    float best = 1;
    bool hit = false;
    Vec3 normal{};
    void processTriangle(btVector3* v, int, int) override {
        const Vec3 tri[3] = {bt::vec(v[0]), bt::vec(v[1]), bt::vec(v[2])};
        capsule::Contact c;
        if (!capsule::sweep(cap, motion, tri, best, c)) return;
        if (dot(c.normal, dir) > -1e-4f) return;  // as SweepCallback::offer
        best = c.t;
        normal = c.normal;
        hit = true;
    }
};

// Sweeps against the blocking shapes whose boxes meet the box the capsule sweeps through.
struct SweepCandidates : btBroadphaseAabbCallback {
    SweepCallback* cb = nullptr;
    const btCapsuleShape* shape = nullptr;
    btTransform from, to;
    capsule::Capsule start;
    Vec3 motion;
    btVector3 lo, hi;  // the box the capsule sweeps through

    bool process(const btBroadphaseProxy* proxy) override {
        if (cb->m_closestHitFraction <= 0) return true;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!ownTriangles(o)) {
            if (!shapeMeets(o, lo, hi)) return true;
            btCollisionWorld::objectQuerySingle(shape, from, to, o, o->getCollisionShape(),
                                                o->getWorldTransform(), *cb, 0.f);
            return true;
        }
        const btTransform& at = o->getWorldTransform();
        LocalCapsule local(start, at, motion, 0.f);
        TriangleSweep tris;
        tris.cap = local.cap;
        tris.motion = bt::vec(at.getBasis().transpose() * bt::vec(motion));
        tris.dir = tris.motion.normalized();
        tris.best = cb->m_closestHitFraction;
        visitTriangles(o, tris, local.lo, local.hi);
        if (tris.hit) cb->offer(tris.best, at.getBasis() * bt::vec(tris.normal));
        return true;
    }
};

// Whether any triangle of a mesh or height field comes within `reach` of the capsule's surface.
struct TrianglesNear : btTriangleCallback {
    capsule::Capsule cap;
    float reach = 0;
    bool near = false;
    void processTriangle(btVector3* v, int, int) override {
        if (near) return;
        const Vec3 tri[3] = {bt::vec(v[0]), bt::vec(v[1]), bt::vec(v[2])};
        near = capsule::within(cap, tri, reach);
    }
};

// The change clock of a neighbour found in the broadphase (a collider's own object or a body).
uint64_t changedAtOf(const btCollisionObject* o) {
    if (o->getUserIndex() == bt::kCollider) return static_cast<const Collider*>(o->getUserPointer())->changedAt();
    return static_cast<const Rigidbody*>(o->getUserPointer())->changedAt();
}

// Whether a neighbour's box meets the box lo..hi: a collider's shape's own box, a body's box as
// Bullet keeps it (with room).
bool neighbourMeets(const btCollisionObject* o, const btVector3& lo, const btVector3& hi) {
    btVector3 a, b;
    if (o->getUserIndex() == bt::kCollider) {
        o->getCollisionShape()->getAabb(o->getWorldTransform(), a, b);
    } else {
        a = o->getBroadphaseHandle()->m_aabbMin;
        b = o->getBroadphaseHandle()->m_aabbMax;
    }
    return a.x() <= hi.x() && b.x() >= lo.x() && a.y() <= hi.y() && b.y() >= lo.y() && a.z() <= hi.z() &&
           b.z() >= lo.z();
}

// Whether a broadphase neighbour (a collider's own object or a body) can block the capsule.
bool blocksAsNeighbour(const CharacterController& self, const btCollisionObject* o, PhysicsWorld& w) {
    if (o == self.collisionObject()) return false;
    if (o->getUserIndex() == bt::kCollider) return blocks(self, static_cast<const Collider*>(o->getUserPointer()), w);
    if (o->getUserIndex() != bt::kBody) return false;
    for (const Collider* c : static_cast<const Rigidbody*>(o->getUserPointer())->colliders())
        if (blocks(self, c, w)) return true;
    return false;
}

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    static constexpr float kNearReach = 1e-3f;  // well over the depth a push starts at
    const CharacterController* self = nullptr;
    PhysicsWorld* world = nullptr;
    btVector3 push{0, 0, 0};
    float deepest = 0;
    btVector3 deepestNormal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return mayBlock(*self, proxy, *world) && mayPush(proxy);
    }
    bool mayPush(const btBroadphaseProxy* proxy) const {
        // A mesh or height field whose triangles all keep clear of the capsule cannot push it:
        // found in closed form, Bullet's contact test is then skipped for it.
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!ownTriangles(o)) return true;
        const btCollisionObject* me = self->collisionObject();
        const auto* shape = static_cast<const btCapsuleShape*>(me->getCollisionShape());
        LocalCapsule local(segmentOf(*shape, me->getWorldTransform()), o->getWorldTransform(), {}, kNearReach);
        TrianglesNear near;
        near.cap = local.cap;
        near.reach = kNearReach;
        visitTriangles(o, near, local.lo, local.hi);
        return near.near;
    }

    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* a, int, int ia,
                             const btCollisionObjectWrapper* b, int, int ib) override {
        bool selfIsA = a->getCollisionObject() == self->collisionObject();
        const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
        Collider* c = PhysicsWorld::colliderOf(other, selfIsA ? ib : ia);
        if (!blocks(*self, c, *world)) return 0;
        float d = pt.getDistance();
        if (d >= -1e-4f) return 0;
        // m_normalWorldOnB points from B toward A.
        btVector3 n = selfIsA ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
        if (-d > deepest) {
            deepest = -d;
            deepestNormal = n;
        }
        push += n * (-d);
        return 0;
    }
};

}  // namespace

void CharacterController::setRadius(float r) {
    radius_ = r;
    settingsChanged();
}

void CharacterController::setHeight(float h) {
    height_ = h;
    settingsChanged();
}

void CharacterController::setCenter(Vec3 c) {
    center_ = c;
    settingsChanged();
}

btCollisionShape* CharacterController::makeShape(Vec3 scale) {
    return makeCapsuleShape(radius_, height_, 1, scale, *this);
}

Vec3 CharacterController::capsuleCentre() const { return transform().transformPoint(center_); }

void CharacterController::place(Vec3 capsuleCentreWorld) {
    Transform& t = transform();
    Vec3 offset = t.transformPoint(center_) - t.position();
    t.setPosition(capsuleCentreWorld - offset);
    if (btCollisionObject* o = collisionObject()) {
        // Others meet a capsule by its centre and axis only; a turn about its axis is no change.
        const btTransform& was = o->getWorldTransform();
        const bool changed = bt::vec(was.getOrigin()) != capsuleCentreWorld ||
                             bt::vec(was.getBasis().getColumn(1)) != t.rotation() * Vec3::up();
        o->setWorldTransform(bt::xform(capsuleCentreWorld, t.rotation()));
        syncedPos_ = t.position();
        syncedRot_ = t.rotation();
        if (changed) changedAt_ = world_->nextChange();
        world_->bullet().updateSingleAabb(o);
        world_->boxMade(*o);
    }
}

void CharacterController::heard(const btCollisionObject* self, const btCollisionObject* other) {
    if (self->getUserIndex2() != bt::kCapsule) return;
    auto* cc = static_cast<CharacterController*>(static_cast<Collider*>(self->getUserPointer()));
    if (!cc->rest_.listening) return;
    // Its own hit zones come and go around it as the soldier sways; they never block it.
    if (other->getUserIndex() == bt::kCollider &&
        static_cast<const Collider*>(other->getUserPointer())->inTreeOf(cc->gameObject()))
        return;
    cc->rest_.listening = false;
}

bool CharacterController::survey(uint64_t since, Rest& r, uint32_t& count) {
    btCollisionObject* me = collisionObject();
    auto* proxy = static_cast<btDbvtProxy*>(me->getBroadphaseHandle());
    const btVector3 lo = bt::vec(r.lo), hi = bt::vec(r.hi);
    // Listening needs the capsule's node in the broadphase tree to hold the rest box: a shape
    // that comes to meet the rest box then meets that node, and Bullet tells. Then every
    // neighbour whose node meets it is noted.
    auto* broadphase = world_->bullet().getBroadphase();
    const btDbvtVolume& node = proxy->leaf->volume;
    const bool canListen = node.Contain(btDbvtVolume::FromMM(lo, hi));
    struct Visit : btBroadphaseAabbCallback {
        const CharacterController* self = nullptr;
        PhysicsWorld* world = nullptr;
        uint64_t since = 0;
        btVector3 lo, hi;  // the rest box
        Rest* rest = nullptr;
        uint32_t count = 0;
        bool moved = false, full = false;
        bool process(const btBroadphaseProxy* p) override {
            auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
            if (!blocksAsNeighbour(*self, o, *world)) return true;
            const bool met = neighbourMeets(o, lo, hi);
            if (met) {
                ++count;
                if (changedAtOf(o) > since) moved = true;
            }
            if (rest->nearCount < kMaxNear) rest->near[rest->nearCount++] = {o, met};
            else full = true;
            return !moved;
        }
    } visit;
    visit.self = this;
    visit.world = world_;
    visit.since = since;
    visit.lo = lo;
    visit.hi = hi;
    visit.rest = &r;
    r.nearCount = 0;
    if (canListen) broadphase->aabbTest(node.Mins(), node.Maxs(), visit);
    else broadphase->aabbTest(lo, hi, visit);
    count = visit.count;
    r.listening = canListen && !visit.moved && !visit.full;
    r.leaf = proxy->leaf;
    r.rules = world_->neighbourRules();
    r.parents = GameObject::parentChanges();
    r.layers = GameObject::layerChanges();
    return !visit.moved;
}

bool CharacterController::nearStill() const {
    const Rest& r = rest_;
    const auto* proxy = static_cast<const btDbvtProxy*>(collisionObject()->getBroadphaseHandle());
    if (proxy->leaf != r.leaf || world_->neighbourRules() != r.rules || GameObject::parentChanges() != r.parents ||
        GameObject::layerChanges() != r.layers)
        return false;
    const btVector3 lo = bt::vec(r.lo), hi = bt::vec(r.hi);
    for (int i = 0; i < r.nearCount; ++i) {
        const Near& n = r.near[i];
        if (changedAtOf(n.object) <= r.at) continue;
        if (n.met || neighbourMeets(n.object, lo, hi)) return false;
    }
    return true;
}

bool CharacterController::stillResting() {
    if (!rest_.valid || collisionObject() != rest_.object || changedAt_ > rest_.at) return false;
    if (capsuleCentre() != rest_.centre || transform().rotation() * Vec3::up() != rest_.up) return false;
    if (rest_.listening && nearStill()) return true;
    uint32_t count = 0;
    return survey(rest_.at, rest_, count) && count == rest_.neighbours;
}

CharacterController::Sweep CharacterController::sweep(Vec3 from, Vec3 to) const {
    Sweep s;
    Vec3 delta = to - from;
    float len = delta.length();
    const btCollisionObject* me = collisionObject();
    if (len < 1e-6f || !me) return s;
    SweepCallback cb;
    cb.self = this;
    cb.world = world_;
    cb.dir = bt::vec(delta / len);
    SweepCandidates visit;
    visit.cb = &cb;
    visit.shape = static_cast<const btCapsuleShape*>(shape());
    const btQuaternion rot = me->getWorldTransform().getRotation();
    visit.from = btTransform(rot, bt::vec(from));
    visit.to = btTransform(rot, bt::vec(to));
    visit.start = segmentOf(*visit.shape, visit.from);
    visit.motion = delta;
    btVector3 lo, hi, lo2, hi2;
    visit.shape->getAabb(visit.from, lo, hi);
    visit.shape->getAabb(visit.to, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    visit.lo = lo;
    visit.hi = hi;
    visitNearby(bt::vec(lo), bt::vec(hi), visit);
    if (!cb.hit) return s;
    s.hit = true;
    s.distance = cb.m_closestHitFraction * len;
    s.normal = bt::vec(cb.normal.normalized());
    return s;
}

void CharacterController::gatherNearby(Vec3 lo, Vec3 hi) {
    struct Collect : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } collect;
    collect.out = &nearby_.objects;
    Blocking blocking;
    blocking.self = this;
    blocking.world = world_;
    blocking.next = &collect;
    nearby_.objects.clear();
    // (A copied controller has no room yet: it gets the same.)
    if (nearby_.objects.capacity() < 64) nearby_.objects.reserve(64);
    world_->bullet().getBroadphase()->aabbTest(bt::vec(lo), bt::vec(hi), blocking);
    nearby_.lo = lo;
    nearby_.hi = hi;
    nearby_.valid = true;
}

void CharacterController::visitNearby(Vec3 lo, Vec3 hi, btBroadphaseAabbCallback& cb) const {
    const Nearby& n = nearby_;
    if (!(n.valid && lo.x >= n.lo.x && lo.y >= n.lo.y && lo.z >= n.lo.z && hi.x <= n.hi.x && hi.y <= n.hi.y &&
          hi.z <= n.hi.z)) {
        Blocking blocking;
        blocking.self = this;
        blocking.world = world_;
        blocking.next = &cb;
        world_->bullet().getBroadphase()->aabbTest(bt::vec(lo), bt::vec(hi), blocking);
        return;
    }
    for (const btCollisionObject* o : n.objects) {
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        const btVector3 &a = p->m_aabbMin, &b = p->m_aabbMax;
        if (a.x() <= hi.x && b.x() >= lo.x && a.y() <= hi.y && b.y() >= lo.y && a.z() <= hi.z && b.z() >= lo.z)
            cb.process(p);
    }
}

Vec3 CharacterController::depenetrate(Vec3 pos, bool& pushedUp) {
    pushedUp = false;
    float cosLimit = std::cos(std::clamp(slopeLimit, 0.f, 90.f) * kDeg2Rad);
    btCollisionObject* me = collisionObject();
    // Bullet's contact test, pair by pair over the candidates.
    struct PairTests : btBroadphaseAabbCallback {
        btCollisionWorld* world = nullptr;
        btCollisionObject* me = nullptr;
        PenetrationCallback* cb = nullptr;
        btVector3 lo, hi;  // the capsule's box
        bool process(const btBroadphaseProxy* proxy) override {
            if (!shapeMeets(static_cast<const btCollisionObject*>(proxy->m_clientObject), lo, hi)) return true;
            if (cb->mayPush(proxy))
                world->contactPairTest(me, static_cast<btCollisionObject*>(proxy->m_clientObject), *cb);
            return true;
        }
    };
    for (int iter = 0; iter < 4; ++iter) {
        me->setWorldTransform(bt::xform(pos, transform().rotation()));
        PenetrationCallback cb;
        cb.self = this;
        cb.world = world_;
        PairTests tests;
        tests.world = &world_->bullet();
        tests.me = me;
        tests.cb = &cb;
        btVector3 lo, hi;
        me->getCollisionShape()->getAabb(me->getWorldTransform(), lo, hi);
        tests.lo = lo;
        tests.hi = hi;
        visitNearby(bt::vec(lo), bt::vec(hi), tests);
        if (cb.deepest <= 1e-4f) break;
        Vec3 n = bt::vec(cb.deepestNormal);
        if (n.y >= cosLimit - 1e-4f) pushedUp = true;
        pos += n * cb.deepest;
    }
    return pos;
}

uint8_t CharacterController::move(Vec3 motion) {
    if (!bt::finite(motion)) {
        logOnce("physics.ccnan", LogLevel::Warning,
                "CharacterController: ignored a non-finite move on '" + gameObject().name() + "'");
        return flags_ = CollisionNone;
    }
    float dt = gameObject().engine().time().deltaTime();
    Vec3 start = capsuleCentre();
    if (!collisionObject()) {
        // Out of the world (inactive or a bad size): nothing to collide with.
        transform().setPosition(transform().position() + motion);
        velocity_ = dt > 0 ? motion / dt : Vec3{};
        grounded_ = false;
        return flags_ = CollisionNone;
    }
    Vec3 horizontal{motion.x, 0, motion.z};
    bool moving = horizontal.lengthSq() > 1e-12f;
    // At rest and asked to stay (or to press down onto ground it already touches): what the
    // full move would find again when nothing around changed. A turn about the capsule's axis
    // is still followed.
    const bool stay = !moving && motion.y <= 0;
    if (stay && (motion.y == 0 || rest_.touching) && stillResting()) {
        Transform& t = transform();
        if (t.rotation() != syncedRot_) {
            collisionObject()->setWorldTransform(bt::xform(start, t.rotation()));
            syncedPos_ = t.position();
            syncedRot_ = t.rotation();
        }
        grounded_ = true;
        velocity_ = {};
        return flags_ = CollisionBelow;
    }
    rest_.valid = false;
    uint8_t flags = CollisionNone;
    Vec3 pos = start;
    float skin = std::max(skinWidth, 1e-3f);
    float cosLimit = std::cos(std::clamp(slopeLimit, 0.f, 90.f) * kDeg2Rad);

    // 1. Lift by the step height (and any upward motion).
    float lift = (moving ? std::max(stepOffset, 0.f) : 0.f) + std::max(motion.y, 0.f);
    float lifted = 0;
    {
        // Everything the steps below can reach: lifted, slid along at most the whole sideways
        // motion, come down by the fall and the ground probe.
        btVector3 lo, hi;
        shape()->getAabb(bt::xform(start, transform().rotation()), lo, hi);
        const float side = horizontal.length() + skin, fall = std::max(-motion.y, 0.f) + 3.f * skin;
        gatherNearby(bt::vec(lo) - Vec3{side, fall, side}, bt::vec(hi) + Vec3{side, lift + skin, side});
    }
    if (lift > 0) {
        Sweep s = sweep(pos, pos + Vec3::up() * lift);
        lifted = s.hit ? std::max(0.f, s.distance - skin) : lift;
        if (s.hit && motion.y > 0) flags |= CollisionAbove;
        pos.y += lifted;
    }

    // 2. Slide sideways along whatever is met.
    Vec3 remaining = horizontal;
    for (int iter = 0; iter < 4 && remaining.lengthSq() > 1e-12f; ++iter) {
        float len = remaining.length();
        Vec3 dir = remaining / len;
        Sweep s = sweep(pos, pos + remaining);
        if (!s.hit) {
            pos += remaining;
            break;
        }
        float go = std::max(0.f, s.distance - skin);
        pos += dir * go;
        flags |= CollisionSides;
        // Slide along the wall: the horizontal part of its normal, so walls are not climbed.
        Vec3 n{s.normal.x, 0, s.normal.z};
        n = n.normalized();
        if (n == Vec3{}) break;
        Vec3 rest = dir * (len - go);
        rest -= n * dot(rest, n);
        if (dot(rest, horizontal) <= 0) break;  // would turn back: stop instead of jittering
        remaining = rest;
    }

    // 3. Come down by the lift and any downward motion, settling on ground.
    float down = lifted + std::max(-motion.y, 0.f);
    float probe = down + 2.f * skin;
    grounded_ = false;
    bool touching = false;  // the ground is so close that pressing down by any amount moves nothing
    {
        Sweep s = sweep(pos, pos - Vec3::up() * probe);
        if (s.hit) {
            touching = pos.y - std::max(s.distance - skin, 0.f) == pos.y;
            pos.y -= std::clamp(s.distance - skin, 0.f, down);
            if (s.normal.y >= cosLimit - 1e-4f) {
                flags |= CollisionBelow;
                grounded_ = true;
            } else {
                flags |= CollisionSides;
            }
        } else {
            pos.y -= down;
        }
    }

    // 4. Out of anything that moved into the capsule (or that a sweep missed).
    bool pushedUp = false;
    pos = depenetrate(pos, pushedUp);
    if (pushedUp) {
        grounded_ = true;
        flags |= CollisionBelow;
    }

    nearby_.valid = false;
    place(pos);
    velocity_ = dt > 0 ? (pos - start) / dt : Vec3{};
    if (stay && grounded_ && flags == CollisionBelow && pos == start) {
        // Settled: remember the neighbourhood, so the next such moves can skip the sweeps.
        Rest r;
        r.valid = true;
        r.centre = start;
        r.up = transform().rotation() * Vec3::up();
        r.at = world_->changeClock();
        r.object = collisionObject();
        r.touching = touching;
        // What a stay move can meet: the capsule, and below it the ground it touches (within
        // the skin) or else its ground probe, with a little room for rounding. The box is grown
        // at least as Bullet grows the capsule's own broadphase box, so that Bullet's node
        // around the capsule mostly holds it and the capsule can listen.
        btVector3 lo, hi;
        shape()->getAabb(collisionObject()->getWorldTransform(), lo, hi);
        const btScalar t = gContactBreakingThreshold;
        const btScalar below = std::max(t, (touching ? skin : 2.f * skin) + 0.002f);
        lo -= btVector3(t, below, t);
        hi += btVector3(t, t, t);
        r.lo = bt::vec(lo);
        r.hi = bt::vec(hi);
        uint32_t count = 0;
        survey(r.at, r, count);
        r.neighbours = count;
        rest_ = r;
    }
    return flags_ = flags;
}

bool CharacterController::simpleMove(Vec3 speed) {
    float dt = gameObject().engine().time().deltaTime();
    PhysicsWorld* w = world_;
    float g = w ? w->gravity().y : -9.81f;
    fallSpeed_ = grounded_ ? 0.f : fallSpeed_ + g * dt;
    move(Vec3{speed.x, 0, speed.z} * dt + Vec3{0, fallSpeed_ * dt, 0});
    return grounded_;
}

}  // namespace mk
