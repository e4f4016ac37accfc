#include "game/autoplay/autoplay_targets.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/slider.h"
#include "game/combat/bullet/as_bullet_hiter.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/damage/vehicle_crew.h"
#include "game/combat/damage/vehicle_damage.h"

namespace mk {

namespace {

// Calls f on g and every active object below it, depth first (no list built: this runs
// every frame the marksman aims).
template <class F>
void walkActive(const GameObject& g, F&& f) {
    if (!g.activeInHierarchy()) return;
    f(g);
    for (int i = 0; i < g.childCount(); ++i) walkActive(*g.child(i), f);
}

// The first crew member still up below the vehicle, or nullptr.
const VehicleCrew* crewUp(const GameObject& v) {
    const VehicleCrew* found = nullptr;
    walkActive(v, [&](const GameObject& g) {
        if (const auto* c = g.getComponent<VehicleCrew>(); c && !found && !c->isDead()) found = c;
    });
    return found;
}

// A vehicle whose death has not run: armed (after its first run) and not yet destroyed.
bool vehicleUp(const VehicleDamage& d) { return !d.started() || d.check; }

}  // namespace

bool autoplayAlive(const GameObject& e) {
    if (!e.activeInHierarchy() || e.destroyQueued()) return false;
    if (const auto* d = e.getComponent<DamageManager>()) return d->hp > 0 && !d->isDead();
    if (const auto* v = e.getComponent<VehicleDamage>()) return vehicleUp(*v);
    return false;
}

float autoplayHealth(const GameObject& e) {
    if (!autoplayAlive(e)) return 0.f;
    if (const auto* d = e.getComponent<DamageManager>()) return static_cast<float>(d->hp);
    if (const auto* v = e.getComponent<VehicleDamage>()) {
        const Slider* bar = v->healthCar.get();
        return bar ? bar->normalizedValue() * 100.f : 100.f;
    }
    return 0.f;
}

AutoplayAim autoplayAimAt(const GameObject& e) {
    AutoplayAim a;
    if (e.getComponent<VehicleDamage>()) {
        // The crew's upper chest, just below the neck: a body hit there kills them as surely
        // as the head, on a zone twice its size (which counts on a moving vehicle), and it sits
        // above the doors.
        if (const VehicleCrew* c = crewUp(e))
            if (const auto* body = c->gameObject().getComponentInChildren<Hit_Body>()) {
                const Transform& t = body->transform();
                const float k = t.lossyScale().y;
                a.point = t.position() + Vec3{0, 0.14f * k, 0};
                a.radius = 0.16f * k;
                return a;
            }
        // The largest body collider that takes the bullet's hit.
        float best = -1.f;
        walkActive(e, [&](const GameObject& g) {
            const auto* b = g.getComponent<BoxCollider>();
            if (!b || b->isTrigger() || !g.getComponent<AS_BulletHiter>()) return;
            const Vec3 s = b->size();
            const float volume = s.x * s.y * s.z;
            if (volume <= best) return;
            best = volume;
            a.point = b->transform().transformPoint(b->center());
            a.radius = 0.35f * std::min(s.x, s.y);
        });
        if (best > 0.f) return a;
        a.point = e.transform().position() + Vec3{0, 1, 0};
        return a;
    }
    // A soldier: the chest zone (it follows the animated body), else chest height.
    if (const GameObject* zone = e.find("Hips/Spine/Chest/BodyZone")) {
        a.point = zone->transform().position() + zone->transform().up() * -0.1f;
        return a;
    }
    a.point = e.transform().position() + Vec3{0, 1.2f, 0};
    return a;
}

}  // namespace mk
