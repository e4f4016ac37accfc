/*
 * Turns a place's name, a seed and a post distance into a finished battlefield on the first awake.
 * The matching kLooks row shapes the hills, the river and the sky; the terrain grid is computed,
 * the river is cut out of it and the ground is built from it; then the place's build function and
 * the hill scatter set props on it through groundHeight. Last comes the player's post, raised
 * until its sight lines clear the terrain, so it depends on the finished grid. The place and the
 * scatter share one generator in this order, and a changed draw in a place moves what follows.
 */
#include "game/combat/enemies/battlefield.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/type_builder.h"
#include "game/assets/terrain_gen.h"
#include "game/combat/bullet/as_sniper_kit.h"
#include "game/combat/enemies/enemy_base.h"
#include "game/combat/enemies/scenery.h"

namespace mk {

namespace {

struct KindLook {
    const char* name;
    float hillHeight, valleyRadius;
    float riverZ, riverHalf;  // a river channel along X (half width 0: none)
    Color fog, zenith, horizon;
};

const Color kConcrete{0.62f, 0.6f, 0.57f, 1}, kWhite{1.45f, 1.45f, 1.42f, 1}, kSand{1.2f, 1.05f, 0.8f, 1},
    kRock{0.48f, 0.45f, 0.42f, 1}, kDark{0.08f, 0.08f, 0.09f, 1}, kWater{0.16f, 0.32f, 0.42f, 1},
    kHay{0.85f, 0.72f, 0.35f, 1}, kCrop{0.3f, 0.5f, 0.2f, 1}, kBrick{0.62f, 0.36f, 0.28f, 1};
const Color kSkyFog{0.74f, 0.79f, 0.84f, 1}, kSkyTop{0.25f, 0.47f, 0.8f, 1}, kSkyLow{0.76f, 0.82f, 0.88f, 1};

// Row order is the order of kinds(), and the first row replaces an unknown name. The two numbers
// after the valley radius are the river: 10 and 22 put its bed from z = -12 to 32, with banks
// reaching 8 m beyond on both sides.
const KindLook kLooks[] = {
    {"base", 38, 70, 0, 0, kSkyFog, kSkyTop, kSkyLow},
    {"fields", 22, 90, 0, 0, {0.8f, 0.82f, 0.78f, 1}, {0.3f, 0.52f, 0.82f, 1}, {0.8f, 0.84f, 0.86f, 1}},
    {"bridge", 34, 80, 0, 15, kSkyFog, kSkyTop, kSkyLow},
    {"river", 30, 85, 10, 22, {0.7f, 0.76f, 0.8f, 1}, {0.28f, 0.48f, 0.78f, 1}, kSkyLow},
    {"city", 30, 90, 0, 0, {0.7f, 0.7f, 0.72f, 1}, {0.35f, 0.45f, 0.65f, 1}, {0.72f, 0.74f, 0.78f, 1}},
    {"tunnels", 80, 50, 0, 0, {0.66f, 0.7f, 0.76f, 1}, {0.22f, 0.4f, 0.72f, 1}, {0.7f, 0.76f, 0.84f, 1}},
    {"whitehouse", 20, 90, 0, 0, kSkyFog, {0.3f, 0.55f, 0.9f, 1}, kSkyLow},
    {"valley", 52, 75, 0, 0, {0.82f, 0.76f, 0.66f, 1}, {0.4f, 0.55f, 0.78f, 1}, {0.86f, 0.8f, 0.7f, 1}},
    {"forest", 36, 80, 0, 0, {0.6f, 0.68f, 0.64f, 1}, {0.3f, 0.45f, 0.62f, 1}, {0.64f, 0.72f, 0.7f, 1}},
    {"bank", 26, 90, 0, 0, {0.74f, 0.72f, 0.7f, 1}, {0.3f, 0.46f, 0.74f, 1}, {0.78f, 0.78f, 0.8f, 1}},
    {"museum", 26, 90, 0, 0, {0.78f, 0.74f, 0.7f, 1}, {0.34f, 0.5f, 0.78f, 1}, {0.82f, 0.8f, 0.78f, 1}},
    {"rooftop", 28, 90, 45, 16, {0.66f, 0.66f, 0.7f, 1}, {0.28f, 0.36f, 0.6f, 1}, {0.8f, 0.7f, 0.62f, 1}},
    {"jail", 34, 75, 0, 0, {0.7f, 0.72f, 0.74f, 1}, {0.3f, 0.4f, 0.6f, 1}, {0.7f, 0.74f, 0.78f, 1}},
};

const KindLook* lookOf(const std::string& kind) {
    for (const KindLook& k : kLooks)
        if (kind == k.name) return &k;
    return nullptr;
}

constexpr float kRiverDepth = 5.85f;  // the bridge deck (6.02 m over its feet) meets the banks

// The channel a river cuts along X: full depth over its half width, banks 8 m wide.
float riverCut(const KindLook& k, float z) {
    if (k.riverHalf <= 0) return 0;
    const float d = std::fabs(z - k.riverZ);
    if (d <= k.riverHalf) return kRiverDepth;
    // Smoothstep from the bed up to the flat. For the bridge's half width of 15, a point 19 m from
    // the middle has t = 0.5 and a cut of 2.925 m; from 23 m on the cut is 0.
    const float t = std::clamp((d - k.riverHalf) / 8.f, 0.f, 1.f);
    return kRiverDepth * (1 - t * t * (3 - 2 * t));
}

game::TerrainDesc terrainOf(const Battlefield& b, const KindLook& k) {
    game::TerrainDesc d;
    d.cellSize = 4.f;
    // Leaves at least 140 m of ground behind the post, and 512 m in all at the least: a post at
    // 100 m gets 512 m and 129 samples, one at 300 m gets 880 m and 221.
    const float extent = std::max(512.f, 2.f * b.post + 280.f);
    d.samples = static_cast<int>(std::lround(extent / d.cellSize)) + 1;
    d.hillHeight = k.hillHeight;
    d.valleyRadius = k.valleyRadius;
    d.seed = static_cast<uint32_t>(b.seed);
    return d;
}

// The builders of each place. `at(x, z)` is a point on the ground (world).
struct Builder {
    GameObject& props;
    const Battlefield& field;
    Vec3 origin;
    Random& rng;

