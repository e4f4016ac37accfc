#include "engine/physics/joints.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace mk {

Joint::Joint() = default;

Joint::Joint(const Joint& o)
    : Component(o), connectedBody(o.connectedBody), anchor(o.anchor), axis(o.axis),
      enableCollision(o.enableCollision) {}

Joint::~Joint() {
    if (world_) world_->removeJoint(*this);
}

void Joint::onEnable() {
    world_ = &PhysicsWorld::of(gameObject().engine());
    world_->addJoint(*this);
}

void Joint::onDisable() {
    if (world_) world_->removeJoint(*this);
}

namespace {

// A frame at the joint's anchor whose X axis is the joint axis (and Y the second axis), in the
// body's own frame. Bodies are placed at their objects' origins, unscaled.
btTransform frameIn(const btRigidBody& body, Vec3 worldPivot, Vec3 worldAxis, Vec3 worldSecond) {
    Vec3 x = worldAxis.normalized();
    if (x == Vec3{}) x = Vec3::right();
    Vec3 y = projectOnPlane(worldSecond, x).normalized();
    if (y == Vec3{}) y = projectOnPlane(std::fabs(x.y) < 0.9f ? Vec3::up() : Vec3::forward(), x).normalized();
    Vec3 z = cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btTransform world(basis, bt::vec(worldPivot));
    return body.getWorldTransform().inverse() * world;
}

struct Placement {
    Vec3 pivot, axis, second;
};

Placement place(const Joint& j, Vec3 secondLocal) {
    const Transform& t = j.transform();
    return {t.transformPoint(j.anchor), t.transformDirection(j.axis),
            t.transformDirection(secondLocal)};
}

}  // namespace

btTypedConstraint* HingeJoint::make(btRigidBody& a, btRigidBody* b) {
    Placement p = place(*this, Vec3::up());
    btTransform fa = frameIn(a, p.pivot, p.axis, p.second);
    // Bullet's hinge turns about its frame's Z axis: a quarter turn about Y brings that Z onto
    // our X (the joint axis), keeping the angle's sign.
    btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    // Linked to the world: Bullet's fixed body, at the identity, so its frame is the world's.
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    btTransform fb = frameIn(other, p.pivot, p.axis, p.second);
    auto* h = new btHingeConstraint(a, other, fa * toZ, fb * toZ);
    if (useLimits) {
        float lo = std::min(minAngle, maxAngle) * kDeg2Rad;
        float hi = std::max(minAngle, maxAngle) * kDeg2Rad;
        h->setLimit(lo, hi);
    }
    return h;
}

btTypedConstraint* CharacterJoint::make(btRigidBody& a, btRigidBody* b) {
    Placement p = place(*this, swingAxis);
    btTransform fa = frameIn(a, p.pivot, p.axis, p.second);
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    btTransform fb = frameIn(other, p.pivot, p.axis, p.second);
    auto* c = new btConeTwistConstraint(a, other, fa, fb);
    float twist = std::max(std::fabs(lowTwistLimit), std::fabs(highTwistLimit));
    auto rad = [](float deg) { return std::clamp(std::fabs(deg), 0.5f, 179.f) * kDeg2Rad; };
    c->setLimit(rad(swing1Limit), rad(swing2Limit), rad(twist));
    return c;
}

}  // namespace mk
