/*
 * Gives a dead body its meshes and its first push. awake() fills bones that have no mesh, and
 * copyLook() can later put another figure's meshes over them. resting_ and kickDue_ decide who
 * pushes: start() on a first run that is not resting, fixedUpdate() after reused(), and neither
 * while rest() is in force.
 */
#include "game/combat/damage/ragdoll_body.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/part_group.h"
#include "game/assets/soldier_model.h"

namespace mk {

namespace {

// The match is exact and case-sensitive, so an empty or unknown name such as "Desert" falls
// through to woodland.
game::SoldierLook lookNamed(std::string_view name) {
    if (name == "desert") return game::SoldierLook::desert();
    if (name == "urban") return game::SoldierLook::urban();
    if (name == "militia") return game::SoldierLook::militia();
    return game::SoldierLook::woodland();
}

void setMesh(GameObject& g, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    MeshFilter* f = g.getComponent<MeshFilter>();
    if (!f) f = g.addComponent<MeshFilter>();
    f->mesh = std::move(mesh);
    MeshRenderer* r = g.getComponent<MeshRenderer>();
    if (!r) r = g.addComponent<MeshRenderer>();
    r->setSharedMaterial(std::move(material));
}

void dress(GameObject& g, const game::SoldierLook& look) {
    for (int i = 0; i < g.childCount(); ++i) {
        GameObject& c = *g.child(i);
        const MeshFilter* f = c.getComponent<MeshFilter>();
        if (!f || !f->mesh)
            if (auto mesh = game::soldierPartMesh(c.name(), look)) setMesh(c, mesh, game::soldierMaterial());
        // The walk goes on below a bone that kept its own mesh or has no part of its name, since
        // its children may still need one.
        dress(c, look);
    }
}

}  // namespace

void RagdollBody::awake() {
    dress(gameObject(), lookNamed(look));
    // The body draws in one call; each part is still placed where the physics puts its bone.
    if (!gameObject().getComponent<PartGroup>()) gameObject().addComponent<PartGroup>();
}

void RagdollBody::start() {
    if (!resting_) push();
}

void RagdollBody::fixedUpdate() {
    if (!kickDue_) return;
    // Cleared before the push, so each reuse gives at most one kick, even when no bone is found.
    kickDue_ = false;
    push();
}

void RagdollBody::reused() {
    resting_ = false;
    kickDue_ = true;
}

void RagdollBody::rest() {
    resting_ = true;
    kickDue_ = false;
}

void RagdollBody::push() {
    if (kickBone.empty()) return;
    GameObject* bone = gameObject().find(kickBone);
    Rigidbody* rb = bone ? bone->getComponent<Rigidbody>() : nullptr;
    // The rotation turns the kick from the body's frame into the world's: a body turned half round
    // about the vertical with kick (0, 0, -2) is pushed along world +z.
    if (rb) rb->addForce(transform().rotation() * kick, ForceMode::VelocityChange);
}

void RagdollBody::copyLook(const GameObject& src, GameObject& dst) {
    for (int i = 0; i < dst.childCount(); ++i) {
        GameObject& c = *dst.child(i);
        const GameObject* s = src.findChild(c.name());
        // A child with no namesake keeps its mesh, and so does everything below it, because the
        // walk goes down in matched pairs.
        if (!s) continue;
        const MeshFilter* f = s->getComponent<MeshFilter>();
        const MeshRenderer* r = s->getComponent<MeshRenderer>();
        if (f && f->mesh && r) setMesh(c, f->mesh, r->sharedMaterial());
        copyLook(*s, c);
    }
}

}  // namespace mk