    Vec3 at(float x, float z, float lift = 0) const {
        return {origin.x + x, field.groundHeight(origin.x + x, origin.z + z) + lift, origin.z + z};
    }
    void prop(const char* name, float x, float z, float yaw = 0, Vec3 scale = {1, 1, 1}, Color tint = Color::white()) {
        scenery::prop(props, name, at(x, z), yaw, scale, tint);
    }
    void block(float x, float z, Vec3 size, float yaw, Color c, float lift = 0) {
        scenery::block(props, at(x, z, lift), size, yaw, c);
    }
    void road(float x, float z, float yaw, float length, float width = 8.f) {
        scenery::road(props, {origin.x + x, origin.y + 0.22f, origin.z + z}, yaw, length, width,
                      [this](float wx, float wz) { return field.groundHeight(wx, wz); });
    }
    void water(const KindLook& k) {
        // 10 m wider than the bed, so the water reaches 5 m into each bank. With its foot 6.85 m
        // under the origin and a height of 5.45 m, the surface lies 1.4 m below the flat.
        const float w = 2 * k.riverHalf + 10.f;
        scenery::block(props, {origin.x, origin.y - kRiverDepth - 1.f, origin.z + k.riverZ}, {900, kRiverDepth - 0.4f, w},
                       0, kWater);
    }
    // A row of buildings of the kit along X from x0 to x1 at z, facing the street.
    void street(float x0, float x1, float z, float yaw) {
        const char* kinds[] = {"house_small", "apartment", "house_large", "apartment"};
        // One house every 16 m for as long as x is within x1: -80 to -26 gives four, the last at
        // -32. Apartments hold two of the four entries and so come up more often.
        for (float x = x0; x <= x1; x += 16.f) prop(kinds[rng.range(0, 4)], x, z, yaw);
    }
    void columns(float x0, float x1, float z, float height, Color c) {
        for (float x = x0; x <= x1 + 0.01f; x += 3.f) block(x, z, {0.8f, height, 0.8f}, 0, c);
    }
};

void buildBase(Builder& b) {
    // The pieces come from the enemy base's own layout, so a change there changes this place too.
    // Those at z = -100 or further south are left out.
    for (const EnemyBase::Placement& p : EnemyBase::baseLayout())
        if (p.position.z > -100) b.prop(p.prop.c_str(), p.position.x, p.position.z, p.yaw);
    b.road(0, 0, 0, 150);
}

void buildFields(Builder& b) {
    b.road(0, 0, 90, 200, 6);
    b.prop("house_small", -26, 22, 180);
    b.prop("warehouse", 24, 30, 90, {0.8f, 0.8f, 0.8f}, kBrick);
    for (int row = 0; row < 9; ++row)
        for (int i = 0; i < 7; ++i) {
            const float x = -60.f + i * 6.f + (row % 2) * 3.f, z = -40.f + row * 4.5f;
            if (std::fabs(x) > 10) b.prop("bush", x, z, b.rng.range(0.f, 360.f), {1.1f, 0.7f, 1.1f}, kCrop);
        }
    for (float x = 14; x < 60; x += 7) b.block(x, -8, {2.2f, 1.6f, 2.2f}, 20.f * x, kHay);
    for (float z = -46; z < 40; z += 12) b.prop("barrier", -66, z, 90);
    b.prop("tree_oak", -40, 40);
    b.prop("tree_oak", 44, -30);
}

void buildBridge(Builder& b, const KindLook& k) {
    b.water(k);
    // The model's feet stand on the river bed, 5.85 m down, which brings its 6.02 m deck about
    // 0.17 m over the flat.
    b.prop("bridge", 0, k.riverZ, 0, {1, 1, 1.2f});
    b.road(0, k.riverZ - 60, 0, 72);
    b.road(0, k.riverZ + 60, 0, 72);
    for (float x : {-9.f, 9.f}) b.prop("sandbags", x, k.riverZ - 32, 0);
    b.prop("house_small", -24, k.riverZ + 40, 90);
    b.prop("tower", 16, k.riverZ + 36);
    for (int i = 0; i < 26; ++i) {
        const float x = b.rng.range(-90.f, 90.f), side = b.rng.range(0, 2) ? 1.f : -1.f;
        if (std::fabs(x) < 14) continue;
        b.prop(i % 3 ? "bush" : "tree_oak", x, k.riverZ + side * (k.riverHalf + b.rng.range(6.f, 14.f)));
    }
}

void buildRiver(Builder& b, const KindLook& k) {
    b.water(k);
    // The ford: a causeway of rocks just under the surface, across the river at x = 0.
    b.block(0, k.riverZ, {5, 0.1f, 2 * k.riverHalf + 14}, 0, kRock, -0.3f);
    for (float z = k.riverZ - k.riverHalf; z <= k.riverZ + k.riverHalf; z += 5)
        for (float x : {-3.4f, 3.4f}) b.prop("rock_small", x, z);
    for (int i = 0; i < 40; ++i) {
        // Alternate tries go to alternate banks. The 9 to 22 m added to the half width below start
        // past the 8 m bank, which keeps these off the slope.
        const float x = b.rng.range(-100.f, 100.f), side = i % 2 ? 1.f : -1.f;
        if (std::fabs(x) < 8) continue;
        const char* kinds[] = {"bush", "bush", "tree_oak", "tree_pine", "rock_large"};
        b.prop(kinds[b.rng.range(0, 5)], x, k.riverZ + side * (k.riverHalf + b.rng.range(9.f, 22.f)), b.rng.range(0.f, 360.f));
    }
    b.prop("house_small", -30, k.riverZ + k.riverHalf + 38, 180);
    b.prop("ruin", 34, k.riverZ - k.riverHalf - 30, 40);
}

void buildCity(Builder& b) {
    b.road(0, 0, 0, 190, 10);
    b.road(0, 0, 90, 190, 10);
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f}) {
            b.prop("apartment", sx * 22, sz * 22, sx > 0 ? 270 : 90);
            b.prop(sz > 0 ? "house_large" : "house_small", sx * 22, sz * 46, sx > 0 ? 270 : 90);
            b.prop("house_small", sx * 46, sz * 22, sz > 0 ? 180 : 0);
            b.prop("apartment", sx * 70, sz * 22, sz > 0 ? 180 : 0);
        }
    for (float x : {-14.f, 14.f}) b.prop("barrier", x, -9, 0);
    b.prop("barrel_oil", 9, 9);
    b.prop("crate_wood", -9, 10, 30);
}

