#pragma once
/// Base of every collider: a shape that takes part in the physics world and its queries.
///
/// A collider joins the world in onEnable and leaves it in onDisable, so a deactivated or
/// destroyed object vanishes from ray casts and overlaps at once. When the collider's object or
/// one of its parents carries a live Rigidbody, the shape becomes part of that body (the body
/// owns the simulation); otherwise the collider is static and follows its transform: moving the
/// transform moves the shape at the next sync (start of frame, before each physics step, or
/// PhysicsWorld::syncTransforms()).
///
/// The object's world scale (lossyScale) is read when the collider joins the world or its
/// settings change. A shape with a zero, negative or non-finite size is reported once in the
/// log and stays out of the world (nothing can hit it) instead of poisoning the simulation.

#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"

class btCollisionShape;
class btCollisionObject;

namespace mk {

class PhysicsWorld;
class Rigidbody;

// Aligned to a cache line: a crowd's hit zones are synced every frame (see the fields).
class alignas(64) Collider : public Component, public TransformWatcher {
public:
    Collider();
    /// Copies settings only; the copy builds its own shape when it joins a world.
    Collider(const Collider& o);
    ~Collider() override;

    /// Triggers report onTriggerEnter/Stay/Exit instead of colliding, and queries skip them
    /// unless asked to include triggers.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);

    /// The body this collider is part of, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const { return body_; }
    /// World-space box around the shape (as of the last sync). Without a shape in the world:
    /// a zero-size box at the collider's centre.
    Bounds bounds() const;
    /// True while the collider's shape is in a physics world (parked or not).
    bool inWorld() const { return shape_ != nullptr && world_ != nullptr; }
    /// Its own object is out of Bullet's world while its pooled object waits (PhysicsWorld::park).
    bool parked() const { return parked_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Collider"; }

    // --- used by the physics module ---
    /// Builds the Bullet shape for the given world scale, or returns nullptr after logging once
    /// when the settings cannot make a valid shape. Owned by the caller.
    virtual btCollisionShape* makeShape(Vec3 scale) = 0;
    /// Where the shape's centre sits in the object's local frame (unscaled metres).
    virtual Vec3 localCenter() const { return {}; }
    /// Triangle meshes and height fields: never part of a dynamic body.
    virtual bool concave() const { return false; }
    btCollisionShape* shape() const { return shape_.get(); }
    /// The collider's own Bullet object (static colliders and character controllers), or
    /// nullptr when the collider is part of a body.
    btCollisionObject* collisionObject() const { return object_.get(); }
    /// The world's change clock when the collider's own object was placed or last moved
    /// (0 for parts of bodies, which their body stamps).
    uint64_t changedAt() const { return changedAt_; }
    /// Whether the collider's object is `g` or one of its descendants. The collider remembers
    /// the top of its object tree until some object changes parents, so for a `g` at the top of
    /// a tree (a soldier's root and the hit zones on its bones) this reads no other object.
    bool inTreeOf(const GameObject& g) const;
    /// "Type on object" for log lines about bad settings.
    std::string describe() const;

protected:
    /// Call after a shape setting changed: rebuilds the shape when the collider is live.
    void settingsChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;

    /// An own-object collider watches its transform for the world (the first one placed there
    /// does, for all of them): a move queues them for the next sync.
    void transformMoved(Transform&) override;

    // What a move of the transform and the world's sync touch come first, next to the
    // watcher's table pointer: on a collider starting a cache line (see the class), the move
    // reads one line and the sync two. All but the trigger setting is runtime state, never
    // copied.
    PhysicsWorld* world_ = nullptr;
    bool moved_ = false;  // in the world's list of colliders to sync
    bool isTrigger_ = false;
    bool parked_ = false;
    bool centred_ = false;  // its shape's centre is its object's origin (read when it joins)
    Vec3 syncedPos_{};
    Quat syncedRot_{};
    std::unique_ptr<btCollisionObject> object_;
    Collider* nextWatching_ = nullptr;  // another own-object collider on the same transform
    uint64_t changedAt_ = 0;  // the world's change clock when the shape was placed or last moved
    Transform* ownTransform_ = nullptr;  // its object's, while it has its own Bullet object
    // The top of the collider's object tree as of GameObject::parentChanges() == rootAt_.
    mutable const GameObject* root_ = nullptr;
    mutable uint64_t rootAt_ = ~uint64_t{0};
    std::unique_ptr<btCollisionShape> shape_;
    Rigidbody* body_ = nullptr;
    size_t slot_ = 0;  // index in the world's list of colliders (of parked ones while parked)
    // A bit for each collider the world's ignore list pairs this one with (ignoreBit), kept
    // after the entry goes: no bit, no entry.
    uint64_t ignoring_ = 0;
};

}  // namespace mk
