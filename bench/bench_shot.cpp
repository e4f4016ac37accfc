// One shot of the player's rifle against the real Sniper mission scene (mission 1 on the enemy
// base), headless: the gun's Shoot creates the bullet from its template, runs the first hit
// test and the look-ahead or trajectory prediction, and the muzzle flash. Microseconds per
// shot, by where the shot goes. The aim is well under 1 ms, so a shot never drops a frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/mission_start.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/assets/assets.h"
#include "game/combat/bullet/as_bullet.h"
#include "game/combat/bullet/as_bullet_hiter.h"
#include "game/combat/rifle/fps_controller.h"
#include "game/combat/rifle/gun.h"
#include "game/combat/rifle/gun_handdle.h"
#include "game/game.h"
#include "game/mission/direct_start.h"

namespace {

using namespace mk;
using Clock = std::chrono::steady_clock;

struct Figures {
    std::vector<double> us;
    int locked = 0;
    void print(const char* what) const {
        if (us.empty()) {
            std::printf("%-34s (no shots)\n", what);
            return;
        }
        std::vector<double> s = us;
        std::sort(s.begin(), s.end());
        double sum = 0;
        for (double v : s) sum += v;
        std::printf("%-34s mean %7.1f us  median %7.1f  p99 %7.1f  max %7.1f  (%zu shots, %d locked)\n", what,
                    sum / static_cast<double>(s.size()), s[s.size() / 2], s[s.size() * 99 / 100], s.back(), s.size(), locked);
    }
};

class Bench {
public:
    bool setUp() {
        bench::quiet();
        // the real mission scene, mission 1 on the base, with gun 5
        if (!bench::startMission(engine, {"GameSniper", "sniper", 1, 5}, "bench_shot")) return false;
        for (int i = 0; i < 10; ++i) engine.frame(1.f / 30.f);
        handler = engine.findObjectOfType<GunHanddle>();
        gun = handler ? handler->activeGun() : nullptr;
        look = handler ? handler->lookController() : nullptr;
        if (!gun || !look) {
            std::fprintf(stderr, "bench_shot: the scene has no armed player\n");
            return false;
        }
        return true;
    }

    // Turns the view along dir at once (no easing) so the next shot goes there.
    void point(Vec3 dir) {
        look->lookAlong(dir);
        look->rotationX = look->rotationXtemp;
        look->rotationY = look->rotationYtemp;
        look->stunY = 0;
        look->applyRotation();
    }

    // Times one shot; the bullet is removed at once so every shot meets the same scene.
    void shoot(Figures& f) {
        gun->gunState = 0;
        gun->AmmoIn = 1;
        gun->Clip = gun->ClipSize;
        gun->timefire = -1e9f;
        const auto t0 = Clock::now();
        gun->Shoot();
        const auto t1 = Clock::now();
        f.us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        for (auto& b : gun->lastBullets())
            if (GameObject* g = b.get()) {
                if (auto* bullet = g->getComponent<AS_Bullet>(); bullet && bullet->targetLocked) ++f.locked;
                engine.destroyImmediate(g);
            }
    }

    Vec3 eye() const { return handler->FPScamera->transform().position(); }

    Engine engine;
    GunHanddle* handler = nullptr;
    Gun* gun = nullptr;
    FPSController* look = nullptr;
};

}  // namespace

int main() {
    Bench b;
    if (!b.setUp()) return 1;
    std::vector<Vec3> targets;
    for (Hit_Body* z : b.engine.findObjectsOfType<Hit_Body>()) targets.push_back(z->transform().position());
    std::printf("scene: %zu objects, %zu colliders, %zu soldiers' body zones; gun %s\n", b.engine.objectCount(),
                PhysicsWorld::of(b.engine).colliderCount(), targets.size(), b.gun->gameObject().name().c_str());

    const int rounds = 40;
    Figures atSoldier, sky, ground;
    for (int r = 0; r < rounds; ++r) {
        for (Vec3 t : targets) {
            b.point(t - b.eye());
            b.shoot(atSoldier);
        }
        // Into the sky: nothing is ever met, so the prediction runs its whole length.
        b.point(Vec3{0.3f * static_cast<float>(r % 5 - 2), 0.4f, 1.f});
        b.shoot(sky);
        // Down at the ground in front: the first test or an early step meets it.
        b.point(Vec3{0.2f * static_cast<float>(r % 5 - 2), -0.5f, 1.f});
        b.shoot(ground);
        b.engine.frame(1.f / 30.f);
    }
    atSoldier.print("shot at a soldier");
    sky.print("shot into the sky (full prediction)");
    ground.print("shot at the ground");

    // The part of a shot that is not the bullet's: the template's instantiation alone.
    Figures inst;
    for (int i = 0; i < 200; ++i) {
        const auto t0 = Clock::now();
        GameObject* g = Templates::instantiate(b.engine, b.gun->Bullets.name, b.eye(), Quat::identity());
        const auto t1 = Clock::now();
        inst.us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        if (g) b.engine.destroyImmediate(g);
    }
    inst.print("bullet template instantiation");
    return 0;
}