void buildTunnels(Builder& b) {
    b.road(0, 0, 90, 150);
    // Two tunnel mouths cut into the ridges east and west: a rock face with a dark opening.
    for (float sx : {-1.f, 1.f}) {
        const float x = sx * 60;
        b.block(x, -12, {6, 14, 8}, 0, kRock);
        b.block(x, 12, {6, 14, 8}, 0, kRock);
        // The pillars cover z = -16 to -8 and 8 to 16; this beam spans both from 8.5 m up, leaving
        // an opening 16 m wide and 8.5 m high.
        b.block(x, 0, {6, 5, 32}, 0, kRock, 8.5f);
        // Fills the opening and sits 3.2 m outward, behind the front of the pillars but 0.3 m
        // ahead of the rock mass that starts 63 m out, which would hide it otherwise.
        b.block(x + sx * 3.2f, 0, {1, 8.5f, 16}, 0, kDark);
        b.block(x + sx * 12, 0, {18, 30, 50}, 0, kRock);
    }
    for (int i = 0; i < 18; ++i) {
        const float x = b.rng.range(-55.f, 55.f), z = b.rng.range(14.f, 36.f) * (i % 2 ? 1.f : -1.f);
        b.prop(i % 3 ? "rock_small" : "rock_large", x, z, b.rng.range(0.f, 360.f));
    }
    b.prop("sandbags", -20, -8, 0);
    b.prop("crate_ammo", 22, 9, 15);
}

