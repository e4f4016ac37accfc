#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace mk {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    bt::keepSpare();  // Bullet's memory comes from our free lists (see bullet_memory.h)
    world_ = &impl_->world;
    impl_->filter.w = this;
    impl_->broadphase.removals = &neighbourRules_;
    world_->getPairCache()->setOverlapFilterCallback(&impl_->filter);
    // Static shapes only move when we move them (and then we refresh their boxes ourselves).
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(bt::vec(gravity_));
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), 0xffffffffu);
    // Room for the colliders a busy frame moves (a wave's soldiers and their hit zones
    // released at once), so the first such frame does not grow the list.
    moved_.reserve(1024);
    // And for the bodies a mission's pools hand out and park (rounds, cases, dead bodies).
    bodies_.reserve(256);
    parkedBodies_.reserve(512);
    parkedColliders_.reserve(256);
    parkedJoints_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every component left already (objects die before systems). Detach stragglers
    // so their destructors never call back into a dead world.
    for (Joint* j : joints_) {
        if (j->constraint_) world_->removeConstraint(j->constraint_.get());
        j->constraint_.reset();
        j->bodyA_ = j->bodyB_ = nullptr;
        j->world_ = nullptr;
    }
    parkedJoints_.clear();
    for (Rigidbody* b : parkedBodies_) bodies_.push_back(b);
    for (Collider* c : parkedColliders_) colliders_.push_back(c);
    for (Rigidbody* b : bodies_) {
        b->parked_ = false;
        world_->removeRigidBody(b->body_.get());
        for (Collider* c : b->colliders_) {
            c->body_ = nullptr;
            c->shape_.reset();
            c->world_ = nullptr;
        }
        b->colliders_.clear();
        b->body_.reset();
        b->compound_.reset();
        b->world_ = nullptr;
    }
    for (Collider* c : colliders_) {
        if (c->transform().watcher() == c) c->transform().setWatcher(nullptr);
        c->nextWatching_ = nullptr;
        c->parked_ = false;
        removeObject(*c->object_);
        c->object_.reset();
        c->shape_.reset();
        c->world_ = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
    return *engine.systemOr<PhysicsWorld>([] { return std::make_unique<PhysicsWorld>(); });
}

PhysicsWorld* PhysicsWorld::find(Engine& engine) { return engine.system<PhysicsWorld>(); }

size_t PhysicsWorld::colliderCount() const {
    size_t n = colliders_.size();
    for (const Rigidbody* b : bodies_) n += b->colliders_.size();
    return n;
}

// --- settings ---------------------------------------------------------------------------------

void PhysicsWorld::setGravity(Vec3 g) {
    if (!bt::finite(g)) {
        logOnce("physics.badgravity", LogLevel::Warning, "Physics: ignored a non-finite gravity");
        return;
    }
    gravity_ = g;
    world_->setGravity(bt::vec(g));
    for (Rigidbody* b : bodies_) b->applyFlags();
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    if (collide) {
        layerMatrix_[a] |= layerBit(b);
        layerMatrix_[b] |= layerBit(a);
    } else {
        layerMatrix_[a] &= ~layerBit(b);
        layerMatrix_[b] &= ~layerBit(a);
    }
    ++neighbourRules_;
    // Pairs already found were filtered with the old matrix: let the broadphase look again at
    // everything that moves (static pairs never meet anyway).
    for (Rigidbody* body : bodies_) refreshObject(*body->body_);
    for (Collider* c : colliders_)
        if (dynamic_cast<CharacterController*>(c)) refreshObject(*c->object_);
    impl_->pairs.clear();
}

bool PhysicsWorld::layersCollide(int a, int b) const { return layerMatrix_[a & 31] & layerBit(b); }

bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
    return !impl_->ignored.empty() && impl_->ignored.count(makeKey(&a, &b));
}

uint64_t PhysicsWorld::ignoreBit(const Collider* c) {
    const auto at = reinterpret_cast<uintptr_t>(c) >> 6;  // colliders start cache lines
    return uint64_t{1} << ((at * 0x9E3779B97F4A7C15ull) >> 58);
}

