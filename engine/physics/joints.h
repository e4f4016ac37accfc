#pragma once
/// Joints between two rigid bodies, enough for ragdolls: a hinge (elbows, knees) and a
/// cone-twist joint (shoulders, hips, neck).
///
/// A joint sits on an object with a Rigidbody and links it to connectedBody (or to the fixed
/// world when that is empty). anchor and axis are in the joint object's local frame. The Bullet
/// constraint is built at the next physics step once both bodies are in the world, and is taken
/// down when either body leaves; limits are in degrees.

#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btTypedConstraint;
class btRigidBody;

namespace mk {

class Rigidbody;
class PhysicsWorld;

class Joint : public Component {
public:
    Joint();
    Joint(const Joint& o);
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    /// Pivot in this object's local frame (metres).
    Vec3 anchor{};
    /// Main axis in this object's local frame (hinge axis, twist axis).
    Vec3 axis{1, 0, 0};
    /// Whether the two linked bodies still collide with each other.
    bool enableCollision = false;

    /// True while the Bullet constraint exists.
    bool built() const { return constraint_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

    // --- used by the physics world ---
    /// Builds the constraint between a (this object's body) and b (nullptr: the world).
    virtual btTypedConstraint* make(btRigidBody& a, btRigidBody* b) = 0;
    btTypedConstraint* constraint() const { return constraint_.get(); }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* bodyA_ = nullptr;
    Rigidbody* bodyB_ = nullptr;
};

/// Turns about one axis, optionally between two angles.
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    float minAngle = -90.f;  ///< degrees
    float maxAngle = 90.f;   ///< degrees

    btTypedConstraint* make(btRigidBody& a, btRigidBody* b) override;
    std::string_view typeName() const override { return "HingeJoint"; }
};

/// Twists about axis within ±twistLimit and swings the axis within a cone (swing1 about
/// swingAxis, swing2 about axis × swingAxis).
class CharacterJoint : public Joint {
public:
    Vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20.f;  ///< degrees
    float highTwistLimit = 70.f;  ///< degrees; the cone-twist limit uses the larger magnitude
    float swing1Limit = 40.f;     ///< degrees
    float swing2Limit = 40.f;     ///< degrees

    btTypedConstraint* make(btRigidBody& a, btRigidBody* b) override;
    std::string_view typeName() const override { return "CharacterJoint"; }
};

}  // namespace mk
