/*
 * Makes the game's generated textures, sprites, sounds, meshes and materials on several threads,
 * then publishes them by name in the global AssetRegistry. The work has two stages: makeKit runs
 * once per process on a thread begun by startAssetKit, and registerAssets copies its results into
 * the registry, waiting for them if need be. AssetKitLoader spreads the same steps over splash
 * frames: it starts the makers after a frame ends, polls until they finish, registers, then feeds
 * the renderer a little at a time. The shared state sits in kitState, whose made member may be
 * read only after ready has been waited on.
 */
#include "game/assets/assets.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/data/asset_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_kit.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/assets/asset_cache.h"
#include "game/core/startup_work.h"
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

// Replaced as a whole at the end of registerAssets, so during a registration it still shows the
// previous one.
AssetKitReport gReport;

// One registration in progress: each helper adds to the registry and counts what it added. Null
// meshes, sounds and animations are skipped without being counted; materials and textures are
// added as given, so they must not be null where later code uses them.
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
        // The image is registered twice under one name, as a Texture and as a Sprite, so it raises
        // both counts. With 13 plain textures and 27 sprites the report shows 40 textures.
        texture(n, t);
        auto s = std::make_shared<Sprite>();
        s->texture = std::move(t);
        s->border = border;
        reg.add<Sprite>(n, std::move(s));
        ++r.sprites;
    }
    void clip(const std::string& n, AudioClipPtr c) {
        if (!c) return;
        // The registry is given a non-const pointer, but the object is the same one that the
        // maker's cache or Made holds. Changing it through the registry would change it for later
        // registrations too.
        reg.add<AudioClip>(n, std::const_pointer_cast<AudioClip>(c));
        ++r.clips;
    }
    void animation(const std::string& n, ClipPtr c) {
        if (!c) return;
        reg.add<AnimationClip>(n, std::const_pointer_cast<AnimationClip>(c));
        ++r.animations;
    }
};

// The textures and the sounds are the slow part; they are made once per process, on worker
// threads (each maker is a pure function of its arguments) and through the disk cache, and
// kept here, so a second registration (a test, a restarted engine) costs nothing.
struct Made {
    // The pairs keep the order of the tables in makeKit, whichever job finishes first.
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures, sprites;
    std::vector<std::pair<std::string, AudioClipPtr>> sounds;
    std::shared_ptr<Mesh> terrain, road;
    std::shared_ptr<Material> spriteMaterial;
};

// Zero means the machine's own thread count is used.
std::atomic<unsigned> gMakerThreads{0};

// Runs every job, spread over a few threads; returns when all are done.
void runInParallel(std::vector<std::function<void()>>& jobs) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add gives each index to exactly one thread, so no job runs twice. A thread stops
        // at the first index past the end, and long jobs don't hold up the rest, as the other
        // threads keep taking new ones.
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) jobs[i]();
    };
    const unsigned asked = gMakerThreads.load();
    // hardware_concurrency may return 0 when it cannot tell, and the clamp turns that into 1. A
    // 16-thread machine gets 8, a 4-thread one gets 4.
    const unsigned n = std::clamp(asked ? asked : std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread works as well: n = 4 starts three threads,
    // and n = 1 runs the jobs in order with none.
    for (unsigned t = 1; t < n; ++t) threads.emplace_back(work);
    work();
    // Joining also makes what the jobs wrote visible to the caller, which is why they need no lock
    // for their results. A job must not let an exception escape, since on a started thread that
    // ends the process.
    for (std::thread& t : threads) t.join();
}

