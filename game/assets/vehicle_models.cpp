/*
 * Builds the tank and the pickup in code: meshes put together from coloured boxes, cylinders and
 * rods, and object trees that place them. Each mesh is built on first request and then shared
 * through one mutex-guarded cache, and the two materials are likewise made once, so several
 * vehicles use the same data. Units are metres, +Z is forward, +Y up, and y = 0 is the ground
 * under the hull and car body. Parts that move on their own (turret, barrel, wheels) are separate
 * meshes with their origin at the pivot, and the build functions supply the offsets that join
 * them.
 */
#include "game/assets/vehicle_models.h"

#include <map>
#include <mutex>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/assets/part_list.h"
#include "game/assets/surface_textures.h"

namespace mk::game {

namespace {

const Color kTrack{0.14f, 0.13f, 0.12f}, kSteel{0.22f, 0.22f, 0.21f}, kRubber{0.08f, 0.08f, 0.08f};
// The tank's paint comes from its camouflage texture: its own vertices are near white.
const Color kPaint{0.95f, 0.95f, 0.95f};

// Returns the mesh stored under key, calling make only when there is none. The lock is held while
// make runs, so two threads asking at once still build it once, but make must not call once
// itself: the mutex is not recursive. If make throws, nothing is stored and the next call tries
// again. A key must belong to one shape, as a second make under the same key is ignored.
std::shared_ptr<Mesh> once(const char* key, const std::function<std::shared_ptr<Mesh>()>& make) {
    static std::mutex mutex;
    // std::less<> lets find compare the char pointer directly, without making a std::string on
    // each lookup. The map keeps its own reference, so meshes stay alive after the last vehicle is
    // gone.
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    std::lock_guard lock(mutex);
    if (auto it = meshes.find(key); it != meshes.end()) return it->second;
    auto m = make();
    meshes.emplace(key, m);
    return m;
}

void withMesh(GameObject* g, std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) {
    g->addComponent<MeshFilter>(std::move(m));
    g->addComponent<MeshRenderer>(std::move(mat));
}

}  // namespace

std::shared_ptr<Mesh> tankHullMesh() {
    return once("tank/hull", [] {
        PartList p;
        // Hull 3.4 m wide, 6.8 m long; the upper glacis slopes back, the lower one forward.
        p.box({0, 1.05f, 0}, {2.3f, 0.7f, 6.0f}, kPaint);
        p.box({0, 1.12f, 3.25f}, {2.3f, 0.5f, 0.9f}, kPaint, Quat::euler(-28, 0, 0));
        p.box({0, 0.8f, 3.15f}, {2.3f, 0.4f, 0.7f}, kPaint, Quat::euler(35, 0, 0));
        p.box({0, 1.08f, -3.05f}, {2.3f, 0.6f, 0.3f}, kPaint * 0.9f, Quat::euler(12, 0, 0));
        // Engine deck grilles at the back.
        for (int i = 0; i < 5; ++i)
            p.box({0, 1.41f, -1.6f - static_cast<float>(i) * 0.28f}, {1.6f, 0.03f, 0.12f}, kTrack);
        // The factor side mirrors x, so one set of numbers makes both flanks.
        for (float side : {-1.f, 1.f}) {
            // Fenders over the tracks with stowage boxes.
            p.box({side * 1.45f, 1.32f, 0}, {0.68f, 0.06f, 6.6f}, kPaint);
            // The box bottom lies at y 1.34, a centimetre below the fender's top at 1.35, so no
            // gap shows under it.
            p.box({side * 1.55f, 1.48f, -1.2f}, {0.4f, 0.28f, 1.2f}, kPaint * 0.85f);
            p.box({side * 1.55f, 1.45f, 1.4f}, {0.4f, 0.22f, 0.8f}, kPaint * 0.85f);
            // Track: top and bottom runs, curved ends, and the road wheels inside it.
            p.box({side * 1.45f, 1.2f, 0}, {0.62f, 0.08f, 5.8f}, kTrack);
            // The lower run spans y 0 to 0.08, which is what puts the tank's ground level at 0.
            p.box({side * 1.45f, 0.04f, 0}, {0.62f, 0.08f, 5.2f}, kTrack);
            // Radius 0.58 around y 0.62 reaches from 0.04 to 1.2, the middles of the two runs, so
            // the curved ends close the loop. Change the radius and the run heights together.
            p.cylinderX({side * 1.45f, 0.62f, 2.8f}, 0.58f, 0.62f, kTrack, 16);
            p.cylinderX({side * 1.45f, 0.62f, -2.8f}, 0.58f, 0.62f, kTrack, 16);
            for (int i = 0; i < 6; ++i) {
                // Six wheels, evenly spaced from z -2.2 to 2.2.
                float z = -2.2f + static_cast<float>(i) * 0.88f;
                // Wheels are 0.66 wide against the track's 0.62, so they stand out 2 cm on either
                // side instead of sharing a face with it, which would flicker.
                p.cylinderX({side * 1.45f, 0.42f, z}, 0.36f, 0.66f, kSteel, 16);
                p.cylinderX({side * 1.8f, 0.42f, z}, 0.12f, 0.04f, kTrack, 8);  // hub
            }
            p.cylinderX({side * 1.45f, 0.95f, 2.8f}, 0.26f, 0.66f, kSteel, 12);   // drive sprocket
            p.cylinderX({side * 1.45f, 0.9f, -2.8f}, 0.26f, 0.66f, kSteel, 12);   // idler
            // Side skirts hiding the upper half of the wheels.
            p.box({side * 1.78f, 0.95f, 0.2f}, {0.04f, 0.5f, 5.4f}, kPaint * 0.92f);
        }
        // Headlights and tow hooks.
        for (float side : {-1.f, 1.f}) {
            p.cylinderZ({side * 0.95f, 1.28f, 3.5f}, 0.08f, 0.1f, Color{0.85f, 0.85f, 0.7f}, 12);
            p.box({side * 0.7f, 0.62f, 3.45f}, {0.12f, 0.12f, 0.2f}, kTrack);
        }
        auto m = p.build("tank/hull");
        // Runs on the fresh mesh inside the builder, before it is cached and shared, so it is
        // applied once however many tanks ask for it.
        grimeVertices(*m, 0.25f, 1.5f, 4);
        return m;
    });
}

std::shared_ptr<Mesh> tankTurretMesh() {
    return once("tank/turret", [] {
        PartList p;
        // A wide, low turret with sloped cheeks; the origin is the turret ring's centre.
        p.box({0, 0.35f, -0.2f}, {2.3f, 0.6f, 2.6f}, kPaint);
        // The cheeks mirror each other: x and the yaw angle both change sign. Change them as a
        // pair.
        p.box({0.85f, 0.33f, 1.15f}, {0.9f, 0.52f, 1.0f}, kPaint, Quat::euler(0, -28, 0));
        p.box({-0.85f, 0.33f, 1.15f}, {0.9f, 0.52f, 1.0f}, kPaint, Quat::euler(0, 28, 0));
        p.box({0, 0.3f, -1.7f}, {2.0f, 0.5f, 0.8f}, kPaint * 0.92f);  // bustle
        p.box({0, 0.38f, -2.1f}, {1.9f, 0.06f, 0.5f}, kTrack);        // basket rail
        // The ring's lower face is at y -0.01, so with the turret origin at deck height it sinks a
        // centimetre into the hull and leaves no slit.
        p.cylinder({0, 0.05f, -0.1f}, 1.0f, 0.12f, kTrack, Quat::identity(), 24);  // ring
        // Commander's cupola with hatch, loader's hatch, a machine gun, periscopes, antennas.
        p.cylinder({0.55f, 0.75f, -0.5f}, 0.36f, 0.22f, kPaint, Quat::identity(), 16);
        p.cylinder({0.55f, 0.88f, -0.5f}, 0.3f, 0.06f, kPaint * 0.8f, Quat::identity(), 16);
        p.cylinder({-0.55f, 0.67f, -0.4f}, 0.3f, 0.06f, kPaint * 0.8f, Quat::identity(), 16);
        p.box({-0.55f, 0.82f, -0.1f}, {0.12f, 0.18f, 0.14f}, kTrack);
        p.cylinderZ({-0.55f, 0.88f, 0.35f}, 0.03f, 0.9f, kTrack, 8);
        // Steps of 1.57 radians are about a quarter turn, which puts four periscopes around the
        // cupola's centre at (0.55, -0.5).
        for (int i = 0; i < 4; ++i)
            p.box({0.55f + 0.3f * std::cos(static_cast<float>(i) * 1.57f), 0.9f, -0.5f + 0.3f * std::sin(static_cast<float>(i) * 1.57f)},
                  {0.1f, 0.08f, 0.1f}, Color{0.2f, 0.25f, 0.3f});
        p.rod({-0.85f, 0.65f, -1.6f}, {-0.95f, 2.6f, -1.75f}, 0.012f, kTrack, 6);
        // Smoke dischargers on the cheeks.
        for (float side : {-1.f, 1.f})
            for (int i = 0; i < 3; ++i)
                p.cylinderZ({side * (0.95f + 0.12f * static_cast<float>(i)), 0.7f, 0.5f}, 0.05f, 0.25f, kTrack, 8);
        auto m = p.build("tank/turret");
        grimeVertices(*m, 0.2f, 1.2f, 5);
        return m;
    });
}

std::shared_ptr<Mesh> tankBarrelMesh() {
    return once("tank/barrel", [] {
        PartList p;
        // The origin is the trunnion: the mantlet around it, the gun out along +Z.
        p.box({0, 0, 0.15f}, {0.8f, 0.5f, 0.5f}, kPaint);
        p.cylinderZ({0, 0, 0.6f}, 0.14f, 0.6f, kPaint * 0.9f, 16);  // sleeve
        // The tube spans z 0.6 to 4.6 and the muzzle ring ends at 4.625. MuzzlePoint in
        // buildTankModel sits at 4.65, just beyond, so a longer gun needs that offset moved too.
        p.cylinderZ({0, 0, 2.6f}, 0.085f, 4.0f, kPaint, 16);
        p.cylinderZ({0, 0, 2.4f}, 0.13f, 0.6f, kPaint * 0.9f, 16);  // fume extractor
        p.cylinderZ({0, 0, 4.55f}, 0.1f, 0.15f, kTrack, 16);        // muzzle
        auto m = p.build("tank/barrel");
        return m;
    });
}

std::shared_ptr<Mesh> carBodyMesh() {
    return once("car/body", [] {
        PartList p;
        const Color paint{0.86f, 0.84f, 0.78f}, dark{0.1f, 0.1f, 0.1f}, glass{0.16f, 0.2f, 0.25f}, chrome{0.7f, 0.7f, 0.68f};
        // A pickup: 1.9 m wide, 5.2 m long, the cab in front of an open bed.
        p.box({0, 0.75f, 0}, {1.9f, 0.55f, 5.0f}, paint);
        p.box({0, 0.45f, 0}, {1.7f, 0.22f, 4.6f}, dark);  // chassis under the body
        p.box({0, 1.02f, 1.75f}, {1.86f, 0.12f, 1.5f}, paint, Quat::euler(4, 0, 0));  // bonnet
        p.box({0, 1.38f, 0.35f}, {1.8f, 0.75f, 1.5f}, paint);  // cab
        p.box({0, 1.78f, 0.3f}, {1.74f, 0.06f, 1.4f}, paint * 0.95f);  // roof
        p.box({0, 1.42f, 1.12f}, {1.62f, 0.5f, 0.06f}, glass, Quat::euler(-25, 0, 0));  // windscreen
        // The cab's rear wall is at z -0.4 and this pane reaches -0.43. Panes and lamps stand
        // slightly proud of the surface behind them, otherwise they would be buried or flicker.
        p.box({0, 1.45f, -0.41f}, {1.6f, 0.42f, 0.04f}, glass);
        for (float side : {-1.f, 1.f}) {
            p.box({side * 0.91f, 1.45f, 0.35f}, {0.04f, 0.42f, 1.2f}, glass);  // side windows
            p.box({side * 0.96f, 1.36f, 0.9f}, {0.12f, 0.1f, 0.06f}, dark);    // mirrors
            p.box({side * 0.7f, 0.86f, 2.51f}, {0.3f, 0.14f, 0.04f}, Color{0.95f, 0.95f, 0.85f});  // headlights
            p.box({side * 0.8f, 0.9f, -2.51f}, {0.14f, 0.2f, 0.04f}, Color{0.7f, 0.08f, 0.06f});   // tail lights
            // Wheel arches.
            p.box({side * 0.9f, 0.95f, 1.55f}, {0.16f, 0.1f, 1.0f}, paint * 0.8f);
            // The arches are centred on z ±1.55, the same positions buildCarModel gives the
            // wheels.
            p.box({side * 0.9f, 0.95f, -1.55f}, {0.16f, 0.1f, 1.0f}, paint * 0.8f);
            // Bed walls.
            p.box({side * 0.92f, 1.22f, -1.5f}, {0.06f, 0.42f, 2.0f}, paint);
        }
        p.box({0, 1.22f, -2.47f}, {1.9f, 0.42f, 0.06f}, paint);  // tailgate
        p.box({0, 0.78f, 2.55f}, {1.5f, 0.3f, 0.06f}, chrome);     // grille
        p.box({0, 0.55f, 2.6f}, {1.95f, 0.14f, 0.12f}, dark);      // bumpers
        p.box({0, 0.55f, -2.55f}, {1.95f, 0.14f, 0.12f}, dark);
        // A pintle gun on the bed.
        p.cylinder({0, 1.45f, -1.3f}, 0.05f, 0.9f, dark, Quat::identity(), 8);
        p.box({0, 1.95f, -1.3f}, {0.14f, 0.16f, 0.5f}, dark);
        // The gun is part of the body mesh, so it cannot turn separately. Its barrel ends at z
        // -0.25, the spot of the car's MuzzlePoint.
        p.cylinderZ({0, 1.97f, -0.7f}, 0.025f, 0.9f, dark, 8);
        auto m = p.build("car/body");
        grimeVertices(*m, 0.3f, 0.8f, 6);
        return m;
    });
}

std::shared_ptr<Mesh> carWheelMesh() {
    return once("car/wheel", [] {
        PartList p;
        // The axle runs along X through the origin, so turning the object about X spins the wheel
        // in place. The radius of 0.4 equals the height at which the wheels are mounted, so they
        // just touch the ground.
        p.cylinderX({0, 0, 0}, 0.4f, 0.3f, Color{0.08f, 0.08f, 0.08f}, 24);
        // The rim is 2 cm wider than the tyre and so shows on both faces.
        p.cylinderX({0, 0, 0}, 0.24f, 0.32f, Color{0.5f, 0.5f, 0.48f}, 16);
        // 1.2566 radians is a fifth of a turn. The nuts straddle the rim's face at x 0.16 and
        // stick out 1 cm.
        for (int i = 0; i < 5; ++i)  // lug nuts: make the spin visible
            p.cylinderX({0.16f, 0.12f * std::cos(static_cast<float>(i) * 1.2566f), 0.12f * std::sin(static_cast<float>(i) * 1.2566f)},
                        0.025f, 0.02f, Color{0.2f, 0.2f, 0.2f}, 6);
        // The same nuts on the other face: left and right wheels share this mesh without
        // mirroring, so either side can face outward.
        for (int i = 0; i < 5; ++i)
            p.cylinderX({-0.16f, 0.12f * std::cos(static_cast<float>(i) * 1.2566f), 0.12f * std::sin(static_cast<float>(i) * 1.2566f)},
                        0.025f, 0.02f, Color{0.2f, 0.2f, 0.2f}, 6);
        return p.build("car/wheel");
    });
}

std::shared_ptr<Material> tankMaterial() {
    // A function-local static is initialised once even when threads race. Callers get the same
    // material, so changing it repaints every tank.
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::create(Color::white());
        mat->name = "tank";
        mat->setTexture(textures::camouflage(Color{0.36f, 0.40f, 0.26f}, Color{0.25f, 0.28f, 0.17f},
                                             Color{0.45f, 0.40f, 0.28f}, Color{0.16f, 0.16f, 0.13f}, 9));
        return mat;
    }();
    return m;
}