bool PhysicsWorld::pairAllowed(const Collider& a, const Collider& b) const {
    if (&a == &b) return false;
    if (!layersCollide(a.gameObject().layer(), b.gameObject().layer())) return false;
    Rigidbody* ra = a.attachedRigidbody();
    Rigidbody* rb = b.attachedRigidbody();
    if (ra && ra == rb) return false;
    if ((ra && !ra->detectCollisions()) || (rb && !rb->detectCollisions())) return false;
    if (impl_->ignored.empty()) return true;
    // A body meets another as a whole: it is kept apart if any of its colliders is ignored.
    // (Walked in place: this runs for every pair the broadphase finds, every step, and for
    // every shape a capsule's sweeps meet. The list holds every pooled round's entries, so a
    // pair only looks in it when both sides are named there.)
    auto ignoredPair = [&](const Collider* x, const Collider* y) {
        return (x->ignoring_ & ignoreBit(y)) && impl_->ignored.count(makeKey(x, y)) > 0;
    };
    auto ignoredWithB = [&](const Collider* x) {
        if (!x->ignoring_) return false;
        if (!rb) return ignoredPair(x, &b);
        for (const Collider* y : rb->colliders())
            if (ignoredPair(x, y)) return true;
        return false;
    };
    if (!ra) return !ignoredWithB(&a);
    for (const Collider* x : ra->colliders())
        if (ignoredWithB(x)) return false;
    return true;
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    PairKey k = makeKey(&a, &b);
    if (ignore ? !impl_->ignored.insert(k).second : impl_->ignored.erase(k) == 0) return;
    if (ignore) {  // (a bit stays when the entry goes: another entry may share it)
        a.ignoring_ |= ignoreBit(&b);
        b.ignoring_ |= ignoreBit(&a);
    }
    ++neighbourRules_;
    // Bullet keeps pairs it already found: drop them (ignore) or re-insert so the broadphase
    // looks again (meet again).
    auto objectOf = [](Collider& c) -> btCollisionObject* {
        if (c.collisionObject()) return c.collisionObject();
        return c.attachedRigidbody() ? c.attachedRigidbody()->body() : nullptr;
    };
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    if (!oa || !ob) return;
    if (ignore) {
        if (!oa->getBroadphaseHandle() || !ob->getBroadphaseHandle()) return;  // one is parked
        world_->getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(),
                                                      ob->getBroadphaseHandle(), &impl_->dispatcher);
        impl_->pairs.erase(k);
    } else {
        refreshObject(*oa);
    }
}

void PhysicsWorld::refreshObject(btCollisionObject& o) {
    if (!o.getBroadphaseHandle()) return;  // parked: it is filed afresh when it comes back
    int group = o.getBroadphaseHandle()->m_collisionFilterGroup;
    int mask = o.getBroadphaseHandle()->m_collisionFilterMask;
    if (auto* rb = btRigidBody::upcast(&o)) {
        world_->removeRigidBody(rb);
        world_->addRigidBody(rb, group, mask);
    } else {
        removeObject(o);
        addObject(o, group, mask);
    }
}

// Static shapes live in the broadphase only: Bullet's per-step walks over its list of objects
// (bounds, islands, sleep) have nothing to do for them, so a standing scene costs nothing per
// shape. Queries and pairs come from the broadphase and see them as before.
void PhysicsWorld::addObject(btCollisionObject& o, int group, int mask) {
    world_->addCollisionObject(&o, group, mask);
    if (!o.isStaticObject() || o.isKinematicObject()) return;
    auto& list = world_->getCollisionObjectArray();
    if (list.size() > 0 && list[list.size() - 1] == &o) {
        list.pop_back();
        o.setWorldArrayIndex(-1);
    }
}

void PhysicsWorld::removeObject(btCollisionObject& o) {
    if (o.getWorldArrayIndex() >= 0) {
        world_->removeCollisionObject(&o);
        return;
    }
    if (btBroadphaseProxy* bp = o.getBroadphaseHandle()) {
        btBroadphaseInterface* broadphase = world_->getBroadphase();
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(bp, &impl_->dispatcher);
        broadphase->destroyProxy(bp, &impl_->dispatcher);
        o.setBroadphaseHandle(nullptr);
    }
}

