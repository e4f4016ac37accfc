/*
 * Runs three independent components: two cast rays from their update through the layers in
 * kDefaultRaycastLayers, the third reacts to trigger events. Some links left empty are filled at
 * run time from the object's own components or the HUD. The weapon controller is matched by type
 * name and the follow camera by interface, so neither concrete class is needed here.
 */
#include "game/combat/rifle/aim_helpers.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/mission_seams.h"

namespace mk {

namespace {
// The default ray-cast layers: everything but "Ignore Raycast" (layer 2).
constexpr LayerMask kDefaultRaycastLayers = ~layerBit(2);
}  // namespace

void Aim::update() {
    Camera* c = cam.get();
    if (!c) c = gameObject().getComponent<Camera>();
    bool enemy = false;
    Hit = {};
    if (c) {
        const Rect px = c->pixelRect();
        // Rounded down to a whole pixel: a 1281 by 720 view at the origin gives (640, 360).
        const Vec2 centre{std::floor(px.x + std::floor(px.width / 2.f)), std::floor(px.y + std::floor(px.height / 2.f))};
        const Ray ray = c->screenPointToRay(centre);
        if (PhysicsWorld::of(gameObject().engine()).raycast(ray.origin, ray.direction, INFINITY, kDefaultRaycastLayers, Hit))
            enemy = Hit.collider && Hit.collider->gameObject().compareTag("Enemy");
    }
    // Tried again each frame while Red is empty, because the HUD may not exist yet.
    if (!Red)
        if (MissionHud* hud = MissionHud::current()) Red = Ref<GameObject>(hud->gameObject().findChild("RedCrosshair"));
    if (GameObject* r = Red.get(); r && r->activeSelf() != enemy) r->setActive(enemy);
}

void TurnGunOn::start() { setWeapon(false); }

void TurnGunOn::setWeapon(bool on) {
    GameObject* g = Gun.get();
    if (!g) return;
    // The enemy weapon controller is found by its registered name, so the rifle's helpers
    // need no enemy header.
    for (auto& c : g->components())
        if (c->typeName() == "WeaponController") c->setEnabled(on);
}

void VeiwTester::awake() {
    // A link that is already set wins; otherwise the first component here that implements
    // FollowDistance is taken.
    if (!FollowBehavoiur)
        for (auto& c : gameObject().components())
            if (dynamic_cast<FollowDistance*>(c.get())) {
                FollowBehavoiur = Ref<Component>(c.get());
                break;
            }
}

void VeiwTester::update() {
    auto* follow = dynamic_cast<FollowDistance*>(FollowBehavoiur.get());
    Engine& e = gameObject().engine();
    const Vec3 dir = transform().forward() + Vec3{0, 0.1f, 0};
    RaycastHit hit;
    // A miss leaves the distance unchanged: letting the camera out again takes a hit on the tagged
    // object.
    if (!PhysicsWorld::of(e).raycast(transform().position(), dir, 500.f, kDefaultRaycastLayers, hit) || !hit.collider)
        return;
    if (!follow) return;
    GameObject& o = hit.collider->gameObject();
    const float dist = follow->followDistance();
    const float dt = e.time().deltaTime();
    const bool seen = o.compareTag(objectTagToSee);
    const bool solid = o.getComponent<MeshRenderer>() != nullptr || o.name().find("Terrain") != std::string::npos;
    if (!seen && dist > minimumDistance && solid) {
        interruptedPoint = hit.point;
        follow->setFollowDistance(smoothDamp(dist, minimumDistance, velocity, smoothTime, dt));
    } else if (seen && dist < maximumDistance) {
        // Eases out only once this object is farther from the last blocking point than the two
        // limits are apart, 6.5 - 2 = 4.5 with the defaults.
        if (distance(transform().position(), interruptedPoint) > maximumDistance - minimumDistance)
            follow->setFollowDistance(smoothDamp(dist, maximumDistance, velocity, smoothTime, dt));
    }
}

}  // namespace mk
