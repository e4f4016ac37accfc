/*
 * Builds a mission's playable ground once, on the first awake: seeded terrain, the layout's cover,
 * scattered trees and the player's tower. A layout name selects a row of kLooks for the hills and
 * the sky, then one of the build functions, which place things through Builder in coordinates
 * local to the component. Placement reads heights back through groundHeight, so the height grid
 * must be final before the first prop goes down. One Random seeded from `seed` serves the layout
 * and then the scatter, so an added or removed draw shifts what later draws produce.
 */
#include "game/combat/enemies/assault_ground.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/type_builder.h"
#include "game/assets/prop_models.h"
#include "game/assets/terrain_gen.h"
#include "game/combat/bullet/as_sniper_kit.h"
#include "game/combat/enemies/scenery.h"

namespace mk {

namespace {

const Color kConcrete{0.62f, 0.6f, 0.57f, 1}, kWall{0.78f, 0.72f, 0.6f, 1}, kBurnt{0.1f, 0.09f, 0.09f, 1},
    kStripe{0.9f, 0.2f, 0.15f, 1};

struct Look {
    const char* name;
    float hillHeight;
    Color fog, zenith, horizon;
};

// The row order is the order of layouts(), and the first row stands in for an unknown name. A new
// row also needs a branch in awake, whose last else builds the hillside for a name it does not
// test.
const Look kLooks[] = {
    {"compound", 30, {0.8f, 0.76f, 0.68f, 1}, {0.36f, 0.52f, 0.78f, 1}, {0.84f, 0.8f, 0.72f, 1}},
    {"streets", 26, {0.7f, 0.7f, 0.72f, 1}, {0.34f, 0.44f, 0.64f, 1}, {0.74f, 0.74f, 0.78f, 1}},
    {"checkpoint", 34, {0.74f, 0.79f, 0.84f, 1}, {0.25f, 0.47f, 0.8f, 1}, {0.76f, 0.82f, 0.88f, 1}},
    {"hillside", 44, {0.7f, 0.75f, 0.74f, 1}, {0.28f, 0.46f, 0.74f, 1}, {0.72f, 0.78f, 0.8f, 1}},
};

const Look* lookOf(const std::string& layout) {
    for (const Look& k : kLooks)
        if (layout == k.name) return &k;
    return nullptr;
}

constexpr float kRampTop = 16.f;  // metres the hillside climbs before it levels out

// The flat grows with the post so that the tower stands on it: a post at 70 m gives a flat radius
// of 100 m, an extent of 2 × (100 + 70 + 80) = 500 m and 126 samples, one more than its 125 cells.
game::TerrainDesc terrainOf(const AssaultGround& g, const Look& k) {
    game::TerrainDesc d;
    d.cellSize = 4.f;
    // Flat from the post to beyond the fight; the hills rise behind it all.
    d.valleyRadius = std::max(70.f, g.post + 30.f);
    d.valleyBlend = 70.f;
    const float extent = 2.f * (d.valleyRadius + d.valleyBlend + 80.f);
    d.samples = static_cast<int>(std::lround(extent / d.cellSize)) + 1;
    d.hillHeight = k.hillHeight;
    d.seed = static_cast<uint32_t>(g.seed);
    return d;
}

// The layouts' builders; `at(x, z)` is a point on the ground (world) of local (x, z).
struct Builder {
    GameObject& props;
    const AssaultGround& ground;
    Vec3 origin;
    Random& rng;