// --- membership -------------------------------------------------------------------------------

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int part) {
    switch (o->getUserIndex()) {
        case bt::kCollider: return static_cast<Collider*>(o->getUserPointer());
        case bt::kBody: return static_cast<Rigidbody*>(o->getUserPointer())->colliderAt(part);
        default: return nullptr;
    }
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.shape_) return;
    c.world_ = this;
    btCollisionShape* shape = c.makeShape(c.transform().lossyScale());
    if (!shape) return;
    c.shape_.reset(shape);
    shape->setUserPointer(&c);
    Rigidbody* rb = nearestBody(c);
    if (rb && rb->body_ && c.concave() && !rb->isKinematic())
        logOnce("physics.concavebody." + c.gameObject().name(), LogLevel::Warning,
                std::string(c.typeName()) + " on '" + c.gameObject().name() +
                    "' cannot be part of a dynamic body; it stays static");
    if (rb && rb->body_ && !c.concave() && !dynamic_cast<CharacterController*>(&c))
        attachToBody(c, *rb);
    else
        placeStatic(c);
}

void PhysicsWorld::placeStatic(Collider& c) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape_.get());
    Transform& t = c.transform();
    c.ownTransform_ = &t;
    c.centred_ = c.localCenter() == Vec3{};  // a change of centre builds the shape anew
    if (!buildParked_) watch(c);  // before the reads below, so the next change is heard
    c.syncedPos_ = t.position();
    c.syncedRot_ = t.rotation();
    obj->setWorldTransform(bt::xform(t.transformPoint(c.localCenter()), c.syncedRot_));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (dynamic_cast<CharacterController*>(&c)) {
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
        obj->setUserIndex2(bt::kCapsule);
    }
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // Asleep, static shapes are left out of Bullet's per-step bounds update; only bodies and
    // capsules wake anything, and a move of ours refreshes the bounds itself.
    if (flags & btCollisionObject::CF_STATIC_OBJECT) obj->setActivationState(ISLAND_SLEEPING);
    obj->setUserPointer(&c);
    obj->setUserIndex(bt::kCollider);
    c.object_ = std::move(obj);
    c.changedAt_ = nextChange();
    if (buildParked_) {  // Bullet hears of it at its unpark
        c.parked_ = true;
        c.slot_ = parkedColliders_.size();
        parkedColliders_.push_back(&c);
        roomForAll(colliders_, parkedColliders_);
        return;
    }
    addObject(*c.object_, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ++insertsSinceTidy_;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    roomForAll(colliders_, parkedColliders_);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.shape_) return;
    dropPairsOf(c);
    if (c.object_) {
        removeObject(*c.object_);
        c.object_.reset();
        std::vector<Collider*>& list = c.parked_ ? parkedColliders_ : colliders_;
        if (!c.parked_) unwatch(c);
        c.parked_ = false;
        list[c.slot_] = list.back();
        list[c.slot_]->slot_ = c.slot_;
        list.pop_back();
    } else if (c.body_) {
        detachFromBody(c);
    }
    c.shape_.reset();
}

void PhysicsWorld::forgetCollider(Collider& c) {
    removeCollider(c);
    if (c.ignoring_)  // named in the list (the other side's bit stays: it only costs a look)
        for (auto it = impl_->ignored.begin(); it != impl_->ignored.end();)
            it = (it->first == &c || it->second == &c) ? impl_->ignored.erase(it) : std::next(it);
    c.ignoring_ = 0;
    c.world_ = nullptr;
}

void PhysicsWorld::attachToBody(Collider& c, Rigidbody& b) {
    c.body_ = &b;
    b.colliders_.push_back(&c);
    if (!b.parked_) world_->removeRigidBody(b.body_.get());
    b.rebuildShape();
    if (!b.parked_) world_->addRigidBody(b.body_.get());
    b.changedAt_ = nextChange();
}

void PhysicsWorld::detachFromBody(Collider& c) {
    Rigidbody& b = *c.body_;
    c.body_ = nullptr;
    std::erase(b.colliders_, &c);
    if (!b.parked_) world_->removeRigidBody(b.body_.get());
    b.rebuildShape();
    if (!b.parked_) world_->addRigidBody(b.body_.get());
    b.changedAt_ = nextChange();
}

