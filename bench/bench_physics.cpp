// Ray-query figures on the physics module's benchmark scene: 2,000 static boxes of half-size 1
// scattered over 500 × 500 m (y from 0 to 20), seeded so every run measures the same scene. The
// long rays run twice: on axis-aligned boxes, and on boxes turned to random headings (wider
// bounding boxes, so a little harder); the rest uses the turned scene.
//
//   long rays   level 500 m rays from random points at y = 10 (nearest hit, and every hit)
//   prediction  a bullet's trajectory prediction: 2,000 consecutive one-metre rays per shot
//   quiet       a frame of that scene in which nothing moves, against a frame of an empty world
//   step        one physics step of that scene with 100 dynamic boxes falling onto a floor
//
// Aims: under 1.5 µs per long ray, under 1 ms per prediction, a quiet frame costing nothing
// per static box. Prints figures; never fails.

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"

using namespace mk;
using Clock = std::chrono::steady_clock;

namespace {

double microsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

std::vector<Ray> levelRays(Random& rng, int n) {
    std::vector<Ray> rays;
    for (int i = 0; i < n; ++i) {
        float a = rng.range(0.f, 2 * kPi);
        rays.emplace_back(Vec3{rng.range(-250.f, 250.f), 10.f, rng.range(-250.f, 250.f)},
                          Vec3{std::cos(a), 0.f, std::sin(a)});
    }
    return rays;
}

}  // namespace

// Fills an engine with the benchmark scene and prints the long-ray figures for it.
void longRays(Engine& engine, PhysicsWorld& world, Random& rng, bool turned, const char* label) {
    for (int i = 0; i < 2000; ++i) {
        GameObject* g = engine.createObject("Box");
        g->transform().setPosition({rng.range(-250.f, 250.f), rng.range(0.f, 20.f),
                                    rng.range(-250.f, 250.f)});
        if (turned) g->transform().setEulerAngles({0, rng.range(0.f, 360.f), 0});
        g->addComponent<BoxCollider>(Vec3{}, Vec3{2, 2, 2});
    }
    engine.frame(0.001f);  // let the broadphase settle its trees
    std::printf("scene (%s): %zu static boxes\n", label, world.colliderCount());

    const int kRays = 20000;
    std::vector<Ray> rays = levelRays(rng, kRays);
    RaycastHit hit;
    std::vector<RaycastHit> hits;
    hits.reserve(64);
    for (int round = 0; round < 2; ++round) {  // the first round warms the caches
        int found = 0;
        size_t total = 0;
        auto t0 = Clock::now();
        for (const Ray& r : rays) found += world.raycast(r.origin, r.direction, 500.f, kAllLayers, hit);
        double nearest = microsSince(t0) / kRays;
        t0 = Clock::now();
        for (const Ray& r : rays)
            total += world.raycastAll(r.origin, r.direction, 500.f, kAllLayers, hits);
        double all = microsSince(t0) / kRays;
        if (round == 1) {
            std::printf("  long ray, nearest hit : %.3f us per ray (%d of %d rays hit)\n", nearest,
                        found, kRays);
            std::printf("  long ray, all hits    : %.3f us per ray (%.2f hits per ray)\n", all,
                        double(total) / kRays);
        }
    }
}

int main() {
    {
        Engine plain;
        Random rng(20261223);
        longRays(plain, PhysicsWorld::of(plain), rng, false, "axis-aligned boxes");
    }
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::of(engine);
    Random rng(20261223);
    longRays(engine, world, rng, true, "boxes at random headings");
    RaycastHit hit;

    // Trajectory prediction: 2,000 one-metre steps of a falling bullet, each checked by a ray.
    const int kShots = 200;
    double worst = 0, sum = 0;
    int locked = 0;
    for (int shot = 0; shot < kShots; ++shot) {
        Ray aim = levelRays(rng, 1).front();
        Vec3 p = aim.origin, v = aim.direction * 790.f, g{0, -9.81f, 0};
        float dt = 1.f / 790.f;
        auto t0 = Clock::now();
        for (int step = 0; step < 2000; ++step) {
            Vec3 next = p + v * dt + g * (0.5f * dt * dt);
            v += g * dt;
            Vec3 d = next - p;
            if (world.raycast(p, d, d.length(), kAllLayers, hit)) ++locked;  // keep going: worst case
            p = next;
        }
        double us = microsSince(t0);
        sum += us;
        worst = std::max(worst, us);
    }
    std::printf("  prediction, 2000 rays : %.1f us per shot on average, %.1f us worst "
                "(%.3f us per short ray; %d short-ray hits)\n",
                sum / kShots, worst, sum / kShots / 2000, locked);

    // A frame in which nothing moves: what the static boxes cost just by being there.
    {
        const float step = engine.time().fixedDeltaTime;
        for (int i = 0; i < 20; ++i) engine.frame(step);
        auto t0 = Clock::now();
        const int kQuiet = 2000;
        for (int i = 0; i < kQuiet; ++i) engine.frame(step);
        const double us = microsSince(t0) / kQuiet;
        std::printf("  quiet frame           : %.2f us per frame of one step, nothing moving (%.1f ns per "
                    "static box; aim: nothing per box)\n",
                    us, us * 1e3 / 2000);
        Engine empty;
        PhysicsWorld::of(empty);
        for (int i = 0; i < 20; ++i) empty.frame(step);
        t0 = Clock::now();
        for (int i = 0; i < kQuiet; ++i) empty.frame(step);
        std::printf("                          %.2f us per frame of one step with no boxes at all\n",
                    microsSince(t0) / kQuiet);
    }

    // One physics step of the scene with some bodies in motion.
    GameObject* floor = engine.createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>(Vec3{}, Vec3{600, 1, 600});
    for (int i = 0; i < 100; ++i) {
        GameObject* g = engine.createObject("Crate");
        g->transform().setPosition({rng.range(-20.f, 20.f), rng.range(1.f, 30.f), rng.range(-20.f, 20.f)});
        g->addComponent<BoxCollider>();
        g->addComponent<Rigidbody>();
    }
    const float step = engine.time().fixedDeltaTime;
    auto t0 = Clock::now();
    const int kFrames = 200;
    for (int i = 0; i < kFrames; ++i) engine.frame(step);
    std::printf("  physics step          : %.1f us per step (2,000 static + 100 dynamic boxes)\n",
                microsSince(t0) / kFrames);
    return 0;
}
