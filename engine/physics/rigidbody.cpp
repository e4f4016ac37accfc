/*
 * Keeps a body's settings in plain fields and pushes them into a Bullet body whenever one exists.
 * Enabling hands the body to the physics world, and disabling saves its velocities before taking
 * it out, so motion survives the gap. While a body exists, velocity and position are read from
 * Bullet rather than from the fields. Shape, mass and flags are linked: rebuilding the compound
 * from the collider list also reapplies mass properties and flags. Forces are converted to what
 * Bullet expects, and the body is then woken.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace mk {

namespace {
// Guards the inputs that reach Bullet, since one NaN would spread through the body's state. The
// log key holds the quantity and not the object, so bodies share one report per quantity.
bool finiteForce(Vec3 v, const char* what) {
    if (bt::finite(v)) return true;
    logOnce(std::string("physics.nanforce.") + what, LogLevel::Warning,
            std::string("Rigidbody: ignored a non-finite ") + what);
    return false;
}
// With d = 1 - exp(-drag), Bullet's (1 - d)^dt equals exp(-drag * dt). The default angular drag of
// 0.05 gives about 0.0488. Zero, negative or non-finite drag gives no damping.
float damping(float drag) {
    // Bullet scales velocity by (1 - d)^dt per step; exp(-drag·dt) is the same curve.
    return drag > 0 && std::isfinite(drag) ? 1.f - std::exp(-drag) : 0.f;
}
}  // namespace

Rigidbody::Rigidbody() = default;

// Velocities come through the accessors because the source's fields can be out of date while it
// has a body.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o), mass_(o.mass_), drag_(o.drag_), angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_), isKinematic_(o.isKinematic_),
      detectCollisions_(o.detectCollisions_), constraints_(o.constraints_),
      velocity_(o.velocity()), angularVelocity_(o.angularVelocity()) {}

Rigidbody::~Rigidbody() {
    // Covers destruction while a body still exists, so the world does not keep a pointer to this
    // object.
    if (world_ && body_) world_->removeBody(*this);
}

void Rigidbody::awake() {
    // Room for every collider of the tree (a vehicle held back for a wave wakes at load and
    // joins the world at its release: its parts joining the body then grow nothing).
    size_t n = 0;
    // Colliders under a child with its own Rigidbody are counted too, so the reserve may be larger
    // than needed.
    auto count = [&](GameObject& g) { g.forEachComponent<Collider>([&](Collider*) { ++n; }); };
    count(gameObject());
    gameObject().forEachDescendant(count);
    colliders_.reserve(n);
}

void Rigidbody::onEnable() {
    world_ = &PhysicsWorld::of(gameObject().engine());
    world_->addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_ && body_) {
        // Must run before removeBody: the accessors read Bullet's values only while the body
        // exists.
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
        world_->removeBody(*this);
    }
}

// Returns a usable mass without changing mass_, so mass() still reports what was set.
float Rigidbody::safeMass() const {
    if (std::isfinite(mass_) && mass_ > 0) return mass_;
    logOnce("physics.badmass." + gameObject().name(), LogLevel::Warning,
            "Rigidbody on '" + gameObject().name() + "': mass " + std::to_string(mass_) +
                " is not positive; using 1 kg");
    return 1.f;
}

void Rigidbody::setMass(float kg) {
    mass_ = kg;
    if (body_) applyMassProperties();
}

void Rigidbody::setDrag(float d) {
    // The clamp turns negative values and NaN into 0, as std::max returns its first argument when
    // the comparison fails.
    drag_ = std::max(0.f, d);
    // Bullet sets both dampings in one call, so the unchanged one is passed again.
    if (body_) body_->setDamping(damping(drag_), damping(angularDrag_));
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(0.f, d);
    if (body_) body_->setDamping(damping(drag_), damping(angularDrag_));
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (body_) applyFlags();
}

void Rigidbody::setIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    // Bullet files static/kinematic bodies apart from dynamic ones when they are added.
    if (body_) world_->refreshBody(*this);
}

void Rigidbody::setDetectCollisions(bool on) {
    // An unchanged value returns early and spares the body a refresh.
    if (on == detectCollisions_) return;
    detectCollisions_ = on;
    if (body_) world_->refreshBody(*this);
}

void Rigidbody::setConstraints(uint32_t flags) {
    constraints_ = flags;
    if (body_) applyMassProperties();
}

// Needs a body that already has its collision shape, because the inertia is computed from it.
void Rigidbody::applyMassProperties() {
    // Bullet takes mass 0 as immovable, which keeps pushes from dynamic bodies off a kinematic
    // one.
    float m = isKinematic_ ? 0.f : safeMass();
    btVector3 inertia(0, 0, 0);
    if (m > 0) body_->getCollisionShape()->calculateLocalInertia(m, inertia);
    // A body whose shape has no volume along an axis would get zero inertia there; keep it
    // turnable with the inertia of a small sphere.
    float floor = 0.4f * m * 0.01f;
    // The negated comparison also catches NaN. For 10 kg the floor is 0.04, the inertia of a solid
    // sphere of radius 0.1. A nonzero value on each axis also lets addTorque invert the tensor of
    // a dynamic body.
    for (int i = 0; i < 3; ++i)
        if (!(inertia[i] > floor)) inertia[i] = m > 0 ? floor : 0;
    body_->setMassProps(m, inertia);
    // A factor of 0 cancels movement or rotation on that world axis, and 1 leaves it free.
    auto f = [&](uint32_t bit) { return (constraints_ & bit) ? 0.f : 1.f; };
    body_->setLinearFactor(btVector3(f(FreezePositionX), f(FreezePositionY), f(FreezePositionZ)));
    body_->setAngularFactor(btVector3(f(FreezeRotationX), f(FreezeRotationY), f(FreezeRotationZ)));
    // setMassProps only sets the local inertia; this brings the world-space tensor in line with
    // it.
    body_->updateInertiaTensor();
}

void Rigidbody::applyFlags() {
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A single solid collider is enough to keep contact response on for the whole body.
    bool allTriggers = !colliders_.empty();
    for (Collider* c : colliders_) allTriggers = allTriggers && c->isTrigger();
    if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (allTriggers || !detectCollisions_ || colliders_.empty())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body_->setCollisionFlags(flags);
    if (isKinematic_) {
        // A kinematic body is moved by its transform, so Bullet must not put it to sleep.
        body_->setActivationState(DISABLE_DEACTIVATION);
    } else if (body_->getActivationState() == DISABLE_DEACTIVATION) {
        // The forced call is needed because setActivationState does not leave
        // DISABLE_DEACTIVATION.
        body_->forceActivationState(ACTIVE_TAG);
    }
    int bf = body_->getFlags();
    if (useGravity_) {
        // The flag matters when the body is added, as Bullet then overwrites the gravity of
        // dynamic bodies that lack it. Setting the gravity as well covers a body already in the
        // world.
        body_->setFlags(bf & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(bt::vec(world_->gravity()));
    } else {
        body_->setFlags(bf | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    body_->setDamping(damping(drag_), damping(angularDrag_));
}

// Children are added in the order of colliders_, so a compound child index can be looked up in
// colliderAt.
void Rigidbody::rebuildShape() {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders_.size()));
    const Transform& t = transform();
    Vec3 pos = t.position();
    Quat inv = t.rotation().inverse();
    for (Collider* c : colliders_) {
        const Transform& ct = c->transform();
        Vec3 centre = ct.transformPoint(c->localCenter());
        // Moves the collider into the body's frame. With an unrotated body at (10, 0, 0), a centre
        // at (10, 1, 0) becomes (0, 1, 0).
        btTransform child = bt::xform(inv * (centre - pos), (inv * ct.rotation()).normalized());
        compound->addChildShape(child, c->shape());
    }
    btCollisionShape* use = compound.get();
    if (colliders_.empty()) {
        // A body with no collider still falls and takes forces; it just touches nothing.
        if (!placeholder_) placeholder_ = std::make_unique<btSphereShape>(0.05f);
        use = placeholder_.get();
    }
    // The body has to point at the new shape before the next line destroys the old compound.
    body_->setCollisionShape(use);
    compound_ = std::move(compound);
    applyMassProperties();
    applyFlags();
}

// An index outside the list, such as the -1 Bullet reports for a shape without parts, falls back
// to the first collider.
Collider* Rigidbody::colliderAt(int i) const {
    if (i >= 0 && static_cast<size_t>(i) < colliders_.size()) return colliders_[static_cast<size_t>(i)];
    return colliders_.empty() ? nullptr : colliders_.front();
}

// --- state ------------------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const { return body_ ? bt::vec(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(Vec3 v) {
    if (!finiteForce(v, "velocity")) return;
    velocity_ = v;
    if (body_ && !isKinematic_) {
        // The factor zeroes frozen axes, which a directly set velocity would otherwise bypass.
        body_->setLinearVelocity(bt::vec(v) * body_->getLinearFactor());
        body_->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? bt::vec(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!finiteForce(w, "angular velocity")) return;
    angularVelocity_ = w;
    if (body_ && !isKinematic_) {
        body_->setAngularVelocity(bt::vec(w) * body_->getAngularFactor());
        body_->activate(true);
    }
}

Vec3 Rigidbody::velocityBeforeStepAt(Vec3 p) const {
    if (!body_) return velocity_;
    // Adds the speed due to spin at p: turning at (0, 0, 2) with an offset of (1, 0, 0)
    // contributes (0, 2, 0).
    return preStepVelocity_ + cross(preStepAngularVelocity_, p - position());
}

Vec3 Rigidbody::position() const {
    return body_ ? bt::vec(body_->getWorldTransform().getOrigin()) : transform().position();
}

// --- forces -----------------------------------------------------------------------------------

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!finiteForce(force, "force") || isKinematic_) return;
    // Taken from the live body, this already includes any substitute from safeMass. The lower
    // bound avoids a division by zero.
    float m = body_ ? 1.f / std::max(body_->getInvMass(), 1e-12f) : safeMass();
    if (!body_) {
        // Out of the world only instant changes can be kept.
        if (mode == ForceMode::Impulse) velocity_ += force / m;
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    btVector3 f = bt::vec(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        // Bullet divides by the mass, so multiplying first cancels it. For 2 kg, a VelocityChange
        // of 3 becomes an impulse of 6 and changes the speed by 3.
        case ForceMode::Acceleration: body_->applyCentralForce(f * m); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(f * m); break;
    }
    body_->activate(true);
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) {
    addForce(transform().rotation() * localForce, mode);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    // Unlike addForce, nothing is kept for later when there is no body.
    if (!finiteForce(torque, "torque") || isKinematic_ || !body_) return;
    btVector3 t = bt::vec(torque);
    // Acceleration and VelocityChange ignore the mass: scale by the inertia tensor.
    btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Acceleration: body_->applyTorque(inertia * t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body_->applyTorqueImpulse(inertia * t); break;
    }
    body_->activate(true);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!finiteForce(force, "force") || !finiteForce(worldPoint, "force position")) return;
    // Without a dynamic body the point has no effect: addForce keeps instant changes or drops the
    // call.
    if (isKinematic_ || !body_) return addForce(force, mode);
    // Bullet expects the offset from the centre of mass in world axes, not the point itself.
    btVector3 rel = bt::vec(worldPoint) - body_->getCenterOfMassPosition();
    float m = 1.f / std::max(body_->getInvMass(), 1e-12f);
    btVector3 f = bt::vec(force);
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, rel); break;
        // Only the mass is cancelled here; the spin from the offset still depends on the inertia
        // tensor.
        case ForceMode::Acceleration: body_->applyForce(f * m, rel); break;
        case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: body_->applyImpulse(f * m, rel); break;
    }
    body_->activate(true);
}

void Rigidbody::addExplosionForce(float explosionForce, Vec3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(explosionForce) || !std::isfinite(explosionRadius) ||
        !std::isfinite(upwardsModifier) || !finiteForce(explosionPosition, "blast position"))
        return;
    Vec3 pos = position();
    // Measured from the real blast point, so the upward modifier does not weaken the force.
    float dist = distance(pos, explosionPosition);
    if (explosionRadius > 0 && dist > explosionRadius) return;
    // At distance 4 and radius 10 the falloff is 0.6, so a force of 500 arrives as 300.
    float falloff = explosionRadius > 0 ? 1.f - dist / explosionRadius : 1.f;
    // The upward modifier moves the blast point down for the direction only.
    Vec3 dir = (pos - (explosionPosition - Vec3::up() * upwardsModifier)).normalized();
    if (dir == Vec3{}) dir = Vec3::up();  // at the blast point itself: straight up
    addForce(dir * (explosionForce * falloff), mode);
}

bool Rigidbody::isSleeping() const {
    return body_ && !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    if (!body_ || isKinematic_) return;
    // Cleared first so that the body does not resume its old motion when woken.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (body_) body_->activate(true);
}

}  // namespace mk
