#include "game/combat/damage/damage_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/data/templates.h"
#include "game/combat/enemies/enemy.h"
#include "game/combat/damage/ragdoll_body.h"
#include "game/core/reuse_pool.h"
#include "game/combat/damage/score_manager.h"
#include "game/core/game_manager.h"
#include "game/core/mission_seams.h"

namespace mk {

namespace {
constexpr int32_t kHeadZone = 2;
constexpr float kSoldierRemoval = 1.f;  // seconds after death
constexpr float kBodyRemoval = 5.f;
// Dead bodies of each kind made ready: one more for each soldier, up to this many (more kills
// than this within the 5 s a body stays build a body on the spot).
constexpr size_t kBodiesReady = 6;
}  // namespace

void DamageManager::start() { makeReady(); }

void DamageManager::reserveAhead() {
    ReusePool& pool = ReusePool::of(gameObject().engine());
    for (const TemplateRef& b : deadbody)
        if (!b.empty()) pool.reserve(b.name, std::min(pool.count(b.name) + 1, kBodiesReady));
}

GameObject* DamageManager::lastDeadBody() const {
    GameObject* body = lastBody_.get();
    if (!body) return nullptr;
    const ReusePool& pool = ReusePool::of(body->engine());
    return !pool.holds(body) || pool.inUse(body) ? body : nullptr;
}

EnemyTally* DamageManager::currentLevel() { return EnemyTally::inPlay(); }

void DamageManager::countKill() {
    EnemyTally* level = currentLevel();
    if (!level) return;
    level->setRemainingEnemies(level->RemainingEnemies() - 1);
    if (MissionHud* hud = MissionHud::current())
        hud->SetEnemyCounter(level->RemainingEnemies(), level->totalEnemies());
}

void DamageManager::reportScore(Engine& engine, int32_t points, float distance) {
    if (ScoreManager* s = ScoreManager::of(engine)) s->AddScore(points, distance);
}

void DamageManager::ApplyDamage(int32_t damage, Vec3 /*velosity*/, float distance, int32_t suffix) {
    distancedamage = distance;
    hp -= damage;
    if (hp <= 0) Dead(suffix);
}

void DamageManager::update() {
    if (hp <= 0 && !dead_) Dead(gameObject().engine().random().range(0, static_cast<int>(deadbody.size())));
}

void DamageManager::Dead(int32_t suffix) {
    if (dead_) return;
    const int count = static_cast<int>(deadbody.size());
    int index = suffix;
    // A zone without its own dead body takes a random one now instead of skipping the death
    // and leaving it to the next frame, which would pay the kill twice.
    if (index < 0 || index >= count) index = count > 0 ? gameObject().engine().random().range(0, count) : -1;
    dieWithBody(index);
    GameManager* gm = GameManager::Instance();
    if (gm && gm->currentLevel <= 3 && gm->GameMode == GAME_MODE::Sniper) alertOthers();
    AfterDead(suffix);
}

void DamageManager::DeadByBlast() {
    if (dead_) return;
    dieWithBody(deadbody.empty() ? -1 : 0);
    AfterDeadByBlast();
}

void DamageManager::dieWithBody(int index) {
    dead_ = true;
    Engine& engine = gameObject().engine();
    Transform& self = transform();
    if (index >= 0 && index < static_cast<int>(deadbody.size()) && !deadbody[index].empty()) {
        ReusePool& pool = ReusePool::of(engine);
        GameObject* body = pool.take(deadbody[index].name, self.position(), self.rotation());
        if (body) {
            CopyTransformsRecurse(self, *body);
            RagdollBody::copyLook(gameObject(), *body);
            pool.release(body, kBodyRemoval);
            lastBody_ = body;
        }
    }
    engine.destroy(&gameObject(), kSoldierRemoval);
    countKill();
    gameObject().setActive(false);
}

void DamageManager::alertOthers() {
    GameObject* group = gameObject().engine().findWithTag("EnemiesGroup");
    GameObject* enemies = group ? group->findChild("Enemies") : nullptr;
    if (!enemies) return;
    // The soldiers in play (the dead one is already off), walked in place: no list is built
    // on the frame of a kill.
    auto run = [](auto& self, GameObject& g) -> void {
        if (!g.activeInHierarchy()) return;
        g.forEachComponent<Enemy>([](Enemy* e) { e->state = 0; });
        for (int i = 0; i < g.childCount(); ++i) self(self, *g.child(i));
    };
    run(run, *enemies);
}

void DamageManager::AfterDead(int32_t suffix) {
    reportScore(gameObject().engine(), suffix == kHeadZone ? 5 * Score : Score, distancedamage);
}

void DamageManager::AfterDeadByBlast() { reportScore(gameObject().engine(), 5 * Score, distancedamage); }

void DamageManager::CopyTransformsRecurse(const Transform& src, GameObject& dst) {
    dst.transform().setPositionAndRotation(src.position(), src.rotation());
    const GameObject& s = src.gameObject();
    for (int i = 0; i < dst.childCount(); ++i) {
        GameObject* c = dst.child(i);
        if (const GameObject* match = s.findChild(c->name())) CopyTransformsRecurse(match->transform(), *c);
    }
}

}  // namespace mk
