#include "game/combat/enemies/enemy_model.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/type_builder.h"
#include "engine/render/part_group.h"
#include "game/assets/soldier_model.h"

namespace mk {

namespace {

game::SoldierLook lookNamed(const std::string& name, GameObject& owner) {
    if (name == "desert") return game::SoldierLook::desert();
    if (name == "urban") return game::SoldierLook::urban();
    if (name == "militia") return game::SoldierLook::militia();
    if (name != "woodland")
        Log::warn("EnemyModel on \"" + owner.path() + "\": unknown look \"" + name +
                     "\", woodland used");
    return game::SoldierLook::woodland();
}

// Moves a zone object under a bone, keeping the placement the template gave it relative to the
// soldier's root as its placement relative to the bone.
void attach(Ref<GameObject>& zone, GameObject& root, const char* bone) {
    GameObject* z = zone.get();
    GameObject* b = root.find(game::bonePath(bone));
    if (!z || !b || z == b) return;
    const Vec3 p = z->transform().localPosition();
    const Quat r = z->transform().localRotation();
    z->setParent(b, false);
    z->transform().setLocalPositionAndRotation(p, r);
}

}  // namespace

void EnemyModel::awake() {
    if (built_) return;
    built_ = true;
    GameObject& self = gameObject();
    game::SoldierLook l = lookNamed(look, self);
    l.seed = static_cast<uint32_t>(seed);
    // The kit builds a "Soldier" root with the bones below it; the bones move up to this object
    // so clip paths ("Hips/Spine/...") start here, and the empty kit root goes.
    GameObject* model = game::buildSoldierModel(self.engine(), &self, l);
    while (model->childCount() > 0) model->child(0)->setParent(&self, false);
    self.engine().destroy(model);
    if (!self.getComponent<PartGroup>()) self.addComponent<PartGroup>();  // one draw for the body

    if (auto* anim = self.getComponent<Animation>()) {
        for (const char* clip : {"Idle", "Walk", "Run", "ShootStraight"})
            if (!anim->state(clip)) anim->addClip(game::soldierClip(clip));
        anim->rebind();
        anim->bindClips();  // now, with the mission's load (or, held back, ahead of the wave)
    }
    attach(HeadZone, self, "Head");
    attach(BodyZone, self, "Chest");
}

void registerEnemyModel() {
    registerType<EnemyModel>("EnemyModel")
        .field("look", &EnemyModel::look)
        .field("seed", &EnemyModel::seed)
        .field("HeadZone", &EnemyModel::HeadZone)
        .field("BodyZone", &EnemyModel::BodyZone);
}

}  // namespace mk
