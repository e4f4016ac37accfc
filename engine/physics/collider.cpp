/*
 * Ties a collider's life as a component to its membership in the physics world, and works out
 * which object tree it belongs to and what box it fills. Enabling looks up the engine's world and
 * stores the pointer that disabling, destruction, setting changes and transform moves then go
 * through. The box is taken from wherever the shape's pose currently lives: its own Bullet object,
 * the body it is part of, or the bare transform.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace mk {

Collider::Collider() = default;
Collider::Collider(const Collider& o) : Component(o), isTrigger_(o.isTrigger_) {}

Collider::~Collider() {
    // Normally onDisable took the shape out and onDestroy the ignore entries already; this
    // covers a component that never woke or went without onDestroy, so no entry outlives it.
    if (world_) world_->forgetCollider(*this);
}

void Collider::setIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    settingsChanged();
}

void Collider::onEnable() {
    world_ = &PhysicsWorld::of(gameObject().engine());
    world_->addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onDestroy() {
    if (world_) world_->forgetCollider(*this);
}

void Collider::settingsChanged() {
    // A collider that is off needs no rebuild, since its settings are read when onEnable adds it.
    if (!isActiveAndEnabled() || !world_) return;
    PhysicsWorld* w = world_;
    w->removeCollider(*this);
    w->addCollider(*this);
}

void Collider::transformMoved(Transform&) {
    for (Collider* c = this; c; c = c->nextWatching_) world_->markMoved(*c);
}

bool Collider::inTreeOf(const GameObject& g) const {
    const uint64_t changes = GameObject::parentChanges();
    // The climb to the top is repeated only after some object changed parents; rootAt_ starts at
    // the largest value, so the first call climbs.
    if (rootAt_ != changes) {
        const GameObject* top = &gameObject();
        while (top->parent()) top = top->parent();
        root_ = top;
        rootAt_ = changes;
    }
    if (&g == root_) return true;
    if (!g.parent()) return false;  // the top of another tree
    // Here g has a parent, so the remembered top cannot decide and the ancestors must be checked.
    const GameObject& mine = gameObject();
    return &mine == &g || mine.isDescendantOf(g);
}

std::string Collider::describe() const {
    return std::string(typeName()) + " on '" + gameObject().name() + "'";
}

Bounds Collider::bounds() const {
    if (!shape_) {
        Vec3 c = transform().transformPoint(localCenter());
        return {c, {}};
    }
    btTransform t;
    if (object_) {
        t = object_->getWorldTransform();
    } else if (body_ && body_->body()) {
        const btRigidBody& rb = *body_->body();
        const auto* compound = static_cast<const btCompoundShape*>(rb.getCollisionShape());
        t = rb.getWorldTransform();
        // The body's pose covers the whole compound, so the child's offset is applied on top:
        // unrotated, a body at x = 10 with a child at x = 2 gives 12.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (compound->getChildShape(i) == shape_.get()) {
                t = t * compound->getChildTransform(i);
                break;
            }
    } else {
        t = bt::xform(transform().transformPoint(localCenter()), transform().rotation());
    }
    btVector3 lo, hi;
    shape_->getAabb(t, lo, hi);
    // Centre and half size: lo = 1 and hi = 5 on an axis give 3 and 2.
    return {bt::vec((lo + hi) * 0.5f), bt::vec((hi - lo) * 0.5f)};
}

}  // namespace mk