    Vec3 at(float x, float z, float lift = 0) const {
        return {origin.x + x, ground.groundHeight(origin.x + x, origin.z + z) + lift, origin.z + z};
    }
    void prop(const char* name, float x, float z, float yaw = 0, Vec3 scale = {1, 1, 1}) {
        scenery::prop(props, name, at(x, z), yaw, scale);
    }
    void block(float x, float z, Vec3 size, float yaw, Color c) { scenery::block(props, at(x, z, -0.2f), size, yaw, c); }
    void road(float z, float length, float width = 8.f) {
        scenery::road(props, {origin.x, origin.y + 0.22f, origin.z + z}, 0, length, width,
                      [this](float wx, float wz) { return ground.groundHeight(wx, wz); });
    }
    // A wall along X (yaw 0) or Z (yaw 90) from a to b at c, with an optional gap [g0, g1].
    void wall(bool alongX, float a, float b, float c, float height, float g0 = 1e9f, float g1 = 1e9f) {
        // Pieces under 0.5 m are dropped, which also removes a piece of negative length, as when
        // the gap starts before the wall does.
        auto piece = [&](float p0, float p1) {
            if (p1 - p0 < 0.5f) return;
            const float mid = (p0 + p1) * 0.5f, len = p1 - p0;
            if (alongX) block(mid, c, {len, height, 0.6f}, 0, kWall);
            else block(c, mid, {0.6f, height, len}, 0, kWall);
        };
        // The default gap at 1e9 lies past b, so the wall stays whole. The compound's front wall
        // from -35 to 35 with the gap -7 to 7 becomes two 28 m pieces centred on -21 and 21.
        if (g0 < b && g1 > a) {
            piece(a, g0);
            piece(g1, b);
        } else {
            piece(a, b);
        }
    }
    void crates(float x, float z) {
        prop("crate_wood", x, z, rng.range(0.f, 60.f));
        prop("crate_ammo", x + 1.3f, z + 0.4f, rng.range(0.f, 60.f));
    }
};

void buildCompound(Builder& b) {
    // The yard: 70 × 56 m, the gate facing the post; its front wall low enough to see over from it.
    b.wall(true, -35, 35, -14, 1.2f, -7, 7);
    b.wall(true, -35, 35, 42, 3.f);
    b.wall(false, -14, 42, -35, 3.f);
    b.wall(false, -14, 42, 35, 3.f);
    b.prop("house_large", -22, 32, 0);
    b.prop("warehouse", 22, 32, 0, {0.8f, 0.8f, 0.8f});
    b.prop("tower", 31, -10);
    b.prop("tower", -31, 38);
    for (float x : {-12.f, 12.f}) b.prop("sandbags", x, -2, 0);
    b.prop("sandbags", 0, 12, 0);
    b.crates(-24, 8);
    b.crates(20, 14);
    for (float x : {26.f, 27.f}) b.prop("barrel_oil", x, 4 + x - 26);
    b.road(-60, 80, 7);
}

void buildStreets(Builder& b) {
    b.road(20, 200, 10);
    const char* kinds[] = {"house_small", "apartment", "house_large", "apartment"};
    // Five rows, at z = -2, 14, 30, 46 and 62, with the side at +x set 6 m further north. The
    // index needs a range that leaves out its upper bound, as the table ends at 3.
    for (float z = -2; z <= 62; z += 16) {
        b.prop(kinds[b.rng.range(0, 4)], -21, z, 90);
        b.prop(kinds[b.rng.range(0, 4)], 21, z + 6, 270);
    }
    // Barricades and wrecks along the street: cover for the enemy, a readable depth for the eye.
    b.prop("barrier", -4, -4, 0);
    b.prop("barrier", 6, 10, 0);
    b.prop("sandbags", -6, 22, 0);
    b.block(7, 30, {2.0f, 1.5f, 4.4f}, 12, kBurnt);   // a burnt-out car
    b.block(-8, 44, {2.0f, 1.5f, 4.4f}, -20, kBurnt);
    b.crates(10, -10);
    b.prop("barrel_oil", -11, 8);
    b.prop("barrel_oil", 11, 36);
}

void buildCheckpoint(Builder& b) {
    b.road(10, 220, 8);
    // The barrier across the road, its hut and the striped boom.
    b.prop("barrier", -3, 0, 0);
    b.prop("barrier", 3, 0, 0);
    b.block(0, 0.8f, {7.5f, 0.25f, 0.25f}, 0, kStripe);
    b.prop("house_small", -13, 4, 90);
    b.prop("tower", 13, 18);
    b.prop("sandbags", 9, -6, 0);
    b.prop("sandbags", -8, 16, 0);
    b.prop("sandbags", 7, 30, 0);
    for (float z = -24; z <= 40; z += 8) {
        b.block(-6.5f, z, {1.2f, 1.1f, 2.5f}, 0, kConcrete);
        // True for z = -16, 0, 16 and 32, so the right side gets four blocks, at z = -12, 4, 20
        // and 36, against nine on the left. Without fabs, -24 and -8 would pass too, as fmod keeps
        // the sign of z.
        if (std::fmod(std::fabs(z), 16.f) < 1.f) b.block(6.5f, z + 4, {1.2f, 1.1f, 2.5f}, 0, kConcrete);
    }
    b.crates(-16, 22);
    b.prop("barrel_oil", 16, 2);
    b.prop("warehouse", -26, 40, 90, {0.7f, 0.7f, 0.7f});
}

void buildHillside(Builder& b) {
    // Boulders, two ruins of a farm and scrub on the slope (where the level data expects them:
    // its soldiers stand clear of these).
    const Vec2 large[] = {{-26, 8}, {26, 2}, {0, 47}}, small[] = {{-30, 30}, {28, 26}, {-6, 28}, {12, 8}};
    for (Vec2 p : large) b.prop("rock_large", p.x, p.y, p.x * 7.f, {0.6f, 0.6f, 0.6f});
    for (Vec2 p : small) b.prop("rock_small", p.x, p.y, p.y * 11.f);
    const Vec2 bushes[] = {{-18, 0}, {18, 12}, {-2, 38}, {22, 44}, {-34, 16}};
    for (Vec2 p : bushes) b.prop("bush", p.x, p.y, 0);
    b.prop("ruin", 16, 34, 20);
    b.prop("ruin", -22, 48, -30);
    b.prop("sandbags", -8, 12, 10);
    b.prop("sandbags", 9, 24, -10);
    b.crates(-14, 30);
}

// The marksman's boarded tower at `base`, solid as a watch tower is (scenery::towerColliders).
void buildPost(GameObject& props, Vec3 base) {
    GameObject* g = game::buildProp(props.engine(), &props, "post");
    // If the model cannot be built, the level goes on without a solid tower; awake sets the
    // player's eye point either way.
    if (!g) return;
    g->setTag("scene");
    g->transform().setPosition(base);
    scenery::towerColliders(*g);
}

}  // namespace

const std::vector<std::string>& AssaultGround::layouts() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Look& k : kLooks) n.emplace_back(k.name);
        return n;
    }();
    return names;
}

