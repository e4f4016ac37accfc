#include "game/assets/assets.h"

#include <chrono>
#include <cstdio>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/data/asset_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_kit.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/assets/gun_models.h"
#include "game/assets/menu_sprites.h"
#include "game/assets/prop_models.h"
#include "game/assets/soldier_model.h"
#include "game/assets/sounds.h"
#include "game/assets/surface_textures.h"
#include "game/assets/terrain_gen.h"
#include "game/assets/ui_sprites.h"
#include "game/assets/vehicle_models.h"

namespace mk::game {

namespace {

AssetKitReport gReport;

struct Kit {
    AssetRegistry& reg = AssetRegistry::global();
    AssetKitReport r;
    void mesh(const std::string& n, std::shared_ptr<Mesh> m) {
        if (!m) return;
        reg.add<Mesh>(n, std::move(m));
        ++r.meshes;
    }
    void material(const std::string& n, std::shared_ptr<Material> m) {
        reg.add<Material>(n, std::move(m));
        ++r.materials;
    }
    void texture(const std::string& n, std::shared_ptr<Texture> t) {
        reg.add<Texture>(n, std::move(t));
        ++r.textures;
    }
    void sprite(const std::string& n, std::shared_ptr<Texture> t, Vec4 border = {}) {
        texture(n, t);
        auto s = std::make_shared<Sprite>();
        s->texture = std::move(t);
        s->border = border;
        reg.add<Sprite>(n, std::move(s));
        ++r.sprites;
    }
    void clip(const std::string& n, AudioClipPtr c) {
        if (!c) return;
        reg.add<AudioClip>(n, std::const_pointer_cast<AudioClip>(c));
        ++r.clips;
    }
    void animation(const std::string& n, ClipPtr c) {
        if (!c) return;
        reg.add<AnimationClip>(n, std::const_pointer_cast<AnimationClip>(c));
        ++r.animations;
    }
};

// The textures and the sounds are the slow part; they are made once per process and kept
// here, so a second registration (a test, a restarted engine) costs nothing.
struct Made {
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures, sprites;
    std::vector<std::pair<std::string, AudioClipPtr>> sounds;
    std::shared_ptr<Mesh> terrain, road;
    std::shared_ptr<Material> spriteMaterial;
};

const Made& made() {
    static const Made m = [] {
        Made k;
        k.textures = {
            {"camo_woodland", textures::camouflage({0.33f, 0.37f, 0.22f}, {0.22f, 0.25f, 0.15f}, {0.42f, 0.36f, 0.24f}, {0.13f, 0.13f, 0.1f}, 1)},
            {"camo_desert", textures::camouflage({0.72f, 0.62f, 0.46f}, {0.58f, 0.48f, 0.33f}, {0.8f, 0.72f, 0.56f}, {0.45f, 0.36f, 0.26f}, 2)},
            {"camo_urban", textures::camouflage({0.46f, 0.47f, 0.48f}, {0.3f, 0.31f, 0.33f}, {0.62f, 0.62f, 0.62f}, {0.15f, 0.15f, 0.16f}, 3)},
            {"metal", textures::metal(0.f, 4)},
            {"metal_rust", textures::metal(0.7f, 5)},
            {"wood", textures::wood(6)},
            {"concrete", textures::concrete(7)},
            {"foliage", textures::foliage(8)},
            {"bark", textures::bark(9)},
            {"rock", textures::rock(10)},
            {"fabric", textures::fabric(11)},
            {"road", roadMaterial()->texture()},
            {"terrain_detail", terrainMaterial()->texture()},
        };
        k.sprites = {
            {"button", sprites::button()},   {"panel", sprites::panel()},
            {"lock", sprites::lock()},       {"star", sprites::star(true)},
            {"star_empty", sprites::star(false)}, {"coin", sprites::coin()},
            {"health", sprites::health()},   {"scope", sprites::scope()},
            {"crosshair", sprites::crosshair()}, {"hand", sprites::hand()},
            {"tile", sprites::tile()},       {"toggle_on", sprites::toggleSwitch(true)},
            {"toggle_off", sprites::toggleSwitch(false)}, {"vignette", sprites::vignette()},
            {"shade_left", sprites::shadeLeft()},
        };
        for (const char* g : {"gear", "back", "sound", "music", "play", "grid", "rate", "chevrons"})
            k.sprites.emplace_back(std::string("icon_") + g, sprites::glyph(g));
        for (const std::string& n : soundNames()) k.sounds.emplace_back(n, synthesizeSound(n));
        k.terrain = terrainMesh(terrainHeights(TerrainDesc{}));
        k.road = roadMesh();
        k.spriteMaterial = Material::create(Color::white(), false);
        k.spriteMaterial->name = "sprite";
        k.spriteMaterial->setTransparent(true);
        k.spriteMaterial->setDoubleSided(true);
        return k;
    }();
    return m;
}

void addShowcaseScenes(Engine& engine) {
    SceneManager& scenes = engine.scenes();
    if (scenes.buildIndexOf("AssetShowcase") < 0)
        scenes.addScene("AssetShowcase", [](Engine& e, Scene&, const std::shared_ptr<void>&) {
            buildAssetShowcase(e);
            return true;
        });
    if (scenes.buildIndexOf("AssetShowcaseGuns") < 0)
        scenes.addScene("AssetShowcaseGuns", [](Engine& e, Scene&, const std::shared_ptr<void>&) {
            buildGunShowcase(e);
            return true;
        });
}

}  // namespace

const AssetKitReport& lastAssetReport() { return gReport; }

std::shared_ptr<Material> spriteMaterialForShowcase() { return made().spriteMaterial; }

void registerAssets(Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    Kit kit;
    kit.reg.setKindName<Mesh>("mesh");
    kit.reg.setKindName<Material>("material");
    kit.reg.setKindName<Texture>("texture");
    kit.reg.setKindName<Sprite>("sprite");
    kit.reg.setKindName<AudioClip>("audio clip");
    kit.reg.setKindName<AnimationClip>("animation clip");

    const Made& m = made();
    for (auto& [n, t] : m.textures) kit.texture(n, t);
    // Sliced images keep these edges (texture pixels: left, bottom, right, top) unstretched.
    const std::pair<const char*, Vec4> borders[] = {
        {"button", {40, 40, 40, 40}}, {"panel", {24, 24, 24, 24}}, {"tile", {30, 30, 30, 30}}};
    for (auto& [n, t] : m.sprites) {
        Vec4 border;
        for (auto& [bn, b] : borders)
            if (n == bn) border = b;
        kit.sprite(n, t, border);
    }
    for (auto& [n, c] : m.sounds) kit.clip(n, c);

    const SoldierLook look = SoldierLook::woodland();
    for (std::string_view bone : kSoldierBones) kit.mesh("soldier/" + std::string(bone), soldierPartMesh(bone, look));
    kit.material("soldier", soldierMaterial());
    for (GunKind kind : {GunKind::Sniper, GunKind::Assault})
        for (int tier = 1; tier <= kGunTiers; ++tier)
            for (const char* part : {"Body", "Bolt", "Magazine"})
                kit.mesh(gunModelName(kind, tier) + "/" + part, gunPartMesh(kind, tier, part));
    kit.mesh("RocketLauncher/Body", rocketLauncherMesh());
    kit.mesh("Rocket", rocketMesh());
    kit.material("gun", gunMaterial());
    kit.mesh("tank/hull", tankHullMesh());
    kit.mesh("tank/turret", tankTurretMesh());
    kit.mesh("tank/barrel", tankBarrelMesh());
    kit.mesh("car/body", carBodyMesh());
    kit.mesh("car/wheel", carWheelMesh());
    kit.material("tank", tankMaterial());
    kit.material("car", carMaterial());
    // Plain pieces for scene data: a unit box and a flat unlit white (health bars in the world).
    kit.mesh("cube", MeshKit::box());
    {
        static const std::shared_ptr<Material> unlit = [] {
            auto mat = Material::create(Color::white());
            mat->name = "unlit";
            mat->setLit(false);
            return mat;
        }();
        kit.material("unlit", unlit);
    }
    for (const std::string& n : propNames()) {
        kit.mesh(n, propMesh(n));
        auto mat = propMaterial(n);
        kit.material(mat->name, mat);
    }
    kit.mesh("terrain", m.terrain);
    kit.mesh("road", m.road);
    kit.material("terrain", terrainMaterial());
    kit.material("road", roadMaterial());
    kit.material("sprite", m.spriteMaterial);

    for (const char* n : {"Idle", "Walk", "Run", "ShootStraight"}) kit.animation(std::string("soldier/") + n, soldierClip(n));
    for (const char* n : {"Idle", "Shoot", "Reload", "Bolt"}) {
        kit.animation(std::string("sniper/") + n, gunClip(GunKind::Sniper, n));
        kit.animation(std::string("assault/") + n, gunClip(GunKind::Assault, n));
    }

    addShowcaseScenes(engine);
    kit.r.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    gReport = kit.r;
    char line[160];
    std::snprintf(line, sizeof line, "Assets: %d meshes, %d materials, %d textures, %d sprites, %d sounds, %d clips in %.0f ms",
                  kit.r.meshes, kit.r.materials, kit.r.textures, kit.r.sprites, kit.r.clips, kit.r.animations, kit.r.milliseconds);
    Log::info(line);
}

}  // namespace mk::game
