// The asset kit's showcase scenes (declared in assets.h): everything the kit makes, placed so
// one screenshot shows whether the models read as what they are.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_kit.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/data/asset_registry.h"
#include "engine/ui/image.h"
#include "game/assets/assets.h"
#include "game/assets/gun_models.h"
#include "game/assets/prop_models.h"
#include "game/assets/soldier_model.h"
#include "game/assets/terrain_gen.h"
#include "game/assets/vehicle_models.h"

namespace mk::game {

// Declared by hand outside the unnamed namespace, because inside it the name would mean a
// different function private to this file. Its definition must sit in mk::game under the same name
// and with no parameters, or the build fails at link time.
std::shared_ptr<Material> spriteMaterialForShowcase();

namespace {

// Poses a model by sampling a clip's rotation and position tracks at time t (no Animation
// component needed for a still picture).
void applyPose(GameObject* root, const ClipPtr& clip, float t) {
    // soldierClip returns null for a name it doesn't know, and the model then simply stays in the
    // rest pose.
    if (!clip) return;
    for (const BoneTrack& tr : clip->tracks()) {
        // An empty path means the root itself. bonePath also returns an empty string for an
        // unknown bone, so a track keyed under a misspelt name would turn the whole figure rather
        // than be skipped.
        GameObject* g = tr.path.empty() ? root : root->find(tr.path);
        if (!g) continue;
        // Sampled values replace the local ones, they aren't added. An empty track leaves its half
        // alone: the gait clips key a position for the Hips only, so the other bones keep the
        // joint offsets that buildSoldierModel gave them.
        if (!tr.rotation.empty()) g->transform().setLocalRotation(AnimationClip::sample(tr.rotation, t));
        if (!tr.position.empty()) g->transform().setLocalPosition(AnimationClip::sample(tr.position, t));
    }
}

// Overwrites the engine's render settings and adds a new Sun on each call, so a scene should call
// it once. Fog starts at a fixed 60, so fogEnd has to be larger.
void sky(Engine& e, float fogEnd) {
    RenderSettings& s = Renderer::of(e).settings();
    s.skyZenith = {0.26f, 0.48f, 0.80f, 1};
    s.skyHorizon = {0.76f, 0.83f, 0.90f, 1};
    s.skyGround = {0.42f, 0.40f, 0.34f, 1};
    s.ambientLight = {0.40f, 0.43f, 0.50f, 1};
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogColor = {0.74f, 0.80f, 0.88f, 1};
    s.fogStartDistance = 60.f;
    s.fogEndDistance = fogEnd;
    s.shadowDistance = 80.f;
    GameObject* sunObj = e.createObject("Sun");
    // Tilts the sun's forward axis about 49 degrees below the horizon: the vector is 0.994 long
    // and its downward part is 0.75.
    sunObj->transform().setRotation(Quat::lookRotation(Vec3{-0.5f, -0.75f, 0.42f}.normalized()));
    Light* sun = sunObj->addComponent<Light>();
    sun->color = {1.0f, 0.95f, 0.86f, 1};
    sun->intensity = 1.05f;
    sun->shadowStrength = 0.7f;
}

// Replaces the whole rotation, so a model keeps nothing but the yaw given here. Returns g so that
// a build call can be wrapped in it; g must not be null.
GameObject* place(GameObject* g, Vec3 pos, float yaw) {
    g->transform().setPosition(pos);
    g->transform().setRotation(Quat::euler(0, yaw, 0));
    return g;
}

// The position and yaw go on the root and the clip turns the bones below it, so the two don't
// disturb each other. The gun becomes a child of the hand and follows whatever pose the arm has
// taken.
GameObject* armedSoldier(Engine& e, const SoldierLook& look, const char* clip, float t, Vec3 pos, float yaw,
                         GunKind gun, int tier) {
    GameObject* s = place(buildSoldierModel(e, nullptr, look), pos, yaw);
    applyPose(s, soldierClip(clip), t);
    if (GameObject* hand = s->find(bonePath("WeaponAttach"))) {
        GameObject* g = buildGunModel(e, hand, gun, tier);
        // A quarter turn about X takes the gun's +Z to the hand's -Y, the direction in which the
        // arm bones run.
        g->transform().setLocalRotation(Quat::euler(90, 0, 0));
    }
    return s;
}

}  // namespace

void buildAssetShowcase(Engine& e) {
    sky(e, 420.f);
    TerrainDesc desc;
    GameObject* ground = e.createObject("Terrain");
    // The wood further down asks terrainHeightAt with this same desc. Keep one desc for both, or
    // the trees will no longer stand on the mesh.
    ground->addComponent<MeshFilter>(terrainMesh(terrainHeights(desc)));
    ground->addComponent<MeshRenderer>(terrainMaterial());
    GameObject* road = place(e.createObject("Road"), {-6, 0, 10}, 0);
    road->addComponent<MeshFilter>(roadMesh(7.f, 120.f));
    road->addComponent<MeshRenderer>(roadMaterial());

    // Soldiers in front: aiming, walking, running, idle.
    armedSoldier(e, SoldierLook::woodland(), "ShootStraight", 0.f, {0.5f, 0, 4}, 200, GunKind::Assault, 1);
    // Soldiers face +Z and the camera looks that way too, so a yaw near 180 turns them to the
    // viewer. Time 0.3 of the 1.1 s walk is 27% of the cycle, just past the key at a quarter where
    // the legs are furthest apart.
    armedSoldier(e, SoldierLook::desert(), "Walk", 0.3f, {-1.6f, 0, 5}, 160, GunKind::Assault, 3);
    armedSoldier(e, SoldierLook::urban(), "Run", 0.2f, {2.6f, 0, 6.5f}, 120, GunKind::Assault, 2);
    armedSoldier(e, SoldierLook::militia(), "Idle", 0.f, {-3.2f, 0, 7.5f}, 190, GunKind::Sniper, 1);

    // Vehicles, houses, trees, cover.
    GameObject* tank = place(buildTankModel(e, nullptr), {8, 0, 22}, 215);
    // The turret's angle adds to the hull's: 215 - 35 = 180, so it points straight back along -Z,
    // toward the camera's side.
    if (GameObject* turret = tank->find("Turret")) turret->transform().setLocalRotation(Quat::euler(0, -35, 0));
    place(buildCarModel(e, nullptr), {-7, 0, 17}, 165);
    place(buildProp(e, nullptr, "house_small"), {-16, 0, 30}, 10);
    place(buildProp(e, nullptr, "house_large"), {0, 0, 40}, -5);
    place(buildProp(e, nullptr, "warehouse"), {22, 0, 48}, 80);
    place(buildProp(e, nullptr, "tower"), {-26, 0, 46}, 20);
    place(buildProp(e, nullptr, "apartment"), {-40, 0, 62}, 0);
    place(buildProp(e, nullptr, "ruin"), {32, 0, 26}, 30);
    place(buildProp(e, nullptr, "bridge"), {-6, -5.9f, 95}, 0);
    const struct { const char* n; Vec3 p; float yaw; } props[] = {
        {"tree_pine", {-11, 0, 14}, 0}, {"tree_pine", {14, 0, 34}, 40}, {"tree_oak", {-20, 0, 20}, 0},
        {"tree_oak", {12, 0, 12}, 90}, {"tree_dead", {5, 0, 14}, 0}, {"bush", {-4, 0, 11}, 0},
        {"bush", {6, 0, 9}, 60}, {"rock_large", {16, 0, 18}, 0}, {"rock_small", {3.5f, 0, 3}, 0},
        {"crate_wood", {-2.5f, 0, 2.5f}, 15}, {"crate_wood", {-2.4f, 1.f, 2.6f}, 40}, {"crate_ammo", {-1.2f, 0, 2.f}, -10},
        {"barrel_oil", {-3.8f, 0, 3.4f}, 0}, {"barrel_oil", {-4.4f, 0, 2.8f}, 0}, {"sandbags", {1.2f, 0, 9}, 0},
        {"barrier", {-6, 0, 24}, 90},
    };
    // Heights come straight from the table: the second crate_wood has y = 1 to stand on the first,
    // and the rest are at 0 without asking the terrain.
    for (const auto& p : props) place(buildProp(e, nullptr, p.n), p.p, p.yaw);
    // Sines stand in for random numbers, so each run gives the same picture. The radius stays
    // within 80 to 140, and fabs keeps z at 60 or more, never behind the camera. For i = 0, a = 0
    // and r = 110, which puts an oak at x = 0, z = 60 + 66 = 126.
    for (int i = 0; i < 24; ++i) {  // a wood on the hills behind
        float a = static_cast<float>(i) * 0.7f, r = 110.f + 30.f * std::sin(static_cast<float>(i) * 2.3f);
        Vec3 pos{std::sin(a) * r * 0.8f, 0, 60.f + std::fabs(std::cos(a)) * r * 0.6f};
        // Needs the final x and z. The 0.2 sinks the trunk a little, so its foot doesn't hang in
        // the air on a slope.
        pos.y = terrainHeightAt(desc, pos.x, pos.z) - 0.2f;
        place(buildProp(e, nullptr, i % 3 == 0 ? "tree_oak" : "tree_pine"), pos, static_cast<float>(i) * 47.f);
    }

    GameObject* cam = e.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({-1.0f, 2.0f, -2.0f});
    // lookAt works from the current position, so it has to come after setPosition.
    cam->transform().lookAt(Vec3{1.5f, 1.4f, 12});
    Camera* c = cam->addComponent<Camera>();
    c->fieldOfView = 55.f;
    // Lies well past the fog end of 420, so distant ground has faded into the fog before the far
    // plane could cut it.
    c->farClipPlane = 800.f;
}

void buildGunShowcase(Engine& e) {
    sky(e, 300.f);
    GameObject* floor = e.createObject("Floor");
    floor->addComponent<MeshFilter>(MeshKit::box({6, 0.05f, 4}));
    floor->addComponent<MeshRenderer>(Material::create(Color{0.42f, 0.36f, 0.28f}))->material().setTexture(AssetRegistry::global().find<Texture>("wood"));
    floor->transform().setPosition({0, -0.05f, 0});
    // Ten rifles on a table, snipers left, assault guns right, lightest at the front.
    for (int tier = 1; tier <= kGunTiers; ++tier) {
        // Higher tiers come nearer to the camera, which stands at z = -1.9: tier 1 lies at 0.9,
        // tier 2 at 0.48, tier 3 at 0.06.
        float z = 0.9f - static_cast<float>(tier - 1) * 0.42f;
        place(buildGunModel(e, nullptr, GunKind::Sniper, tier), {-0.75f, 0.12f, z}, 90);
        place(buildGunModel(e, nullptr, GunKind::Assault, tier), {0.75f, 0.12f, z}, 90);
    }
    place(buildRocketLauncherModel(e, nullptr), {0, 0.12f, 1.35f}, 90);
    // The UI sprites as upright cards behind the guns.
    const char* sprites[] = {"button", "panel", "lock", "star", "star_empty", "coin", "health", "crosshair"};
    // The bound must match the length of sprites. The position comes from i, so a missing sprite
    // leaves a gap in the row instead of shifting the others; the cards run from x = -1.4 to 1.4.
    for (int i = 0; i < 8; ++i) {
        auto sprite = AssetRegistry::global().find<Sprite>(sprites[i]);
        if (!sprite) continue;
        GameObject* card = e.createObject(sprites[i]);
        auto quad = MeshKit::plane(0.3f, 0.3f);
        card->addComponent<MeshFilter>(quad);
        auto* r = card->addComponent<MeshRenderer>(spriteMaterialForShowcase());
        r->material().setTexture(sprite->texture);
        card->transform().setPosition({-1.4f + static_cast<float>(i) * 0.4f, 0.45f, 1.9f});
        card->transform().setRotation(Quat::euler(-90, 180, 0));
    }
    // Kept out of the row because its card is 0.8 wide and the row's spacing is 0.4.
    if (auto scope = AssetRegistry::global().find<Sprite>("scope")) {
        GameObject* card = e.createObject("scope");
        card->addComponent<MeshFilter>(MeshKit::plane(0.8f, 0.8f));
        auto* r = card->addComponent<MeshRenderer>(spriteMaterialForShowcase());
        r->material().setTexture(scope->texture);
        card->transform().setPosition({2.2f, 0.6f, 1.6f});
        card->transform().setRotation(Quat::euler(-90, 180, 0));
    }
    GameObject* cam = e.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 2.3f, -1.9f});
    cam->transform().lookAt(Vec3{0, 0.1f, 0.55f});
    Camera* c = cam->addComponent<Camera>();
    c->fieldOfView = 60.f;
    c->nearClipPlane = 0.05f;
}

}  // namespace mk::game