// Builds a list of independent jobs, runs them and returns the filled slots. The jobs hold
// references to k and to the local tables, which is sound because runInParallel returns only after
// the last one has finished. No job may call made() or registerAssets: it would wait for a kit
// that cannot finish without it.
Made makeKit() {
    Made k;
    using TextureMaker = std::function<std::shared_ptr<Texture>()>;
    const std::vector<std::pair<std::string, TextureMaker>> textures = {
        {"camo_woodland", [] { return textures::camouflage({0.33f, 0.37f, 0.22f}, {0.22f, 0.25f, 0.15f}, {0.42f, 0.36f, 0.24f}, {0.13f, 0.13f, 0.1f}, 1); }},
        {"camo_desert", [] { return textures::camouflage({0.72f, 0.62f, 0.46f}, {0.58f, 0.48f, 0.33f}, {0.8f, 0.72f, 0.56f}, {0.45f, 0.36f, 0.26f}, 2); }},
        {"camo_urban", [] { return textures::camouflage({0.46f, 0.47f, 0.48f}, {0.3f, 0.31f, 0.33f}, {0.62f, 0.62f, 0.62f}, {0.15f, 0.15f, 0.16f}, 3); }},
        {"metal", [] { return textures::metal(0.f, 4); }},
        {"metal_rust", [] { return textures::metal(0.7f, 5); }},
        {"wood", [] { return textures::wood(6); }},
        {"concrete", [] { return textures::concrete(7); }},
        {"foliage", [] { return textures::foliage(8); }},
        {"bark", [] { return textures::bark(9); }},
        {"rock", [] { return textures::rock(10); }},
        {"fabric", [] { return textures::fabric(11); }},
        {"road", [] { return roadMaterial()->texture(); }},
        {"terrain_detail", [] { return terrainMaterial()->texture(); }},
    };
    std::vector<std::pair<std::string, TextureMaker>> sprites = {
        {"button", [] { return sprites::button(); }},     {"panel", [] { return sprites::panel(); }},
        {"lock", [] { return sprites::lock(); }},         {"star", [] { return sprites::star(true); }},
        {"star_empty", [] { return sprites::star(false); }}, {"coin", [] { return sprites::coin(); }},
        {"health", [] { return sprites::health(); }},     {"scope", [] { return sprites::scope(); }},
        {"scope_reticle", [] { return sprites::scopeReticle(); }},
        {"crosshair", [] { return sprites::crosshair(); }}, {"hand", [] { return sprites::hand(); }},
        {"hand_tap", [] { return sprites::hand(128, true); }},
        {"hitmarker", [] { return sprites::hitMarker(false); }}, {"hitmarker_head", [] { return sprites::hitMarker(true); }},
        {"tile", [] { return sprites::tile(); }},         {"toggle_on", [] { return sprites::toggleSwitch(true); }},
        {"toggle_off", [] { return sprites::toggleSwitch(false); }}, {"vignette", [] { return sprites::vignette(); }},
        {"shade_left", [] { return sprites::shadeLeft(); }},
    };
    // The lambda copies the pointer g, not the loop variable, and the string literal it points to
    // lives as long as the program.
    for (const char* g : {"gear", "back", "sound", "music", "play", "grid", "rate", "chevrons"})
        sprites.emplace_back(std::string("icon_") + g, [g] { return sprites::glyph(g); });
    const std::vector<std::string> sounds = soundNames();
    // The slots exist before any job runs. Each job assigns its own element, so the vectors never
    // reallocate under another thread; appending from the jobs would need a lock.
    k.textures.resize(textures.size());
    k.sprites.resize(sprites.size());
    k.sounds.resize(sounds.size());
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < textures.size(); ++i)
        jobs.emplace_back([&, i] {
            // The road and terrain textures belong to their materials, which cache them.
            const bool own = textures[i].first != "road" && textures[i].first != "terrain_detail";
            // Taking these two straight from the material also makes the registered texture the
            // very object the material draws with, where a cached read would create a second one.
            k.textures[i] = {textures[i].first, own ? cachedTexture(textures[i].first, textures[i].second)
                                                    : textures[i].second()};
        });
    // Sprites and textures share the cache kind "texture", so the prefix keeps a sprite from
    // reading the entry of a texture with the same name. The registry name stays without it.
    for (size_t i = 0; i < sprites.size(); ++i)
        jobs.emplace_back([&, i] { k.sprites[i] = {sprites[i].first, cachedTexture("sprite_" + sprites[i].first, sprites[i].second)}; });
    for (size_t i = 0; i < sounds.size(); ++i)
        jobs.emplace_back([&, i] {
            // The inner lambda refers to this job's i, which is fine because cachedSound calls it,
            // if at all, before returning.
            k.sounds[i] = {sounds[i], cachedSound(sounds[i], [&] { return synthesizeSound(sounds[i]); })};
        });
    jobs.emplace_back([&] { k.terrain = terrainMesh(terrainHeights(TerrainDesc{})); });
    jobs.emplace_back([&] { k.road = roadMesh(); });
    // Warms the model makers' own caches (each guarded by its lock), so registering the meshes
    // and clips later on the main thread costs next to nothing.
    jobs.emplace_back([] {
        for (const std::string& n : propNames()) propMesh(n);
    });
    jobs.emplace_back([] {
        // The look, bones and clip names match those in registerAssets. An item added there but
        // not here still gets made, but on the registering thread, where it can hold up a frame.
        const SoldierLook look = SoldierLook::woodland();
        for (std::string_view bone : kSoldierBones) soldierPartMesh(bone, look);
        for (const char* n : {"Idle", "Walk", "Run", "ShootStraight"}) soldierClip(n);
    });
    jobs.emplace_back([] {
        // The same kinds, tiers, parts and clip names are asked for again in registerAssets; keep
        // the two lists in step.
        for (GunKind kind : {GunKind::Sniper, GunKind::Assault}) {
            for (int tier = 1; tier <= kGunTiers; ++tier)
                for (const char* part : {"Body", "Bolt", "Magazine"}) gunPartMesh(kind, tier, part);
            for (const char* n : {"Idle", "Shoot", "Reload", "Bolt"}) gunClip(kind, n);
        }
        rocketLauncherMesh();
        rocketMesh();
    });
    // The materials make their textures when first asked for (thread-safe statics).
    jobs.emplace_back([] { soldierMaterial(); });
    jobs.emplace_back([] { gunMaterial(); });
    jobs.emplace_back([] { tankMaterial(); });
    jobs.emplace_back([] { carMaterial(); });
    jobs.emplace_back([] {
        for (const std::string& n : propNames()) propMaterial(n);
    });
    jobs.emplace_back([] {
        tankHullMesh();
        tankTurretMesh();
        tankBarrelMesh();
        carBodyMesh();
        carWheelMesh();
    });
    runInParallel(jobs);
    // Built after the jobs have joined, so it needs no slot or locking of its own.
    k.spriteMaterial = Material::create(Color::white(), false);
    k.spriteMaterial->name = "sprite";
    k.spriteMaterial->setTransparent(true);
    k.spriteMaterial->setDoubleSided(true);
    return k;
}