void PhysicsWorld::addBody(Rigidbody& b) {
    if (b.body_) return;
    b.world_ = this;
    if (!b.placeholder_) b.placeholder_ = std::make_unique<btSphereShape>(0.05f);
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.placeholder_.get());
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setUserPointer(&b);
    b.body_->setUserIndex(bt::kBody);
    const Transform& t = b.transform();
    b.syncedPos_ = t.position();
    b.syncedRot_ = t.rotation();
    b.body_->setWorldTransform(bt::xform(b.syncedPos_, b.syncedRot_));
    b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
    // Colliders below that were static (or on a body further up) move into this body.
    for (Collider* c : b.gameObject().getComponentsInChildren<Collider>(false)) {
        if (!c->shape_ || c->concave() || dynamic_cast<CharacterController*>(c)) continue;
        if (nearestBody(*c) != &b) continue;
        if (c->body_ == &b) continue;
        removeCollider(*c);
        c->shape_.reset(c->makeShape(c->transform().lossyScale()));
        if (!c->shape_) continue;
        c->shape_->setUserPointer(c);
        c->body_ = &b;
        b.colliders_.push_back(c);
    }
    b.rebuildShape();
    if (!b.isKinematic_) {
        b.body_->setLinearVelocity(bt::vec(b.velocity_) * b.body_->getLinearFactor());
        b.body_->setAngularVelocity(bt::vec(b.angularVelocity_) * b.body_->getAngularFactor());
    }
    b.changedAt_ = nextChange();
    if (buildParked_) {  // Bullet hears of it at its unpark
        b.applyFlags();
        b.parked_ = true;
        b.slot_ = parkedBodies_.size();
        parkedBodies_.push_back(&b);
        roomForAll(bodies_, parkedBodies_);
        return;
    }
    world_->addRigidBody(b.body_.get());
    b.applyFlags();  // addRigidBody resets gravity to the world's
    b.slot_ = bodies_.size();
    bodies_.push_back(&b);
    roomForAll(bodies_, parkedBodies_);
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    if (!b.body_) return;
    dropJointsOf(b);
    const bool parked = b.parked_;
    if (!parked) world_->removeRigidBody(b.body_.get());
    std::vector<Rigidbody*>& list = parked ? parkedBodies_ : bodies_;
    list[b.slot_] = list.back();
    list[b.slot_]->slot_ = b.slot_;
    list.pop_back();
    b.parked_ = false;
    std::vector<Collider*> cols = std::move(b.colliders_);
    b.colliders_.clear();
    b.body_.reset();
    b.compound_.reset();
    // Its colliders stay in the world as static shapes until they leave themselves. Those under
    // an object being switched off or destroyed leave with it in a moment: they are not placed.
    auto goingDown = [](const GameObject& g) {
        for (const GameObject* p = g.parent(); p; p = p->parent())
            if (!p->activeInHierarchy()) return true;
        return false;
    };
    for (Collider* c : cols) {
        dropPairsOf(*c);
        c->body_ = nullptr;
        c->shape_.reset();
        if (!c->isActiveAndEnabled() || goingDown(c->gameObject())) continue;
        addCollider(*c);
        if (parked) parkCollider(*c);  // it waits with the rest of its object
    }
}

void PhysicsWorld::refreshBody(Rigidbody& b) {
    if (!b.body_) return;
    if (!b.parked_) world_->removeRigidBody(b.body_.get());
    b.applyMassProperties();
    b.applyFlags();
    if (!b.parked_) world_->addRigidBody(b.body_.get());
    b.applyFlags();
    b.changedAt_ = nextChange();
}

void PhysicsWorld::addJoint(Joint& j) {
    j.world_ = this;
    if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
    // Room to park every joint (a pooled dead body's), so parking never grows the list.
    if (parkedJoints_.capacity() < joints_.size()) parkedJoints_.reserve(2 * joints_.size());
}

void PhysicsWorld::removeJoint(Joint& j) {
    if (j.constraint_) world_->removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.bodyA_ = j.bodyB_ = nullptr;
    std::erase(joints_, &j);
    std::erase(parkedJoints_, &j);
}

