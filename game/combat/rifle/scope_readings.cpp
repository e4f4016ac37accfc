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

namespace {

// The two readings written into a line of the caller's (the labels are written every frame).
void windLine(char (&line)[48], Vec3 wind, Vec3 forward, Vec3 right) {
    const Vec3 flat{wind.x, 0.f, wind.z};
    const float strength = flat.length();
    if (strength < 0.05f) {
        std::snprintf(line, sizeof line, "WIND calm");
        return;
    }
    const float across = dot(flat, Vec3{right.x, 0.f, right.z}.normalized());
    const float along = dot(flat, Vec3{forward.x, 0.f, forward.z}.normalized());
    const char* way = std::fabs(across) >= std::fabs(along) ? (across > 0.f ? ">>" : "<<") : (along > 0.f ? "tail" : "head");
    std::snprintf(line, sizeof line, "WIND %.1f m/s  %s", static_cast<double>(strength), way);
}

void rangeLine(char (&line)[48], float metres) {
    if (!(metres >= 0.f))
        std::snprintf(line, sizeof line, "RANGE --");
    else
        std::snprintf(line, sizeof line, "RANGE %d m", static_cast<int>(std::lround(metres)));
}

// Only a changed reading is copied in; the label's string keeps its room, so nothing allocates.
void show(std::string& text, const char* line) {
    if (text != line) text = line;
}

}  // namespace

std::string ScopeReadings::windLabel(Vec3 wind, Vec3 forward, Vec3 right) {
    char line[48];
    windLine(line, wind, forward, right);
    return line;
}

std::string ScopeReadings::rangeLabel(float metres) {
    char line[48];
    rangeLine(line, metres);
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
        char line[48];
        windLine(line, env ? env->WindSpeed : Vec3{}, view.forward(), view.right());
        show(t->text, line);
    }
    if (Text* t = RangeText.get()) {
        float metres = -1.f;
        RaycastHit hit;
        if (PhysicsWorld* world = PhysicsWorld::find(e);
            world && world->raycast(view.position(), view.forward(), MaxRange, kRangeMask, hit))
            metres = hit.distance;
        char line[48];
        rangeLine(line, metres);
        show(t->text, line);
    }
}

}  // namespace mk