// The process's kit, made once on a thread of its own (startAssetKit) or on first need.
struct KitState {
    // Lets the first startAssetKit call launch the makers and turns later calls into no-ops.
    std::once_flag started;
    // Has no state until startAssetKit has run, hence the valid() tests before it is polled or
    // waited on elsewhere.
    std::shared_future<void> ready;
    Made made;
};

KitState& kitState() {
    // A function-local static is built on first use, under the language's own guard, so the kit
    // can be asked for from any point of start-up.
    static KitState s;
    return s;
}

const Made& made() {
    // Starting first guarantees that ready is valid: call_once returns only once the launch has
    // assigned it, even if another thread did the launching. After the wait the kit is no longer
    // written, so the reference can be read freely.
    startAssetKit();
    kitState().ready.wait();
    return kitState().made;
}

void addShowcaseScenes(Engine& engine) {
    SceneManager& scenes = engine.scenes();
    // The lookup makes a second registration on the same engine harmless, since a scene already
    // present is not added again.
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

// Read once, when the makers begin. As the kit is made once per process, a later call has no
// effect on it.
void setAssetMakerThreads(unsigned count) { gMakerThreads = count; }

void startAssetKit() {
    KitState& s = kitState();
    std::call_once(s.started, [&s] {
        // launch::async forces a real thread; a deferred task would run only when somebody waited,
        // and the polling in assetKitMade would never see it ready. share() allows repeated waits
        // from several places.
        s.ready = std::async(std::launch::async, [&s] { s.made = makeKit(); }).share();
    });
}

namespace {

// Registers the kit at the first frame after it is made (main thread), so no frame waits; then
// has the renderer prepare what the menu draws, a few milliseconds a frame.
class AssetKitLoader : public StartupWork {
public:
    // Time each splash frame may spend on the GPU side of the preparation.
    static constexpr double kPrepareBudgetMs = 4.0;

    // A game closed during the splash lets the makers finish first: nothing of theirs may
    // outlive the process's statics.
    ~AssetKitLoader() override { waitForAssetKit(); }
    bool done() const override { return done_; }
    // Goes through three stages over successive frames: poll until the kit is made, register and
    // queue it in one frame, then prepare for up to kPrepareBudgetMs a frame until the renderer
    // reports that it is finished.
    void beginFrame(Engine& engine) override {
        if (done_) return;
        if (!registered_) {
            // Asks without waiting, so the splash keeps drawing while the makers work. On the
            // first frame nothing has started yet and this is simply false.
            if (!assetKitMade()) return;
            registerAssets(engine);
            registered_ = true;
            queueKit(engine);
            return;  // registering was this frame's share
        }
        Renderer* r = engine.system<Renderer>();
        // Without a renderer there is nothing to prepare, and the loader is done at once.
        done_ = !r || r->prepareSome(kPrepareBudgetMs);
    }
    // The makers start once the first frame is on the screen, so they never hold it up.
    void endFrame(Engine&) override { startAssetKit(); }

private:
    // Every texture and mesh of the kit goes to the GPU before the menu shows, and every
    // shader program draws once (see Renderer::prepareSome).
    static void queueKit(Engine& engine) {
        // Needs a filled registry, so it runs after registerAssets. Textures held by materials are
        // queued too, because a material's texture need not be registered under a name of its own.
        Renderer* r = engine.system<Renderer>();
        if (!r) return;
        AssetRegistry& reg = AssetRegistry::global();
        for (const std::string& n : reg.names(typeid(Texture))) r->queuePrepare(std::shared_ptr<const Texture>(reg.find<Texture>(n)));
        for (const std::string& n : reg.names(typeid(Material)))
            if (auto m = reg.find<Material>(n); m && m->texture()) r->queuePrepare(std::shared_ptr<const Texture>(m->texture()));
        for (const std::string& n : reg.names(typeid(Mesh))) r->queuePrepare(std::shared_ptr<const Mesh>(reg.find<Mesh>(n)));
    }

    // Set just after registerAssets, so the later preparation frames do not register the kit
    // again.
    bool registered_ = false;
    bool done_ = false;
};

}  // namespace

void registerAssetsBehindSplash(Engine& engine) {
    // One loader per engine: a repeated call finds the first and adds nothing.
    if (!engine.system<AssetKitLoader>()) engine.addSystem(std::make_unique<AssetKitLoader>());
}

void waitForAssetKit() {
    // Returns at once if the makers were never started; unlike made(), it does not start them.
    if (kitState().ready.valid()) kitState().ready.wait();
}

bool assetKitMade() {
    KitState& s = kitState();
    // A zero timeout makes this a poll: it reports the state now and does not block.
    return s.ready.valid() && s.ready.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<Material> spriteMaterialForShowcase() { return made().spriteMaterial; }

// Registers the whole kit under its names and may be called again, for example for a new engine.
// If the makers are not finished, made() blocks here, and that wait is part of the reported time.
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
    // Names without an entry in borders keep the default border.
    for (auto& [n, t] : m.sprites) {
        Vec4 border;
        for (auto& [bn, b] : borders)
            if (n == bn) border = b;
        kit.sprite(n, t, border);
    }
    for (auto& [n, c] : m.sounds) kit.clip(n, c);

    const SoldierLook look = SoldierLook::woodland();
    // Scene data and code find the parts by such names: a prefix, a slash and the bone. Renaming
    // one breaks lookups made by text.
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
        // Static, so each registration hands out the same material and earlier users keep sharing
        // it.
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
        // Registered under the material's own name, not the prop's. Props that share a material
        // register it again and raise the count once each.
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
    // Stored only now, when the counts and the time are final.
    gReport = kit.r;
    char line[160];
    // In this line "sounds" is r.clips and "clips" is r.animations. snprintf cuts the text to fit
    // the buffer if the numbers grow long.
    std::snprintf(line, sizeof line, "Assets: %d meshes, %d materials, %d textures, %d sprites, %d sounds, %d clips in %.0f ms",
                  kit.r.meshes, kit.r.materials, kit.r.textures, kit.r.sprites, kit.r.clips, kit.r.animations, kit.r.milliseconds);
    Log::info(line);
}

}  // namespace mk::game