void buildWhiteHouse(Builder& b) {
    b.prop("house_large", 0, 36, 180, {2.4f, 1.5f, 1.6f}, kWhite);
    b.prop("house_small", -30, 36, 180, {1.3f, 1.2f, 1.1f}, kWhite);
    b.prop("house_small", 30, 36, 180, {1.3f, 1.2f, 1.1f}, kWhite);
    b.block(0, 24, {18, 0.6f, 6}, 0, kWhite);
    b.columns(-7.5f, 7.5f, 22, 7, kWhite);
    b.block(0, 22, {19, 0.8f, 2}, 0, kWhite, 7);
    b.block(16, -12, {6, 1, 6}, 0, kWhite);  // the fountain
    b.road(0, -4, 0, 48, 6);
    for (float x = -54; x <= 54; x += 6) b.prop("barrier", x, -30, 0, {1, 1, 1}, kWhite);
    for (float x : {-40.f, -20.f, 20.f, 40.f}) b.prop("tree_oak", x, 4);
}

void buildValley(Builder& b) {
    b.prop("ruin", -22, 18, 20);
    b.prop("ruin", 28, 30, 200);
    b.prop("house_small", 8, 44, 180, {1, 1, 1}, kSand);
    for (int i = 0; i < 50; ++i) {
        const float x = b.rng.range(-80.f, 80.f), z = b.rng.range(-50.f, 70.f);
        // Open strips: z from 3 to 17 around the road, x within 9 m of the middle, and z from 46
        // to 68. Rejected points are not replaced, so fewer than 50 pieces may stand.
        if (std::fabs(z - 10) < 7 || std::fabs(x) < 9 || (z > 46 && z < 68)) continue;  // the tracks
        const char* kinds[] = {"bush", "rock_small", "rock_large", "tree_dead", "bush"};
        b.prop(kinds[b.rng.range(0, 5)], x, z, b.rng.range(0.f, 360.f), {1, 1, 1}, kSand);
    }
    b.road(0, 10, 90, 170, 6);
}

