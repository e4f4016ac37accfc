#pragma once
/// Static calls into the current engine's physics world, for game code that has no Engine at
/// hand (as in Physics::raycast(...)). Each forwards to PhysicsWorld::of(Engine::current());
/// see physics_world.h for the rules (layers, triggers, when moves become visible).

#include <vector>

#include "engine/physics/physics_world.h"

namespace mk {

class Physics {
public:
    Physics() = delete;

    /// Nearest hit within maxDistance on layers in mask (triggers skipped unless asked).
    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                        RaycastHit& out, QueryTriggers triggers = QueryTriggers::Ignore);
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& out,
                        float maxDistance = INFINITY, LayerMask mask = kAllLayers);
    static bool raycast(const Ray& ray, RaycastHit& out, float maxDistance = INFINITY,
                        LayerMask mask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore) {
        return raycast(ray.origin, ray.direction, maxDistance, mask, out, triggers);
    }
    /// Every hit, nearest first.
    static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction,
                                              float maxDistance = INFINITY,
                                              LayerMask mask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    /// Same, into a caller's buffer (no allocation once it has grown). Returns the count.
    static size_t raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                             std::vector<RaycastHit>& out,
                             QueryTriggers triggers = QueryTriggers::Ignore);
    /// Colliders touching the sphere.
    static std::vector<Collider*> overlapSphere(Vec3 centre, float radius,
                                                LayerMask mask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static Vec3 gravity();
    static void setGravity(Vec3 g);
    static void syncTransforms();

private:
    static PhysicsWorld& world();
};

}  // namespace mk