std::shared_ptr<Material> carMaterial() {
    static const std::shared_ptr<Material> m = [] {
        // Unlike the tank's white, this sand tone tints whatever uses the material, wheels
        // included.
        auto mat = Material::create(Color{0.78f, 0.72f, 0.58f});
        mat->name = "car";
        mat->setTexture(textures::metal(0.5f, 12));
        return mat;
    }();
    return m;
}

// Builds Tank > Hull and Turret > Barrel > MuzzlePoint. Because of the nesting, yawing Turret
// carries the gun along, and pitching Barrel swings the muzzle about the trunnion. At rest the
// muzzle point lies at y 1.4 + 0.38 = 1.78 and z -0.3 + 1.3 + 4.65 = 5.65 from the root.
GameObject* buildTankModel(Engine& engine, GameObject* parent) {
    GameObject* root = engine.createObject("Tank", parent);
    withMesh(engine.createObject("Hull", root), tankHullMesh(), tankMaterial());
    GameObject* turret = engine.createObject("Turret", root);
    turret->transform().setLocalPosition({0, 1.4f, -0.3f});
    withMesh(turret, tankTurretMesh(), tankMaterial());
    GameObject* barrel = engine.createObject("Barrel", turret);
    barrel->transform().setLocalPosition({0, 0.38f, 1.3f});
    withMesh(barrel, tankBarrelMesh(), tankMaterial());
    engine.createObject("MuzzlePoint", barrel)->transform().setLocalPosition({0, 0, 4.65f});
    return root;
}

GameObject* buildCarModel(Engine& engine, GameObject* parent) {
    GameObject* root = engine.createObject("Car", parent);
    withMesh(engine.createObject("Body", root), carBodyMesh(), carMaterial());
    // Left is -X and front is +Z. Each wheel is its own object so it can spin or steer alone,
    // while all four share one mesh and material.
    const struct { const char* name; Vec3 pos; } wheels[] = {
        {"WheelFL", {-0.82f, 0.4f, 1.55f}}, {"WheelFR", {0.82f, 0.4f, 1.55f}},
        {"WheelRL", {-0.82f, 0.4f, -1.55f}}, {"WheelRR", {0.82f, 0.4f, -1.55f}}};
    for (const auto& w : wheels) {
        GameObject* g = engine.createObject(w.name, root);
        g->transform().setLocalPosition(w.pos);
        withMesh(g, carWheelMesh(), carMaterial());
    }
    // Hangs from the root, not from a gun object, so it follows the car as a whole.
    engine.createObject("MuzzlePoint", root)->transform().setLocalPosition({0, 1.97f, -0.25f});
    return root;
}

}  // namespace mk::game
