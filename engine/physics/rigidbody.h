#pragma once
/// A simulated body. Its shape is every live collider on its object and on child objects that
/// have no Rigidbody of their own (a compound, placed as the children sat when they joined).
///
/// Dynamic bodies drive their transforms after each physics step; setting the transform of a
/// dynamic body from code teleports it at the next sync. Kinematic bodies follow their
/// transforms and push dynamic bodies without being pushed.
///
/// Settings may be changed at any time, in or out of the world; the values are kept and applied
/// when the body joins the world in onEnable. Velocities are in m/s and rad/s, world space.
/// A mass of zero or less (or not finite) on a dynamic body is reported once and replaced by 1.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace mk {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    Rigidbody();
    /// Copies settings and velocities; the copy builds its own body when it joins a world.
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    // --- settings ---
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Linear drag: velocity loses about drag × v per second (0: none).
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    /// Off: the body still moves but touches nothing (queries still see its colliders).
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool on);
    uint32_t constraints() const { return constraints_; }
    /// RigidbodyConstraints flags: frozen axes of movement and rotation (world axes).
    void setConstraints(uint32_t flags);

    // --- state ---
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    /// World position of the body (its object's origin).
    Vec3 position() const;
    /// Centre of mass in world space (the object's origin: colliders are placed around it).
    Vec3 worldCenterOfMass() const { return position(); }

    // --- forces (Force and Acceleration act over the coming physics step) ---
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Force away from a blast at position: full strength at the centre, falling linearly to
    /// zero at radius (radius 0: full strength everywhere). upwardsModifier lowers the blast
    /// point for the direction only, so bodies are thrown upward as well.
    void addExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    std::string_view typeName() const override { return "Rigidbody"; }

    // --- used by the physics module ---
    btRigidBody* body() const { return body_.get(); }
    const std::vector<Collider*>& colliders() const { return colliders_; }
    /// The collider of compound child index i (Bullet's contact and ray part index).
    Collider* colliderAt(int i) const;
    /// Non-kinematic and in the world (a parked body counts: it is back when handed out).
    bool isDynamic() const { return body_ && !isKinematic_; }
    /// Out of Bullet's world while its pooled object waits (PhysicsWorld::park).
    bool parked() const { return parked_; }
    /// Velocity of the body at a world point as it was before the last step (m/s): what
    /// contacts report, since after the step the solver has already taken the speed away.
    Vec3 velocityBeforeStepAt(Vec3 worldPoint) const;

    /// The world's change clock when the body was placed, rebuilt or last moved.
    uint64_t changedAt() const { return changedAt_; }

private:
    friend class PhysicsWorld;
    void applyMassProperties();
    void applyFlags();
    float safeMass() const;
    /// Adds collider to the compound (world does the remove/re-add around this).
    void rebuildShape();

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    uint32_t constraints_ = ConstraintsNone;
    Vec3 velocity_{};
    Vec3 angularVelocity_{};

    // Runtime state, never copied.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> placeholder_;
    std::vector<Collider*> colliders_;
    Vec3 syncedPos_{};
    Quat syncedRot_{};
    size_t slot_ = 0;  // index in the world's list of bodies (of parked bodies while parked)
    bool parked_ = false;
    uint64_t changedAt_ = 0;  // the world's change clock when the body was placed or last moved
    Vec3 preStepVelocity_{};         // for the relative velocity of contacts
    Vec3 preStepAngularVelocity_{};
};

}  // namespace mk
