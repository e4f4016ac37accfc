// Parking: a pooled object's bodies, joints and own-object colliders leave Bullet's world while
// the object waits and come back, with the same Bullet objects, when it is handed out again.
//
// Leaving the world is Bullet's own removal (its broadphase proxy goes, its pairs and contact
// manifolds end), so Bullet's lists and trees hold what they would hold had the object been
// destroyed, and coming back is Bullet's own insertion at the object's place, as a new object's
// would be. Our lists keep the parked parts apart (slot_ indexes the parked list meanwhile), so
// the step, the syncs and the write-back never visit them.

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace mk {

template <class T>
void PhysicsWorld::moveSlot(T& item, std::vector<T*>& from, std::vector<T*>& to) {
    from[item.slot_] = from.back();
    from[item.slot_]->slot_ = item.slot_;
    from.pop_back();
    item.slot_ = to.size();
    to.push_back(&item);
}

namespace {

template <class F>
void forTree(GameObject& g, F&& f) {
    f(g);
    g.forEachDescendant(f);
}

}  // namespace

void PhysicsWorld::park(GameObject& g) {
    forTree(g, [&](GameObject& o) {
        o.forEachComponent<Rigidbody>([&](Rigidbody* b) { parkBody(*b); });
        o.forEachComponent<Collider>([&](Collider* c) { parkCollider(*c); });
    });
}

void PhysicsWorld::unpark(GameObject& g) {
    forTree(g, [&](GameObject& o) {
        o.forEachComponent<Rigidbody>([&](Rigidbody* b) { unparkBody(*b); });
        o.forEachComponent<Collider>([&](Collider* c) { unparkCollider(*c); });
    });
}

void PhysicsWorld::parkBody(Rigidbody& b) {
    if (!b.body_ || b.parked_) return;
    for (Joint* j : joints_)
        if (j->constraint_ && (j->bodyA_ == &b || j->bodyB_ == &b) &&
            std::find(parkedJoints_.begin(), parkedJoints_.end(), j) == parkedJoints_.end()) {
            world_->removeConstraint(j->constraint_.get());
            parkedJoints_.push_back(j);
        }
    for (Collider* c : b.colliders_) dropPairsOf(*c);
    world_->removeRigidBody(b.body_.get());
    moveSlot(b, bodies_, parkedBodies_);
    b.parked_ = true;
}

void PhysicsWorld::unparkBody(Rigidbody& b) {
    if (!b.parked_) return;
    b.parked_ = false;
    moveSlot(b, parkedBodies_, bodies_);
    const Transform& t = b.transform();
    b.syncedPos_ = t.position();
    b.syncedRot_ = t.rotation();
    btRigidBody& rb = *b.body_;
    rb.setWorldTransform(bt::xform(b.syncedPos_, b.syncedRot_));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    world_->addRigidBody(&rb);
    b.applyFlags();  // addRigidBody resets gravity to the world's
    b.changedAt_ = nextChange();
    // A joint comes back once both of its bodies are.
    for (size_t i = 0; i < parkedJoints_.size();) {
        Joint* j = parkedJoints_[i];
        const bool waiting = (j->bodyA_ && j->bodyA_->parked_) || (j->bodyB_ && j->bodyB_->parked_);
        if (waiting || (j->bodyA_ != &b && j->bodyB_ != &b)) {
            ++i;
            continue;
        }
        world_->addConstraint(j->constraint_.get(), !j->enableCollision);
        parkedJoints_.erase(parkedJoints_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void PhysicsWorld::parkCollider(Collider& c) {
    if (!c.object_ || c.parked_) return;  // parts of a body go with it
    dropPairsOf(c);
    removeObject(*c.object_);
    unwatch(c);
    moveSlot(c, colliders_, parkedColliders_);
    c.parked_ = true;
}

void PhysicsWorld::unparkCollider(Collider& c) {
    if (!c.parked_) return;
    c.parked_ = false;
    moveSlot(c, parkedColliders_, colliders_);
    Transform& t = c.transform();
    watch(c);  // before the reads below, so the next change is heard
    c.syncedPos_ = t.position();
    c.syncedRot_ = t.rotation();
    c.object_->setWorldTransform(bt::xform(t.transformPoint(c.localCenter()), c.syncedRot_));
    addObject(*c.object_, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ++insertsSinceTidy_;  // as a new collider's placing counts
    c.changedAt_ = nextChange();
}

}  // namespace mk
