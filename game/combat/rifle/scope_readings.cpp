#include "game/combat/rifle/scope_readings.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/combat/bullet/as_sniper_kit.h"
#include "game/combat/rifle/gun_handdle.h"

namespace mk {

namespace {

// What a bullet can strike: everything but the ignore-raycast layer the player's rig is on.
constexpr LayerMask kRangeMask = ~layerBit(2);

}  // namespace

std::string ScopeReadings::windLabel(Vec3 wind, Vec3 forward, Vec3 right) {
    const Vec3 flat{wind.x, 0.f, wind.z};
    const float strength = flat.length();
    char line[48];
    if (strength < 0.05f) return "WIND calm";
    const float across = dot(flat, Vec3{right.x, 0.f, right.z}.normalized());
    const float along = dot(flat, Vec3{forward.x, 0.f, forward.z}.normalized());
    const char* way = std::fabs(across) >= std::fabs(along) ? (across > 0.f ? ">>" : "<<") : (along > 0.f ? "tail" : "head");
    std::snprintf(line, sizeof line, "WIND %.1f m/s  %s", static_cast<double>(strength), way);
    return line;
}

std::string ScopeReadings::rangeLabel(float metres) {
    if (!(metres >= 0.f)) return "RANGE --";
    char line[32];
    std::snprintf(line, sizeof line, "RANGE %d m", static_cast<int>(std::lround(metres)));
    return line;
}

void ScopeReadings::update() {
    Engine& e = gameObject().engine();
    const GunHanddle* guns = e.findObjectOfType<GunHanddle>();
    const Camera* cam = guns ? guns->FPScamera.get() : nullptr;
    if (!cam) return;
    const Transform& view = cam->transform();
    if (Text* t = WindText.get()) {
        const AS_Environment* env = AS_SniperKit::of(e).Environment.get();
        t->text = windLabel(env ? env->WindSpeed : Vec3{}, view.forward(), view.right());
    }
    if (Text* t = RangeText.get()) {
        float metres = -1.f;
        RaycastHit hit;
        if (PhysicsWorld* world = PhysicsWorld::find(e);
            world && world->raycast(view.position(), view.forward(), MaxRange, kRangeMask, hit))
            metres = hit.distance;
        t->text = rangeLabel(metres);
    }
}

}  // namespace mk