void buildForest(Builder& b) {
    for (float x : {-12.f, 0.f, 12.f}) b.prop("house_small", x, 30, 180, {0.7f, 0.55f, 0.7f}, kCrop);
    b.prop("crate_wood", -6, 14, 10);
    b.prop("crate_ammo", 6, 12, 40);
    b.prop("barrel_oil", 2, 16);
    // Thick woods all round the clearings, leaving the post's line of sight and the tracks open.
    for (int i = 0, placed = 0; i < 600 && placed < 170; ++i) {
        const float x = b.rng.range(-85.f, 85.f), z = b.rng.range(-70.f, 85.f);
        const bool clearing = (x * x + (z - 10) * (z - 10)) < 24 * 24;
        const bool track = std::fabs(z - 10) < 4 || std::fabs(x) < 4;
        const bool sight = z < 14;  // the edge of the woods faces the post
        if (clearing || track || sight) continue;
        b.prop(placed % 4 ? "tree_pine" : "tree_oak", x, z, b.rng.range(0.f, 360.f));
        ++placed;
    }
}

void buildBank(Builder& b) {
    b.road(0, 0, 90, 190, 10);
    b.road(0, -40, 0, 70, 8);
    b.prop("warehouse", 0, 22, 180, {1.4f, 1.3f, 1.0f}, kSand);
    b.block(0, 11, {24, 0.5f, 4}, 0, kSand);
    b.columns(-10.5f, 10.5f, 10.5f, 6.5f, kSand);
    b.block(0, 10.5f, {25, 1.2f, 2}, 0, kSand, 6.5f);
    b.street(-80, -26, 22, 180);
    b.street(26, 80, 22, 180);
    for (float x = -70; x <= 70; x += 14)
        if (std::fabs(x) > 8) b.prop(static_cast<int>(x) % 28 ? "barrier" : "crate_wood", x, -9, 0);
    b.prop("barrier", -6, 6, 0);
    b.prop("barrier", 6, 6, 0);
}

void buildMuseum(Builder& b) {
    b.road(0, -16, 90, 190, 10);
    b.block(0, 0, {60, 0.3f, 26}, 0, {0.9f, 0.88f, 0.84f, 1});  // the square
    b.prop("warehouse", 0, 34, 180, {2.2f, 1.2f, 1.0f}, kWhite);
    b.block(0, 20, {40, 0.6f, 5}, 0, kWhite);
    b.columns(-18, 18, 19.5f, 7.5f, kWhite);
    b.block(0, 19.5f, {40, 1.4f, 2.5f}, 0, kWhite, 7.5f);
    b.block(0, 0, {5, 1.2f, 5}, 0, kWhite);  // fountain
    b.street(-90, -34, 34, 180);
    b.street(34, 90, 34, 180);
    for (float x = -80; x <= 80; x += 20) b.prop("tree_oak", x, -26);
}

void buildRooftop(Builder& b, const KindLook& k) {
    b.water(k);
    b.prop("bridge", 0, k.riverZ, 0, {1, 1, 1.1f});
    b.road(0, 0, 0, 36, 8);
    b.road(0, 8, 90, 190, 8);
    b.road(0, k.riverZ + 52, 0, 60, 8);
    for (float x = -80; x <= 80; x += 16)
        if (std::fabs(x) > 8) b.prop("barrier", x, -4, 0);
    b.street(-90, -20, k.riverZ + 38, 180);
    b.street(20, 90, k.riverZ + 38, 180);
}

void buildJail(Builder& b) {
    b.prop("house_large", 0, 30, 180, {1.8f, 1.2f, 1}, kConcrete);
    for (float s : {-1.f, 1.f}) {
        b.block(s * 40, 14, {1.2f, 5, 56}, 0, kConcrete);
        b.prop("tower", s * 40, -14);
        b.prop("tower", s * 40, 42);
    }
    b.block(0, 42, {80, 5, 1.2f}, 0, kConcrete);
    // The two halves cover x = -40 to -8 and 8 to 40, which leaves a 16 m gate between them with
    // the barrier 2 m in front.
    b.block(-24, -14, {32, 5, 1.2f}, 0, kConcrete);
    b.block(24, -14, {32, 5, 1.2f}, 0, kConcrete);
    b.road(0, -40, 0, 60, 6);
    b.prop("barrier", 0, -16, 0);
}

}  // namespace

