// Ten enemy vehicles (the shipped car and tank, five of each) driving their looped routes by
// waypoint triggers, and two spawners held at their cap, for 60 s of game time in frames of
// 1/60 s: CPU milliseconds per frame (median and 99th percentile) and heap allocations per
// frame once everything is under way. Aims: median < 1 ms, p99 < 2 ms, no allocations in a
// steady frame.
//
// The spawners' copies are bare tagged markers, so what is measured is the vehicles (driving,
// wheels, trigger contacts, health bars) and the spawners' own per-frame count.
// Allocations are counted by replacing the global operator new in this program only
// (frame_meter.h).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/mission_start.h"
#include "bench/frame_meter.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "game/combat/enemies/ais.h"
#include "game/game.h"
#include "game/mission/spawner1.h"

using bench::cpuMs;
using bench::gAllocations;

int main() {
    using namespace mk;
    bench::quiet();
    Engine engine;
    engine.random().seed(99);
    engine.prefs().openInMemory();
    game::setUpGame(engine, MK_CONTENT_DIR);
    TemplateLibrary::of(engine).addSource("BenchMarker", R"({"name": "BenchMarker", "tag": "Enemy"})");

    // A camera for the health bars to face.
    engine.createObject("Camera")->addComponent<Camera>();

    // Ten loops of four trigger points, 40 m squares side by side; a vehicle on each.
    int made = 0;
    for (int i = 0; i < 10; ++i) {
        const float x0 = static_cast<float>(i) * 60.f;
        std::vector<Ref<Transform>> route;
        const Vec3 corners[4] = {{x0, 0.2f, 40}, {x0 + 40, 0.2f, 40}, {x0 + 40, 0.2f, 0}, {x0, 0.2f, 0}};
        for (int k = 0; k < 4; ++k) {
            GameObject* wp = engine.createObject("WP");
            wp->transform().setPosition(corners[k]);
            auto* box = wp->addComponent<BoxCollider>();
            box->setSize({5, 3, 5});
            box->setIsTrigger(true);
            route.emplace_back(&wp->transform());
        }
        GameObject* v = Templates::instantiate(engine, i % 2 ? "vehicles/Tank" : "vehicles/Car", {x0, 0.2f, 15},
                                               Quat::identity());
        if (!v) continue;
        if (auto* ais = v->getComponent<AiS>()) ais->waypoints = route;
        ++made;
    }
    // Two spawners, each filling up to its cap (a car counts 3 tagged objects, a tank 2: 25 in
    // all) plus 10 markers of its own; then they hold.
    for (int i = 0; i < 2; ++i) {
        auto* s = engine.createObject("Spawner")->addComponent<Spawner1>();
        s->ObjectSpawn = {"BenchMarker"};
        s->TimeSpawn = 0.5f;
        s->ObjectCount = 45.f;
        s->Radiun = 20;
        s->transform().setPosition({static_cast<float>(i) * 300.f, 0, -60});
    }

    const float dt = 1.f / 60.f;
    const int warmup = 60 * 15;  // the spawners reach their cap within 10 s
    const int frames = 60 * 60;
    std::vector<double> ms;
    std::vector<long long> allocs;
    ms.reserve(frames);
    allocs.reserve(frames);
    for (int i = 0; i < warmup; ++i) engine.frame(dt);
    const int tagged = Spawner1::countEnemies(engine);
    std::vector<AiS*> drivers = engine.findObjectsOfType<AiS>();
    std::vector<int32_t> lastIndex(drivers.size());
    for (size_t k = 0; k < drivers.size(); ++k) lastIndex[k] = drivers[k]->WPindexPointer;
    int advances = 0;
    for (int i = 0; i < frames; ++i) {
        for (size_t k = 0; k < drivers.size(); ++k)
            if (drivers[k]->WPindexPointer != lastIndex[k]) ++advances, lastIndex[k] = drivers[k]->WPindexPointer;
        const long long a0 = gAllocations.load();
        const double t0 = cpuMs();
        engine.frame(dt);
        const double t1 = cpuMs();
        ms.push_back(t1 - t0);
        allocs.push_back(gAllocations.load() - a0);
    }
    auto stats = [](auto v, double out[3]) {
        std::sort(v.begin(), v.end());
        out[0] = static_cast<double>(v[v.size() / 2]);
        out[1] = static_cast<double>(v[static_cast<size_t>(0.99 * (v.size() - 1) + 0.5)]);
        out[2] = static_cast<double>(v.back());
    };
    double m[3], a[3];
    stats(ms, m);
    stats(allocs, a);
    long long total = 0;
    for (long long x : allocs) total += x;
    // Route advances seen over the measured run (each vehicle's waypoint index, sampled).
    int advanced = 0;
    for (AiS* ais : engine.findObjectsOfType<AiS>()) advanced += ais->functionState == 1.f;
    std::printf("bench_vehicles: %d vehicles on their routes, 2 spawners at their cap (%d tagged objects),\n"
                "  60 s of game time in frames of 1/60 s after a %d-frame warm-up\n",
                made, tagged, warmup);
    std::printf("  cpu ms per frame:   median %.3f  p99 %.3f  max %.3f\n", m[0], m[1], m[2]);
    std::printf("  heap allocations:   median %.0f  p99 %.0f  max %.0f per frame (%lld in all)\n", a[0], a[1], a[2],
                total);
    std::printf("  vehicles that drove through a trigger: %d; tagged objects at the end: %d; route advances %d\n",
                advanced, Spawner1::countEnemies(engine), advances);
    return 0;
}
