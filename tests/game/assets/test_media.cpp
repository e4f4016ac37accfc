// The asset kit's textures, sprites and sounds, and that every name the kit documents resolves.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/data/asset_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/ui/image.h"
#include "game/assets/assets.h"
#include "game/assets/sounds.h"
#include "game/assets/ui_sprites.h"

namespace mk::game {
namespace {

// Alpha of a texture pixel (x from the left, y rows from the top).
int alphaAt(const Texture& t, int x, int y) { return t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4 + 3]; }

TEST(AssetKit, DocumentedNamesResolve) {
    Engine engine;
    registerAssets(engine);
    auto& reg = AssetRegistry::global();
    for (const char* n : {"soldier/Head", "soldier/RightHand", "Sniper1/Body", "Sniper5/Bolt", "Assault3/Magazine",
                          "RocketLauncher/Body", "Rocket", "tank/turret", "tank/barrel", "car/wheel", "house_small",
                          "bridge", "tree_pine", "rock_large", "crate_wood", "terrain", "road"})
        EXPECT_NE(reg.find<Mesh>(n), nullptr) << "mesh " << n;
    for (const char* n : {"soldier", "gun", "tank", "car", "terrain", "road", "concrete", "foliage", "sprite"})
        EXPECT_NE(reg.find<Material>(n), nullptr) << "material " << n;
    for (const char* n : {"camo_woodland", "metal_rust", "wood", "road", "terrain_detail", "scope"})
        EXPECT_NE(reg.find<Texture>(n), nullptr) << "texture " << n;
    for (const char* n : {"button", "panel", "lock", "star", "star_empty", "coin", "health", "scope", "crosshair"}) {
        auto s = reg.find<Sprite>(n);
        ASSERT_NE(s, nullptr) << "sprite " << n;
        EXPECT_NE(s->texture, nullptr);
    }
    for (const std::string& n : soundNames()) EXPECT_NE(reg.find<AudioClip>(n), nullptr) << "sound " << n;
    for (const char* n : {"soldier/Run", "soldier/ShootStraight", "sniper/Bolt", "assault/Reload"})
        EXPECT_NE(reg.find<AnimationClip>(n), nullptr) << "clip " << n;
    EXPECT_EQ(reg.kindName(typeid(AudioClip)), "audio clip");
    EXPECT_GE(engine.scenes().buildIndexOf("AssetShowcase"), 0);
    // A second registration keeps the same objects and adds no scene twice.
    auto head = reg.find<Mesh>("soldier/Head");
    int scenes = engine.scenes().sceneCount();
    registerAssets(engine);
    EXPECT_EQ(reg.find<Mesh>("soldier/Head"), head);
    EXPECT_EQ(engine.scenes().sceneCount(), scenes);
    EXPECT_GT(lastAssetReport().meshes, 60);
}

TEST(Sprites, ScopeIsClearInsideWithAReticleAndBlackOutside) {
    auto t = sprites::scope(512);
    ASSERT_EQ(t->width(), 512);
    const int c = 256;
    EXPECT_EQ(alphaAt(*t, 2, 2), 255);            // corner: black
    EXPECT_EQ(alphaAt(*t, c, 4), 255);            // beyond the lens at the top edge
    EXPECT_LT(alphaAt(*t, c + 60, c + 60), 20);   // clear glass between the lines
    EXPECT_GT(alphaAt(*t, c + 60, c), 200);       // the fine horizontal line
    EXPECT_GT(alphaAt(*t, c, c + 200), 200);      // the thick lower post
    // A fine reticle: one to three pixels wide at 512.
    int wide = 0;
    for (int y = c - 10; y <= c + 10; ++y) wide += alphaAt(*t, c + 60, y) > 128;
    EXPECT_GE(wide, 1);
    EXPECT_LE(wide, 3);
}

TEST(Sprites, IconsAreShapesNotBlocks) {
    struct Case {
        const char* name;
        std::shared_ptr<Texture> tex;
    } cases[] = {{"lock", sprites::lock()}, {"star", sprites::star()}, {"coin", sprites::coin()},
                 {"health", sprites::health()}, {"crosshair", sprites::crosshair()}, {"button", sprites::button()}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Texture& t = *k.tex;
        size_t opaque = 0, clear = 0, partial = 0, n = static_cast<size_t>(t.width()) * t.height();
        for (size_t i = 0; i < n; ++i) {
            int a = t.pixels()[i * 4 + 3];
            if (a > 245) ++opaque;
            else if (a < 10) ++clear;
            else ++partial;
        }
        EXPECT_GT(opaque, n / 50);   // something is drawn
        EXPECT_GT(clear, n / 20);    // with transparent surroundings
        EXPECT_GT(partial, 0u);      // and anti-aliased edges
        EXPECT_EQ(alphaAt(t, 0, 0), 0);
    }
}

TEST(Sounds, LengthsPeaksAndLoops) {
    struct Expect {
        const char* name;
        float minLen, maxLen;
    } table[] = {{"rifle_shot", 1.2f, 3.f},   {"assault_shot", 0.3f, 1.2f}, {"bolt", 0.3f, 0.8f},
                 {"reload", 0.8f, 2.f},       {"click", 0.02f, 0.12f},      {"typing", 0.02f, 0.12f},
                 {"impact_flesh", 0.1f, 0.6f}, {"impact_metal", 0.3f, 1.2f}, {"impact_ground", 0.2f, 0.8f},
                 {"explosion", 2.f, 4.f},     {"engine_loop", 1.5f, 3.f},   {"music_loop", 12.f, 30.f}};
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        AudioClipPtr c = synthesizeSound(e.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->channels(), 1);
        EXPECT_GE(c->length(), e.minLen);
        EXPECT_LE(c->length(), e.maxLen);
        const auto& s = c->float32();
        ASSERT_FALSE(s.empty());
        float peak = 0;
        double energy = 0;
        size_t nans = 0;
        for (float v : s) {
            if (!std::isfinite(v)) ++nans;
            peak = std::max(peak, std::fabs(v));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_EQ(nans, 0u);
        EXPECT_LE(peak, 0.96f);  // headroom: nothing clips
        EXPECT_GT(peak, 0.3f);   // and nothing is near-silent
        EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.005);
        bool loop = std::string_view(e.name).ends_with("_loop");
        if (loop) {
            // The seam: the jump from the last sample to the first is no bigger than the
            // signal's own steps.
            float maxStep = 0;
            for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
            EXPECT_LE(std::fabs(s.front() - s.back()), maxStep * 1.05f + 1e-4f);
        } else {
            // One-shots start and end at rest (no click).
            EXPECT_LT(std::fabs(s.front()), 0.02f);
            EXPECT_LT(std::fabs(s.back()), 0.02f);
        }
    }
    EXPECT_EQ(synthesizeSound("kazoo"), nullptr);
    // Deterministic.
    EXPECT_EQ(synthesizeSound("impact_metal")->float32(), synthesizeSound("impact_metal")->float32());
}

}  // namespace
}  // namespace mk::game
