/*
 * Fills in, at creation, the references that tie a soldier to the player and to its firing
 * position. Both links find their object by name or tag and leave the soldier as it is when
 * something is missing.
 */
#include "game/combat/enemies/weapons/shooter_links.h"

#include "engine/core/engine.h"
#include "game/combat/enemies/enemy.h"
#include "game/combat/enemies/lookat.h"
#include "game/core/game_manager.h"
#include "game/core/player.h"

namespace mk {

namespace {

template <class F>
void forEachLookat(GameObject& g, F&& f) {
    g.forEachComponent<lookat>(f);
    for (int i = 0; i < g.childCount(); ++i) forEachLookat(*g.child(i), f);
}

}  // namespace

// Runs again from start(). Only empty references are filled, so the second pass changes nothing
// the first one or the data has set.
void AimAtPlayer::awake() {
    Player* p = GameManager::player.get();
    if (!p) return;
    GameObject* aim = p->gameObject().findChild(aimPoint);
    Transform& target = aim ? aim->transform() : p->transform();
    forEachLookat(gameObject(), [&](lookat* l) {
        if (!l->Target) l->Target = Ref<Transform>(&target);
    });
    if (Enemy* e = gameObject().getComponent<Enemy>(); e && !e->Player) e->Player = Ref<Transform>(&target);
}

void FiringPost::awake() {
    if (post.empty()) return;
    // The search starts at the parent, so a tag on the soldier itself does not count. The nearest
    // tagged ancestor settles it: if the post is missing there, groups further up are not tried.
    for (GameObject* g = gameObject().parent(); g; g = g->parent()) {
        if (!g->compareTag("EnemiesGroup")) continue;
        GameObject* posts = g->findChild("Posts");
        GameObject* at = posts ? posts->findChild(post) : nullptr;
        Enemy* e = gameObject().getComponent<Enemy>();
        if (!at || !e) return;
        e->targetTransform = Ref<Transform>(&at->transform());
        e->targetPosition = at->transform().position();
        return;
    }
}

}  // namespace mk
