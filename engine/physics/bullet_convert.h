#pragma once
/// Private to the physics module: conversions between the engine's math and Bullet's, and the
/// tags stored in Bullet objects. Both use the same axis frame and quaternion convention, so a
/// conversion is a plain copy.

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/math.h"

namespace mk::bt {

inline btVector3 vec(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion quat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat quat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform xform(Vec3 p, const Quat& q) { return btTransform(quat(q), vec(p)); }

inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline Vec3 absVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

/// btCollisionObject::getUserIndex() values: what getUserPointer() points at.
enum Tag : int { kNone = 0, kCollider = 1, kBody = 2 };
/// btCollisionObject::getUserIndex2() of a character controller's capsule (others keep
/// Bullet's -1), so the broadphase can tell capsules apart without asking the collider.
constexpr int kCapsule = 1;

}  // namespace mk::bt