// With the default slope of 0.22, z = 20 gives 6.6 m, and the 16 m top is reached near z = 63.
float AssaultGround::rampAt(float z) const {
    if (layout != "hillside") return 0;
    return std::clamp((z + 10.f) * slope, 0.f, kRampTop);
}

// Before awake has filled the grid, the height comes from the terrain formula plus the ramp.
// Afterwards it is read from the grid, which has the ramp added already, so adding rampAt there
// would count it twice. The object's rotation and scale play no part.
float AssaultGround::groundHeight(float x, float z) const {
    const Vec3 o = transform().position();
    if (field_.columns >= 2) return o.y + game::fieldHeightAt(field_, x - o.x, z - o.z);
    const Look* k = lookOf(layout);
    return o.y + game::terrainHeightAt(terrainOf(*this, k ? *k : kLooks[0]), x - o.x, z - o.z) + rampAt(z - o.z);
}

void AssaultGround::awake() {
    // A second run would lay another ground and another set of props over the first.
    if (built_) return;
    built_ = true;
    const Look* k = lookOf(layout);
    if (!k) {
        Log::warn("AssaultGround: unknown layout \"" + layout + "\", built as the compound");
        k = &kLooks[0];
        // rampAt and groundHeight read the name again later, so it must match the layout that was
        // built.
        layout = k->name;
    }
    // Must come before terrainOf, which sizes the flat and the grid from post.
    post = std::clamp(post, 30.f, 150.f);
    GameObject& self = gameObject();
    Engine& e = self.engine();
    const Vec3 o = transform().position();
    const game::TerrainDesc desc = terrainOf(*this, *k);
    field_ = game::terrainHeights(desc);
    const float half = (field_.columns - 1) * field_.cellSize * 0.5f;
    for (int z = 0; z < field_.rows; ++z) {
        const float rise = rampAt(z * field_.cellSize - half);
        for (int x = 0; x < field_.columns; ++x) field_.heights[static_cast<size_t>(z * field_.columns + x)] += rise;
    }
    // Only now does the grid hold its final heights, the ones groundHeight hands to the props.
    scenery::buildGround(self, field_);

    GameObject* props = e.createObject("Props", &self);
    Random rng(static_cast<uint64_t>(seed) * 6007u + 13u);
    Builder b{*props, *this, o, rng};
    const std::string_view kd = k->name;
    if (kd == "compound") buildCompound(b);
    else if (kd == "streets") buildStreets(b);
    else if (kd == "checkpoint") buildCheckpoint(b);
    else buildHillside(b);

    // Trees and rocks on the hills, clear of the flat ground and of the post's view.
    const char* scatter[] = {"tree_pine", "tree_pine", "tree_oak", "tree_dead", "rock_small", "bush"};
    // Rejected points use up tries, so at most four times `trees` are drawn and fewer than `trees`
    // may end up standing.
    for (int i = 0, placed = 0; i < trees * 4 && placed < trees; ++i) {
        const float x = rng.range(-half * 0.92f, half * 0.92f), z = rng.range(-half * 0.92f, half * 0.92f);
        if (std::sqrt(x * x + z * z) < desc.valleyRadius + 10.f) continue;
        // Keeps a wedge south of the centre open, 25 m to either side at z = 0 and 50 m at z =
        // -100.
        if (z < 0 && std::fabs(x) < 25.f + (-z) * 0.25f) continue;
        scenery::prop(*props, scatter[rng.range(0, 6)], {o.x + x, groundHeight(o.x + x, o.z + z) - 0.1f, o.z + z},
                      rng.range(0.f, 360.f));
        ++placed;
    }

    // The post: on the flat, looking north over the fight; the eye over the rail, under the roof.
    const Vec3 base{o.x, groundHeight(o.x, o.z - post), o.z - post};
    buildPost(*props, base);
    postPoint_ = base + Vec3{0, 8.25f + 1.65f, 0};
    if (GameObject* level = self.parent())
        if (GameObject* spawn = level->findChild("PlayerSpawningPoint")) {
            spawn->transform().setPosition(postPoint_);
            spawn->transform().setRotation(Quat::euler(0, 0, 0));
        }

    if (AS_Environment* env = AS_SniperKit::of(e).Environment.get()) env->WindSpeed = wind;
    if (atmosphere) scenery::atmosphere(post + 80.f, post * 2.f + 450.f, k->fog, k->zenith, k->horizon);
}

void registerAssaultGround() {
    // These strings are the keys of the scene data; a changed one no longer matches existing
    // levels.
    registerType<AssaultGround>("AssaultGround")
        .field("layout", &AssaultGround::layout)
        .field("seed", &AssaultGround::seed)
        .field("post", &AssaultGround::post)
        .field("slope", &AssaultGround::slope)
        .field("wind", &AssaultGround::wind)
        .field("trees", &AssaultGround::trees)
        .field("atmosphere", &AssaultGround::atmosphere);
}

}  // namespace mk
