#pragma once
/// The primitive colliders: box, sphere and capsule. Sizes are in the object's local frame
/// (metres before the object's scale). Changing a size while live rebuilds the shape.

#include "engine/physics/collider.h"

namespace mk {

/// A box of the given full size around center.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vec3 center, Vec3 size) : center_(center), size_(size) {}

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    /// Full edge lengths (not half extents).
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);

    btCollisionShape* makeShape(Vec3 scale) override;
    Vec3 localCenter() const override { return center_; }
    std::string_view typeName() const override { return "BoxCollider"; }

private:
    Vec3 center_{};
    Vec3 size_{1, 1, 1};
};

/// A sphere; a non-uniform scale uses the largest axis, as sphere colliders usually do.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(Vec3 center, float radius) : center_(center), radius_(radius) {}

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    float radius() const { return radius_; }
    void setRadius(float r);

    btCollisionShape* makeShape(Vec3 scale) override;
    Vec3 localCenter() const override { return center_; }
    std::string_view typeName() const override { return "SphereCollider"; }

private:
    Vec3 center_{};
    float radius_ = 0.5f;
};

/// Axis of a capsule in its object's frame.
enum class CapsuleDirection : uint8_t { X = 0, Y = 1, Z = 2 };

/// A capsule: total height includes both caps; a height below twice the radius is a sphere.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(Vec3 center, float radius, float height,
                    CapsuleDirection direction = CapsuleDirection::Y)
        : center_(center), radius_(radius), height_(height), direction_(direction) {}

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    CapsuleDirection direction() const { return direction_; }
    void setDirection(CapsuleDirection d);

    btCollisionShape* makeShape(Vec3 scale) override;
    Vec3 localCenter() const override { return center_; }
    std::string_view typeName() const override { return "CapsuleCollider"; }

private:
    Vec3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

/// Shared by the capsule collider and the character controller: a Bullet capsule along axis,
/// or nullptr (logged once, naming who) when the size is unusable. Allocates nothing else, so
/// a ragdoll that falls mid-mission builds its shapes without any string work.
btCollisionShape* makeCapsuleShape(float radius, float height, int axis, Vec3 scale, const Collider& who);

}  // namespace mk