void PhysicsWorld::buildJoints() {
    for (Joint* j : joints_) {
        if (j->constraint_) continue;
        Rigidbody* a = j->gameObject().getComponent<Rigidbody>();
        if (!a || !a->body_ || a->parked_) continue;
        Rigidbody* b = j->connectedBody.get();
        if (j->connectedBody != nullptr && (!b || !b->body_ || b->parked_)) continue;
        if (b == a) continue;
        j->constraint_.reset(j->make(*a->body_, b ? b->body_.get() : nullptr));
        if (!j->constraint_) continue;
        j->bodyA_ = a;
        j->bodyB_ = b;
        world_->addConstraint(j->constraint_.get(), !j->enableCollision);
    }
}

void PhysicsWorld::dropJointsOf(Rigidbody& b) {
    for (Joint* j : joints_)
        if (j->constraint_ && (j->bodyA_ == &b || j->bodyB_ == &b)) {
            world_->removeConstraint(j->constraint_.get());
            j->constraint_.reset();
            j->bodyA_ = j->bodyB_ = nullptr;
            std::erase(parkedJoints_, j);
        }
}

void PhysicsWorld::dropPairsOf(const Collider& c) {
    auto& pairs = impl_->pairs;
    if (pairs.empty()) return;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.first != &c && it->first.second != &c) {
            ++it;
            continue;
        }
        // Its node waits for a later pair, as an ended contact's does (a parked round's pairs).
        auto next = std::next(it);
        impl_->spare(pairs.extract(it));
        it = next;
    }
}

// --- the step ---------------------------------------------------------------------------------

void PhysicsWorld::markMoved(Collider& c) {
    if (c.moved_ || !c.object_) return;
    c.moved_ = true;
    moved_.push_back(&c);
}

void PhysicsWorld::watch(Collider& c) {
    Transform& t = c.transform();
    // Only the physics world watches transforms; a watcher of another kind is replaced.
    if (auto* first = dynamic_cast<Collider*>(t.watcher())) {
        c.nextWatching_ = first->nextWatching_;
        first->nextWatching_ = &c;
    } else {
        c.nextWatching_ = nullptr;
        t.setWatcher(&c);
    }
}

void PhysicsWorld::unwatch(Collider& c) {
    if (c.moved_) {
        std::erase(moved_, &c);
        c.moved_ = false;
    }
    Transform& t = c.transform();
    auto* first = dynamic_cast<Collider*>(t.watcher());
    if (first == &c) {
        t.setWatcher(c.nextWatching_);  // the next one on the transform watches it now
    } else {
        for (Collider* p = first; p; p = p->nextWatching_)
            if (p->nextWatching_ == &c) {
                p->nextWatching_ = c.nextWatching_;
                break;
            }
    }
    c.nextWatching_ = nullptr;
}

void PhysicsWorld::syncColliders() {
    // Only colliders whose transforms changed since they were last read; reading them here
    // makes the next change heard again.
    for (Collider* c : moved_) {
        c->moved_ = false;
        const Transform& t = *c->ownTransform_;
        Vec3 p = t.position();
        Quat q = t.rotation();
        if (p == c->syncedPos_ && q == c->syncedRot_) continue;
        c->syncedPos_ = p;
        c->syncedRot_ = q;
        c->object_->setWorldTransform(bt::xform(c->centred_ ? p : t.transformPoint(c->localCenter()), q));
        c->changedAt_ = nextChange();
        refreshBounds(*c->object_);
    }
    moved_.clear();  // keeps its buffer: a steady frame allocates nothing
}