const std::vector<std::string>& Battlefield::kinds() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const KindLook& k : kLooks) v.push_back(k.name);
        return v;
    }();
    return names;
}

// With a grid, heights are read from it, river cut included. Without one, before awake, the
// terrain formula is used and the cut is subtracted here; an unknown kind is then treated as the
// first row, as awake will do.
float Battlefield::groundHeight(float x, float z) const {
    const KindLook* k = lookOf(kind);
    if (!k) k = &kLooks[0];
    const Vec3 o = transform().position();
    if (field_.columns >= 2) return o.y + game::fieldHeightAt(field_, x - o.x, z - o.z);  // the drawn surface
    return o.y + game::terrainHeightAt(terrainOf(*this, *k), x - o.x, z - o.z) - riverCut(*k, z - o.z);
}

void Battlefield::awake() {
    if (built_) return;
    built_ = true;
    const KindLook* k = lookOf(kind);
    if (!k) {
        Log::warn("Battlefield: unknown kind \"" + kind + "\", built as the base");
        k = &kLooks[0];
        // groundHeight looks the kind up again, so the stored name has to be that of the place
        // built.
        kind = k->name;
    }
    GameObject& self = gameObject();
    Engine& e = self.engine();
    const Vec3 o = transform().position();
    const game::TerrainDesc desc = terrainOf(*this, *k);
    field_ = game::terrainHeights(desc);
    HeightField& field = field_;
    const float half = (field.columns - 1) * field.cellSize * 0.5f;
    if (k->riverHalf > 0)
        for (int z = 0; z < field.rows; ++z) {
            // The cut depends on z alone, so it is worked out once per row. Row 0 lies at z =
            // -half, which is -256 for 129 samples.
            const float cut = riverCut(*k, z * field.cellSize - half);
            for (int x = 0; x < field.columns; ++x) field.heights[static_cast<size_t>(z * field.columns + x)] -= cut;
        }
    // Has to follow the river cut, or the ground built would differ from the heights that props
    // are given.
    scenery::buildGround(self, field);

    GameObject* props = e.createObject("Props", &self);
    Random rng(static_cast<uint64_t>(seed) * 7919u + 31u);
    Builder b{*props, *this, o, rng};
    const std::string_view kd = k->name;
    // There is no closing else: a kind with a row in kLooks but no branch gets terrain, scatter
    // and a post only.
    if (kd == "base") buildBase(b);
    else if (kd == "fields") buildFields(b);
    else if (kd == "bridge") buildBridge(b, *k);
    else if (kd == "river") buildRiver(b, *k);
    else if (kd == "city") buildCity(b);
    else if (kd == "tunnels") buildTunnels(b);
    else if (kd == "whitehouse") buildWhiteHouse(b);
    else if (kd == "valley") buildValley(b);
    else if (kd == "forest") buildForest(b);
    else if (kd == "bank") buildBank(b);
    else if (kd == "museum") buildMuseum(b);
    else if (kd == "rooftop") buildRooftop(b, *k);
    else if (kd == "jail") buildJail(b);

    // Trees and rocks on the hills, never in the centre nor across the post's view.
    const char* scatter[] = {"tree_pine", "tree_pine", "tree_oak", "tree_dead", "rock_small", "bush"};
    for (int i = 0, placed = 0; i < trees * 4 && placed < trees; ++i) {
        const float x = rng.range(-half * 0.92f, half * 0.92f), z = rng.range(-half * 0.92f, half * 0.92f);
        if (std::sqrt(x * x + z * z) < desc.valleyRadius + 15.f) continue;
        if (z < 0 && std::fabs(x) < 25.f + (-z) * 0.25f) continue;
        if (k->riverHalf > 0 && std::fabs(z - k->riverZ) < k->riverHalf + 6) continue;
        scenery::prop(*props, scatter[rng.range(0, 6)], {o.x + x, groundHeight(o.x + x, o.z + z) - 0.1f, o.z + z},
                      rng.range(0.f, 360.f));
        ++placed;
    }

    // The post: the eye must see over every rise between it and the centre.
    const Vec3 base{o.x, groundHeight(o.x, o.z - post), o.z - post};
    const bool roof = kd == "rooftop";
    // The eye: under the tower's roof and over its sandbagged rail; a person's height over the
    // block's roof.
    const float standOn = roof ? 36.f : 8.25f, eyeOver = roof ? 1.7f : 1.65f;
    // kTarget is the height over the origin that the eye must see; kClear is the room a sight line
    // keeps over the ground at the post, shrinking to nothing at the target.
    constexpr float kTarget = 1.5f, kClear = 3.f;
    // At least high enough to look down on the field: 20 m over it at 100 m, 44 m at 300 m.
    float eyeNeeded = std::max(base.y + standOn + eyeOver, o.y + 8.f + 0.12f * post);
    // Over the lines to the centre and to the edges of the flat ground around it.
    const float r = k->valleyRadius * 0.7f;
    // Five targets: the centre, both sides, north, and a shorter reach south. For a valley radius
    // of 70, r is 49 and the southern point lies at z = -29.4.
    for (Vec2 aim : {Vec2{0, 0}, Vec2{-r, 0}, Vec2{r, 0}, Vec2{0, r}, Vec2{0, -r * 0.6f}})
        for (int i = 1; i < 48; ++i) {
            const float t = i / 48.f;
            const float x = aim.x * t, z = -post + (post + aim.y) * t;
            const float h = groundHeight(o.x + x, o.z + z) + 0.3f + kClear * (1 - t);
            // At fraction t the line from eye E to target T is E × (1 - t) + T × t high; solving
            // for E at height h gives the least eye height. With the origin at 0, ground of 12 m
            // at t = 0.5 gives h = 13.8 and needs (13.8 - 0.75) / 0.5 = 26.1 m. The largest need
            // wins.
            eyeNeeded = std::max(eyeNeeded, (h - (o.y + kTarget) * t) / (1 - t));
        }
    // What the tower or block lacks in height. A need of 26.1 m over a foot at 0 gives 26.1 - 9.9
    // = 16.2 m for the tower.
    const float plinth = eyeNeeded - (base.y + standOn + eyeOver);
    // Starts 1 m underground and is 1 m taller in return, so no gap shows where the ground falls
    // away by less than that under its 7 m sides.
    if (plinth > 0.05f) scenery::block(*props, base + Vec3{0, -1, 0}, {7, plinth + 1, 7}, 0, kRock);
    const Vec3 top = base + Vec3{0, std::max(plinth, 0.f), 0};
    if (roof) {
        scenery::block(*props, top + Vec3{0, -1, 0}, {14, standOn + 1, 14}, 0, kConcrete);
    } else {
        scenery::prop(*props, "tower", top, 0);
    }
    postPoint_ = top + Vec3{0, standOn + eyeOver, 0};
    if (GameObject* level = self.parent())
        if (GameObject* spawn = level->findChild("PlayerSpawningPoint")) {
            spawn->transform().setPosition(postPoint_);
            spawn->transform().setRotation(Quat::euler(0, 0, 0));
        }

    if (AS_Environment* env = AS_SniperKit::of(e).Environment.get()) env->WindSpeed = wind;
    if (atmosphere) scenery::atmosphere(post + 60.f, post * 2.5f + 500.f, k->fog, k->zenith, k->horizon);
}

void registerBattlefield() {
    // The strings are the keys under which scene data sets these fields, so renaming one cuts off
    // existing data.
    registerType<Battlefield>("Battlefield")
        .field("kind", &Battlefield::kind)
        .field("seed", &Battlefield::seed)
        .field("post", &Battlefield::post)
        .field("wind", &Battlefield::wind)
        .field("trees", &Battlefield::trees)
        .field("atmosphere", &Battlefield::atmosphere);
}

}  // namespace mk
