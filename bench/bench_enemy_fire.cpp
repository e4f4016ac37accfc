// Enemy fire at full strength: 30 riflemen in their firing positions and 4 rocket launchers on
// the mission's ground firing at the player's post for 60 s of game time, headless, in the real
// mission scene (Sniper mission 1 with the shooters added from the shipped templates; the
// player's bar is made deep enough to survive it). Prints CPU milliseconds per frame (median,
// 99th percentile, maximum) and heap allocations per frame, for the whole run and for the
// steady part after the first 20 s (every projectile, flash and blast is reused by then).
// Aims: median < 1 ms, p99 < 2 ms, no allocation in a steady frame, firing frames included.
//
// Allocations are counted by replacing the global operator new in this program only
// (frame_meter.h).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/mission_start.h"
#include "bench/frame_meter.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/ui/slider.h"
#include "game/combat/damage/player_damage_manager.h"
#include "game/combat/enemies/enemy.h"
#include "game/combat/enemies/battlefield.h"
#include "game/core/reuse_pool.h"
#include "game/combat/enemies/weapons/weapon_launcher.h"
#include "game/core/game_manager.h"
#include "game/core/player.h"
#include "game/game.h"
#include "game/mission/direct_start.h"

namespace {

using bench::cpuMs;
using bench::gAllocations;

void stats(std::vector<double> v, double out[3]) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return;
    out[0] = v[v.size() / 2];
    out[1] = v[static_cast<size_t>(0.99 * (v.size() - 1) + 0.5)];
    out[2] = v.back();
}

}  // namespace

int main() {
    using namespace mk;
    bench::quiet();
    Engine engine;
    engine.random().seed(1234);
    if (!bench::startMission(engine, {"GameSniper", "sniper", 1, 1}, "bench_enemy_fire")) return 1;
    for (int i = 0; i < 10; ++i) engine.frame(1.f / 60.f);
    GameObject* level = engine.findByPath("Levels/Level 1");
    const Battlefield* base = level ? level->getComponentInChildren<Battlefield>() : nullptr;
    Player* player = GameManager::player.get();
    if (!level || !base || !player) {
        std::fprintf(stderr, "bench_enemy_fire: the mission did not start\n");
        return 1;
    }
    if (Slider* bar = Player::health()) {  // deep enough to take a minute of it
        bar->maxValue = 1e7f;
        bar->setValue(1e7f);
    }

    // The shooters, in rows across the base, each at his post at once.
    std::vector<WeaponLauncher*> launchers;
    const Vec3 centre = base->transform().position();  // the ground's flat centre
    auto place = [&](const char* tmpl, float dx, float dz) {
        const float x = centre.x + dx, z = std::floor(centre.z + dz) + 0.5f;
        const float y = base->groundHeight(x, z) + 0.1f;
        GameObject* s = Templates::instantiate(engine, tmpl, {x, y, z}, Quat::euler(0, 180, 0), level->findChild("Enemies"));
        if (!s) return;
        if (auto* e = s->getComponent<Enemy>()) {
            e->state = 3;
            e->targetPosition = {x, y, z};
        }
        for (auto* l : s->getComponentsInChildren<WeaponLauncher>(true)) launchers.push_back(l);
    };
    for (int i = 0; i < 30; ++i)
        place("Soldier", -45.f + 90.f * static_cast<float>(i % 10) / 9.f, -10.f + 12.f * static_cast<float>(i / 10));
    for (int i = 0; i < 4; ++i) place("soldiers/RocketSoldier", -30.f + 20.f * static_cast<float>(i), 28.f);

    const int frames = 60 * 60, warmup = 1200;
    std::vector<double> ms, allocs;
    ms.reserve(frames);
    allocs.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        const long long a0 = gAllocations.load();
        const double t0 = cpuMs();
        engine.frame(1.f / 60.f);
        ms.push_back(cpuMs() - t0);
        allocs.push_back(static_cast<double>(gAllocations.load() - a0));
    }
    int shots = 0;
    for (WeaponLauncher* l : launchers) shots += l->shotsFired();
    auto* pd = player->gameObject().getComponent<PlayerDamageManager>();

    double allMs[3] = {}, steadyMs[3] = {}, allA[3] = {}, steadyA[3] = {};
    stats(ms, allMs);
    stats({ms.begin() + warmup, ms.end()}, steadyMs);
    stats(allocs, allA);
    stats({allocs.begin() + warmup, allocs.end()}, steadyA);
    long long steadyAllocs = 0;
    int allocFrames = 0;
    for (size_t i = warmup; i < allocs.size(); ++i) {
        steadyAllocs += static_cast<long long>(allocs[i]);
        allocFrames += allocs[i] > 0;
    }
    std::printf("bench_enemy_fire: 30 riflemen and 4 rocket launchers firing at the player for 60 s of game time\n"
                "  (frames of 1/60 s; steady: after the first %d frames)\n", warmup);
    std::printf("  cpu ms per frame   steady:    median %.3f  p99 %.3f  max %.3f\n", steadyMs[0], steadyMs[1], steadyMs[2]);
    std::printf("                     whole run: median %.3f  p99 %.3f  max %.3f\n", allMs[0], allMs[1], allMs[2]);
    std::printf("  heap allocations   steady:    median %.0f  p99 %.0f  max %.0f per frame (%lld in all, in %d frames)\n",
                steadyA[0], steadyA[1], steadyA[2], steadyAllocs, allocFrames);
    std::printf("                     whole run: median %.0f  p99 %.0f  max %.0f per frame\n", allA[0], allA[1], allA[2]);
    std::printf("  shots fired %d, hits on the player %d, pooled objects %zu (built %zu)\n", shots, pd ? pd->hits() : -1,
                ReusePool::of(engine).size(), ReusePool::of(engine).built());
    return 0;
}
