#include "game/combat/enemies/ground_checking.h"

#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

namespace mk {

bool groundCheck(GameObject& obj, const CharacterController* controller, float reach,
                 std::vector<RaycastHit>& hits) {
    // A grounded controller of obj's own is a collider of obj: no need to look for one.
    if (controller && controller->isGrounded() && &controller->gameObject() == &obj) return true;
    Collider* col = obj.getComponent<Collider>();
    if (!col) return false;
    if (controller && controller->isGrounded()) return true;
    PhysicsWorld* world = PhysicsWorld::find(obj.engine());
    if (!world) return false;
    // The probe starts inside the soldier's own capsule; its own colliders (the capsule, the
    // hit zones on its bones) never count as ground.
    const Vec3 origin = col->bounds().center;
    const size_t n = world->raycastAll(origin, Vec3{0, -1, 0}, reach + 0.1f, kAllLayers, hits,
                                       QueryTriggers::Ignore);
    for (size_t i = 0; i < n; ++i) {
        const Collider* c = hits[i].collider;
        if (c && !c->inTreeOf(obj)) return true;
    }
    return false;
}

}  // namespace mk
