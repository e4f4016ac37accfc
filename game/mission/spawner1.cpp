/*
 * Tops up the scene's enemies one at a time. start() hides the marker and flags an unusable
 * set-up; update() then checks set-up, head count and interval in turn before placing a copy.
 */
#include "game/mission/spawner1.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/render/mesh_renderer.h"

namespace mk {

namespace {

int countTagged(const GameObject& g) {
    // An inactive object hides its whole branch, so the walk stops here.
    if (!g.activeInHierarchy()) return 0;
    int n = g.compareTag("Enemy") ? 1 : 0;
    for (int i = 0; i < g.childCount(); ++i) n += countTagged(*g.child(i));
    return n;
}

}  // namespace

int Spawner1::countEnemies(const Engine& engine) {
    int n = 0;
    engine.forEachRoot([&](GameObject& r) { n += countTagged(r); });
    return n;
}

void Spawner1::start() {
    if (MeshRenderer* r = gameObject().getComponent<MeshRenderer>()) r->setEnabled(false);
    const std::string who = "Spawner1 on '" + gameObject().path() + "': ";
    if (ObjectSpawn.empty()) {
        Log::warn(who + "no template to spawn; it spawns nothing");
        // Written as a negated comparison so that NaN is refused too.
        broken_ = true;
    } else if (!(TimeSpawn > 0.f)) {
        Log::warn(who + "an interval of " + std::to_string(TimeSpawn) + " s; it spawns nothing");
        broken_ = true;
    }
}

void Spawner1::update() {
    if (broken_ || ObjectSpawn.empty()) return;
    Engine& e = gameObject().engine();
    if (static_cast<float>(countEnemies(e)) >= ObjectCount) return;
    const float clock = static_cast<float>(e.time().time);
    // Time spent at the cap counts towards the interval: with a spawn at 40, a TimeSpawn of 20 and
    // a place freed at 75, the next copy comes at once.
    if (clock < timeSpawnTemp + TimeSpawn) return;
    Random& rnd = e.random();
    const int dx = rnd.range(-Radiun, Radiun);
    const int dz = rnd.range(-Radiun, Radiun);
    const Vec3 at = transform().position() + Vec3{static_cast<float>(dx), 20.f, static_cast<float>(dz)};
    if (GameObject* copy = Templates::instantiate(e, ObjectSpawn.name, at, Quat::identity())) {
        const float s = static_cast<float>(rnd.range(5, 20));
        copy->transform().setLocalScale({s, s, s});
    }
    // Set even when no copy was made, so a failed attempt also waits a full interval.
    timeSpawnTemp = clock;
}

}  // namespace mk
