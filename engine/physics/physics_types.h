#pragma once
/// Plain value types shared by the physics module's components and queries: layer masks, force
/// modes, ray hits, contacts, collision records and bounds.
///
/// Pointers inside RaycastHit and Collision are non-owning. Objects are destroyed only at the end
/// of a frame, so they stay valid for the rest of the frame in which the query ran or the event
/// was delivered; keep a Ref<> for anything longer.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace mk {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

/// Bit i stands for layer i (0..31), as GameObject::layer() numbers them.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
inline constexpr LayerMask layerBit(int layer) { return 1u << (layer & 31); }

/// How addForce/addTorque interpret their vector.
enum class ForceMode : uint8_t {
    Force,           ///< newtons, applied over the coming step (uses the mass)
    Acceleration,    ///< m/s², applied over the coming step (ignores the mass)
    Impulse,         ///< N·s, applied at once (uses the mass)
    VelocityChange,  ///< m/s, applied at once (ignores the mass)
};

/// Whether a query reports trigger colliders. Queries ignore triggers unless told otherwise:
/// bullets, look-aheads and blast tests want solid things only.
enum class QueryTriggers : uint8_t { Ignore, Collide };

/// Result of a ray cast.
struct RaycastHit {
    Vec3 point{};           ///< world position of the hit
    Vec3 normal{};          ///< surface normal at the hit (unit length, facing the ray)
    float distance = 0;     ///< metres from the ray origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< the body the collider belongs to, or nullptr
    Transform* transform = nullptr;  ///< the struck collider's transform
};

/// One point of a contact between two colliders.
struct ContactPoint {
    Vec3 point{};           ///< world position
    Vec3 normal{};          ///< unit normal pointing from the other collider toward this one
    float separation = 0;   ///< negative while penetrating (metres)
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What a component receives in onCollisionEnter/Stay/Exit: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;    ///< the other collider
    Rigidbody* rigidbody = nullptr;  ///< the other collider's body, or nullptr
    GameObject* gameObject = nullptr;///< the other collider's object
    Transform* transform = nullptr;  ///< the other collider's transform
    /// Contact points of this step (empty on exit).
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side relative to this side at the first contact point (m/s).
    Vec3 relativeVelocity{};
};

/// Axis-aligned box in world space.
struct Bounds {
    Vec3 center{};
    Vec3 extents{};  ///< half the size on each axis
    Vec3 size() const { return extents * 2.f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool contains(Vec3 p) const {
        return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y &&
               std::fabs(p.z - center.z) <= extents.z;
    }
};

/// Sides of a character controller that touched something during Move (bit flags).
enum CollisionFlags : uint8_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

/// Axes a rigid body may not move or turn about (bit flags, combinable with |).
enum RigidbodyConstraints : uint32_t {
    ConstraintsNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

}  // namespace mk
