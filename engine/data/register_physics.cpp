// Data names of the physics components: bodies, colliders, the character controller, joints.

#include "engine/data/components.h"
#include "engine/data/type_builder.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/joints.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"

namespace mk {

// Rigidbody and the collider shapes are bound through getters and setters, so a write from data
// goes through the same calls as game code. Joints, and part of CharacterController, bind members
// directly.
void registerPhysicsComponents() {
    // Data uses the axis name and the enum stores the number, so "Y" becomes 1. The numbers must
    // agree with the enum's own values.
    registerEnum<CapsuleDirection>("CapsuleDirection", {{"X", 0}, {"Y", 1}, {"Z", 2}});
    // SceneBuilder sets fields in the order the description lists them, not in the order of this
    // chain, so no setter here may count on another having run before it. constraints is a bit set
    // that travels as an int: 6 is 4 + 2 and sets bits 1 and 2. The casts keep the bit pattern in
    // both directions.
    registerType<Rigidbody>("Rigidbody")
        .property<float>("mass", [](const Rigidbody& r) { return r.mass(); }, [](Rigidbody& r, float v) { r.setMass(v); })
        .property<float>("drag", [](const Rigidbody& r) { return r.drag(); }, [](Rigidbody& r, float v) { r.setDrag(v); })
        .property<float>("angularDrag", [](const Rigidbody& r) { return r.angularDrag(); },
                         [](Rigidbody& r, float v) { r.setAngularDrag(v); })
        .property<bool>("useGravity", [](const Rigidbody& r) { return r.useGravity(); },
                        [](Rigidbody& r, bool v) { r.setUseGravity(v); })
        .property<bool>("isKinematic", [](const Rigidbody& r) { return r.isKinematic(); },
                        [](Rigidbody& r, bool v) { r.setIsKinematic(v); })
        .property<bool>("detectCollisions", [](const Rigidbody& r) { return r.detectCollisions(); },
                        [](Rigidbody& r, bool v) { r.setDetectCollisions(v); })
        .property<int>("constraints", [](const Rigidbody& r) { return static_cast<int>(r.constraints()); },
                       [](Rigidbody& r, int v) { r.setConstraints(static_cast<uint32_t>(v)); })
        .property<Vec3>("velocity", [](const Rigidbody& r) { return r.velocity(); },
                        [](Rigidbody& r, Vec3 v) { r.setVelocity(v); });

    // Holds what the shapes below share. They pick it up with base<Collider>(), so isTrigger is
    // bound once and a new shared property belongs here.
    registerType<Collider>("Collider").property<bool>(
        "isTrigger", [](const Collider& c) { return c.isTrigger(); }, [](Collider& c, bool v) { c.setIsTrigger(v); });
    // center is bound again in each shape that has one, because it is not part of the Collider
    // registration.
    registerType<BoxCollider>("BoxCollider")
        .base<Collider>()
        .property<Vec3>("center", [](const BoxCollider& c) { return c.center(); }, [](BoxCollider& c, Vec3 v) { c.setCenter(v); })
        .property<Vec3>("size", [](const BoxCollider& c) { return c.size(); }, [](BoxCollider& c, Vec3 v) { c.setSize(v); });
    // Same pattern as the box, with a single float radius in place of the Vec3 size.
    registerType<SphereCollider>("SphereCollider")
        .base<Collider>()
        .property<Vec3>("center", [](const SphereCollider& c) { return c.center(); },
                        [](SphereCollider& c, Vec3 v) { c.setCenter(v); })
        .property<float>("radius", [](const SphereCollider& c) { return c.radius(); },
                         [](SphereCollider& c, float v) { c.setRadius(v); });
    // direction has the enum type registered at the top of this function, so its data values are
    // X, Y and Z. It is set separately from radius and height.
    registerType<CapsuleCollider>("CapsuleCollider")
        .base<Collider>()
        .property<Vec3>("center", [](const CapsuleCollider& c) { return c.center(); },
                        [](CapsuleCollider& c, Vec3 v) { c.setCenter(v); })
        .property<float>("radius", [](const CapsuleCollider& c) { return c.radius(); },
                         [](CapsuleCollider& c, float v) { c.setRadius(v); })
        .property<float>("height", [](const CapsuleCollider& c) { return c.height(); },
                         [](CapsuleCollider& c, float v) { c.setHeight(v); })
        .property<CapsuleDirection>("direction", [](const CapsuleCollider& c) { return c.direction(); },
                                    [](CapsuleCollider& c, CapsuleDirection v) { c.setDirection(v); });
    // Adds no names of its own; what data can set comes from the Collider base.
    registerType<MeshCollider>("MeshCollider").base<Collider>();
    // Registered as a Collider, so isTrigger applies here too. center, radius and height go
    // through setters, while the last three names write members directly and run no controller
    // code.
    registerType<CharacterController>("CharacterController")
        .base<Collider>()
        .property<Vec3>("center", [](const CharacterController& c) { return c.center(); },
                        [](CharacterController& c, Vec3 v) { c.setCenter(v); })
        .property<float>("radius", [](const CharacterController& c) { return c.radius(); },
                         [](CharacterController& c, float v) { c.setRadius(v); })
        .property<float>("height", [](const CharacterController& c) { return c.height(); },
                         [](CharacterController& c, float v) { c.setHeight(v); })
        .field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth);

    // The shared part of both joint types below, which reach it through base<Joint>().
    registerType<Joint>("Joint")
        .field("connectedBody", &Joint::connectedBody)
        .field("enableCollision", &Joint::enableCollision);
    // The limits are three independent members: setting minAngle or maxAngle does not switch
    // useLimits on, so data has to set that as well.
    registerType<HingeJoint>("HingeJoint")
        .base<Joint>()
        .field("useLimits", &HingeJoint::useLimits)
        .field("minAngle", &HingeJoint::minAngle)
        .field("maxAngle", &HingeJoint::maxAngle);
    // Unlike the hinge, there is no flag for the limits among these names, just the two twist
    // values.
    registerType<CharacterJoint>("CharacterJoint")
        .base<Joint>()
        .field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .field("highTwistLimit", &CharacterJoint::highTwistLimit);
}

}  // namespace mk
