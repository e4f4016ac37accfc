// What posing a soldier costs, without its physics and its brain: 100 and 1,000 soldier bodies
// (EnemyModel: the bone tree, the four clips, the head and chest zones under their bones) stand
// on a grid and play Idle, Walk, or cross-fade between the two every 0.5 s, asked for their clip
// every frame as the soldiers ask. "headless" is the frame as the soldier benchmark sees it: after
// the frame the two zones' world placements are read, as the physics world reads the hit zones;
// "drawn" also reads every body part's world matrix, as the renderer does.
// Median CPU microseconds per soldier per frame of 1/60 s. Prints figures; never fails.
//
//   bench_pose                  every figure
//   bench_pose idle|walk|fade COUNT [drawn]   one run, for a profiler
//   bench_pose idle|walk|fade COUNT dump FILE every world matrix of every frame, as raw floats,
//                                             to compare the poses of two builds byte for byte

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/mission_start.h"
#include "bench/frame_meter.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/assets/soldier_model.h"
#include "game/combat/enemies/enemy_model.h"

namespace {

using namespace mk;

enum class Clip { Idle, Walk, Fade };

struct Body {
    Animation* anim;
    const Transform* zones[2];
    std::vector<const Transform*> parts;
};

Body makeBody(Engine& engine, Vec3 at) {
    GameObject* g = engine.createObject("Soldier");
    g->transform().setPosition(at);
    auto* anim = g->addComponent<Animation>();
    anim->playAutomatically = false;
    anim->cullingType = AnimationCullingType::AlwaysAnimate;
    g->addComponent<EnemyModel>();  // builds the body (the default look) as it is added
    // The zones the Soldier template moves onto the head and chest bones.
    GameObject* head = engine.createObject("HeadZone", g->find(game::bonePath("Head")));
    head->transform().setLocalPosition({0, 0.11f, 0.02f});
    GameObject* chest = engine.createObject("BodyZone", g->find(game::bonePath("Chest")));
    chest->transform().setLocalPosition({0, -0.15f, 0});
    if (head->parent() == g || !head->parent()) std::fprintf(stderr, "bench_pose: no head bone\n");
    Body b{anim, {&head->transform(), &chest->transform()}, {}};
    for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>()) b.parts.push_back(&r->transform());
    return b;
}

// Median CPU microseconds per soldier per frame; with `dump`, every part's and zone's world
// matrix of every frame is written to it.
double run(int count, Clip clip, bool drawn, std::FILE* dump = nullptr) {
    Engine engine;
    engine.random().seed(99);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<Body> bodies;
    for (int i = 0; i < count; ++i)
        bodies.push_back(makeBody(engine, {2.f * static_cast<float>(i % side), 0, 2.f * static_cast<float>(i / side)}));
    const float dt = 1.f / 60.f;
    double sink = 0;
    std::vector<double> us;
    for (int f = 0; f < 60 + 240; ++f) {
        const double t0 = bench::cpuMs();
        const bool walking = clip == Clip::Walk || (clip == Clip::Fade && (f / 30) % 2 == 1);
        for (Body& b : bodies) b.anim->crossFade(walking ? "Walk" : "Idle", 0.3f);
        engine.frame(dt);
        for (const Body& b : bodies) sink += b.zones[0]->position().y + b.zones[1]->rotation().w;
        if (drawn)
            for (const Body& b : bodies)
                for (const Transform* p : b.parts) sink += p->localToWorld().m[12];
        if (dump)
            for (const Body& b : bodies) {
                for (const Transform* z : b.zones) std::fwrite(z->localToWorld().m, sizeof(float), 16, dump);
                for (const Transform* p : b.parts) std::fwrite(p->localToWorld().m, sizeof(float), 16, dump);
            }
        if (f >= 60) us.push_back((bench::cpuMs() - t0) * 1e3 / count);
    }
    if (sink == 12345.678) std::printf(" ");
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    bench::quiet();
    registerEnemyModel();
    if (argc >= 3) {
        const std::string k = argv[1];
        const Clip c = k == "walk" ? Clip::Walk : k == "fade" ? Clip::Fade : Clip::Idle;
        if (argc >= 5 && std::string(argv[3]) == "dump") {
            std::FILE* out = std::fopen(argv[4], "wb");
            if (!out) {
                std::fprintf(stderr, "bench_pose: cannot write %s\n", argv[4]);
                return 1;
            }
            run(std::atoi(argv[2]), c, false, out);
            return std::fclose(out) == 0 ? 0 : 1;
        }
        const bool drawn = argc >= 4 && std::string(argv[3]) == "drawn";
        std::printf("%s %s %s: %.3f us a soldier\n", argv[1], argv[2], drawn ? "drawn" : "headless",
                    run(std::atoi(argv[2]), c, drawn));
        return 0;
    }
    std::printf("bench_pose: soldier bodies posed by their clips, median cpu us per soldier per frame\n");
    for (int n : {100, 1000})
        for (bool drawn : {false, true})
            std::printf("  %4d soldiers %-8s  idle %6.2f | walk %6.2f | cross-fading %6.2f\n", n,
                        drawn ? "drawn" : "headless", run(n, Clip::Idle, drawn), run(n, Clip::Walk, drawn),
                        run(n, Clip::Fade, drawn));
    return 0;
}
