/*
 * Passes static calls on to the current engine's PhysicsWorld, which is looked up again on every
 * call, so a change of current engine takes effect at once. The overloads returning a vector fill
 * a local one through the world's buffer-taking queries.
 */
#include "engine/physics/physics.h"

namespace mk {

// PhysicsWorld::of supplies a factory for an engine without a world, so even a query can create
// one.
PhysicsWorld& Physics::world() { return PhysicsWorld::of(Engine::current()); }

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                      RaycastHit& out, QueryTriggers triggers) {
    return world().raycast(origin, direction, maxDistance, mask, out, triggers);
}

// Offers no trigger choice; the world's default applies.
bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& out, float maxDistance,
                      LayerMask mask) {
    return world().raycast(origin, direction, maxDistance, mask, out);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    world().raycastAll(origin, direction, maxDistance, mask, out, triggers);
    return out;
}

size_t Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                           std::vector<RaycastHit>& out, QueryTriggers triggers) {
    return world().raycastAll(origin, direction, maxDistance, mask, out, triggers);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 centre, float radius, LayerMask mask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    world().overlapSphere(centre, radius, mask, out, triggers);
    return out;
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    world().ignoreCollision(a, b, ignore);
}

// The world asks whether the layers collide, the opposite sense, so ignore = true is passed as
// false.
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    world().setLayerCollision(a, b, !ignore);
}

Vec3 Physics::gravity() { return world().gravity(); }
void Physics::setGravity(Vec3 g) { world().setGravity(g); }
void Physics::syncTransforms() { world().syncTransforms(); }

}  // namespace mk
