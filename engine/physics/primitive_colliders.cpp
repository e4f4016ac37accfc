/*
 * Turns box, sphere and capsule settings into Bullet collision shapes. Setters store the new value
 * and then notify the base collider, while the checks wait until a shape is built. There the
 * object's scale is applied as absolute values, and a result that is not usable is logged and
 * answered with nullptr. Capsules go through a free function, so other callers can build one from
 * plain numbers.
 */
#include "engine/physics/primitive_colliders.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"

namespace mk {

namespace {

// The finite test is there for infinity, which would pass the comparison; NaN fails both.
bool positiveFinite(float v) { return std::isfinite(v) && v > 0.f; }

// The key includes who, so each differently described collider gets its own report.
void reportBad(const std::string& who, const std::string& what) {
    logOnce("physics.badsize." + who, LogLevel::Warning,
            who + ": " + what + "; the collider is left out of the physics world");
}

}  // namespace

// --- BoxCollider ------------------------------------------------------------------------------

void BoxCollider::setCenter(Vec3 c) {
    // Stored before the notification, so whatever settingsChanged sets off already sees the new
    // value.
    center_ = c;
    settingsChanged();
}

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    settingsChanged();
}

btCollisionShape* BoxCollider::makeShape(Vec3 worldScale) {
    // Bullet takes half extents, and a mirrored scale must not turn them negative: size (2, 1, 4)
    // under scale (1, -2, 1) gives (1, 1, 2).
    Vec3 half = scale(size_, bt::absVec(worldScale)) * 0.5f;
    if (!positiveFinite(half.x) || !positiveFinite(half.y) || !positiveFinite(half.z)) {
        reportBad(describe(), "box size must be positive in every axis (size " +
                                  std::to_string(size_.x) + ", " + std::to_string(size_.y) + ", " +
                                  std::to_string(size_.z) + ")");
        return nullptr;
    }
    float smallest = std::min({half.x, half.y, half.z});
    // Bullet keeps a collision margin inside boxes (4 cm); a box thinner than that gets a
    // proportionally smaller one (setMargin keeps the outer extents).
    auto* box = new btBoxShape(bt::vec(half));
    // With the 0.04 default this applies below a half extent of 0.4: a half thickness of 0.05 gets
    // a margin of 0.005.
    if (smallest * 0.1f < box->getMargin()) box->setMargin(smallest * 0.1f);
    return box;
}

// --- SphereCollider ---------------------------------------------------------------------------

void SphereCollider::setCenter(Vec3 c) {
    center_ = c;
    settingsChanged();
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    settingsChanged();
}

btCollisionShape* SphereCollider::makeShape(Vec3 scale) {
    Vec3 s = bt::absVec(scale);
    // Radius 0.5 under scale (1, -3, 2) becomes 1.5.
    float r = radius_ * std::max({s.x, s.y, s.z});
    if (!positiveFinite(r)) {
        reportBad(describe(), "sphere radius must be positive (radius " +
                                  std::to_string(radius_) + ")");
        return nullptr;
    }
    return new btSphereShape(r);
}

// --- CapsuleCollider --------------------------------------------------------------------------

void CapsuleCollider::setCenter(Vec3 c) {
    center_ = c;
    settingsChanged();
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    settingsChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    settingsChanged();
}

void CapsuleCollider::setDirection(CapsuleDirection d) {
    direction_ = d;
    settingsChanged();
}

btCollisionShape* CapsuleCollider::makeShape(Vec3 scale) {
    // The enum values double as component indices, which makeCapsuleShape uses to pick the scale
    // along the capsule.
    return makeCapsuleShape(radius_, height_, static_cast<int>(direction_), scale, *this);
}

// The axis indexes the scale vector, so it must be 0, 1 or 2. The new shape is not kept here; it
// is the caller's to manage.
btCollisionShape* makeCapsuleShape(float radius, float height, int axis, Vec3 scale, const Collider& who) {
    Vec3 s = bt::absVec(scale);
    // The radius scales with the larger of the two axes across the capsule, the height along it.
    float across = 0, along = s[axis];
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, s[i]);
    float r = radius * across;
    float h = height * along;
    // A height of zero is accepted, because the cylinder length is clamped below and a sphere
    // remains.
    if (!positiveFinite(r) || !std::isfinite(h) || h < 0.f) {
        reportBad(who.describe(), "capsule radius must be positive and height not negative (radius " +
                           std::to_string(radius) + ", height " + std::to_string(height) + ")");
        return nullptr;
    }
    // Bullet's capsule height covers only the part between the cap centres. Radius 0.5 and height
    // 2 along Y under scale (1, 2, 3) give r = 1.5 and h = 4, so the cylinder is 1.
    float cylinder = std::max(0.f, h - 2.f * r);
    btCollisionShape* shape = nullptr;
    switch (axis) {
        case 0: shape = new btCapsuleShapeX(r, cylinder); break;
        case 2: shape = new btCapsuleShapeZ(r, cylinder); break;
        default: shape = new btCapsuleShape(r, cylinder); break;
    }
    return shape;
}

}  // namespace mk