void PhysicsWorld::refreshBounds(btCollisionObject& o) {
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // As Bullet's own update: the box grown by the contact threshold.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    btVector3 kept0 = proxy->m_aabbMin, kept1 = proxy->m_aabbMax;
    if (kept0.x() <= lo.x() && kept0.y() <= lo.y() && kept0.z() <= lo.z() && hi.x() <= kept1.x() &&
        hi.y() <= kept1.y() && hi.z() <= kept1.z()) {
        // Still inside: the same box again. That keeps a shape that moves among the
        // broadphase's moving ones; left alone for two steps, it would join its tree of standing
        // shapes, whose queries grow slow when thousands join it one by one.
        world_->getBroadphase()->setAabb(proxy, kept0, kept1, &impl_->dispatcher);
        return;
    }
    if (!((hi - lo).length2() < btScalar(1e12))) {
        world_->updateSingleAabb(&o);  // out of range or not finite: Bullet's own handling
        return;
    }
    const btVector3 room(kBoundsRoom, kBoundsRoom, kBoundsRoom);
    world_->getBroadphase()->setAabb(proxy, lo - room, hi + room, &impl_->dispatcher);
}

void PhysicsWorld::boxMade(btCollisionObject& o) { impl_->world.noteMade(o); }

void PhysicsWorld::syncBodies() {
    for (Rigidbody* b : bodies_) {
        const Transform& t = b->transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        if (p == b->syncedPos_ && q == b->syncedRot_) continue;
        if (!bt::finite(p) || !bt::finite(q)) continue;
        b->syncedPos_ = p;
        b->syncedRot_ = q;
        btRigidBody& rb = *b->body_;
        rb.setWorldTransform(bt::xform(p, q));
        // Dynamic: a teleport, so no made-up velocity; kinematic: Bullet derives its velocity
        // from the previous transform, which pushes what it moves into.
        if (!b->isKinematic_) rb.setInterpolationWorldTransform(rb.getWorldTransform());
        rb.activate(true);
        b->changedAt_ = nextChange();
        world_->updateSingleAabb(&rb);
    }
}

void PhysicsWorld::syncTransforms() {
    syncColliders();
    syncBodies();
}

void PhysicsWorld::writeBackBodies() {
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic_) continue;
        btRigidBody& rb = *b->body_;
        const btTransform& wt = rb.getWorldTransform();
        Vec3 p = bt::vec(wt.getOrigin());
        Quat q = bt::quat(wt.getRotation());
        if (!bt::finite(p) || !bt::finite(q)) {
            logOnce("physics.nanbody." + b->gameObject().name(), LogLevel::Error,
                    "Rigidbody on '" + b->gameObject().name() +
                        "' left the valid range; put back where it was and stopped");
            rb.setWorldTransform(bt::xform(b->syncedPos_, b->syncedRot_));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.clearForces();
            continue;
        }
        if (p == b->syncedPos_ && q == b->syncedRot_) continue;
        b->changedAt_ = nextChange();
        b->transform().setPositionAndRotation(p, q);
    }
    // Second pass: a body under another body moved when its parent was written.
    for (Rigidbody* b : bodies_) {
        b->syncedPos_ = b->transform().position();
        b->syncedRot_ = b->transform().rotation();
    }
}

void PhysicsWorld::tidyBroadphase() {
    // Worth it once the insertions are a fair share of the tree (a few hundred microseconds
    // for thousands of shapes, so only after loads, not per spawned bullet).
    if (insertsSinceTidy_ < 64 || insertsSinceTidy_ * 8 < colliders_.size()) return;
    insertsSinceTidy_ = 0;
    impl_->broadphase.optimize();
    bt::keepSpare();  // what the load took from Bullet's store of free blocks comes back
}

void PhysicsWorld::beginFrame(Engine&) {
    syncTransforms();
    tidyBroadphase();
}

void PhysicsWorld::fixedStep(Engine&, float dt) {
    ++steps_;
    syncTransforms();
    tidyBroadphase();
    buildJoints();
    for (Rigidbody* b : bodies_) {
        b->preStepVelocity_ = bt::vec(b->body_->getLinearVelocity());
        b->preStepAngularVelocity_ = bt::vec(b->body_->getAngularVelocity());
    }
    if (dt > 0 && std::isfinite(dt)) world_->stepSimulation(dt, 0, dt);
    writeBackBodies();
    processContacts();
}

void PhysicsWorld::sceneChanged(Engine&) {
    // The old scene's colliders left as they were destroyed; anything still recorded belongs
    // to objects that survive the load and is kept.
    for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();)
        it = (!it->second.a || !it->second.b) ? impl_->pairs.erase(it) : std::next(it);
}

}  // namespace mk
