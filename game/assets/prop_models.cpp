/*
 * Builds each scenery prop from coloured primitives merged into one mesh, and pairs it with a
 * material. A name goes through propMesh(), which looks in a locked cache and calls make() on a
 * miss; make() picks the builder and its fixed sizes and seeds. Builders fill a PartList, merge
 * it, and where wanted run noise passes over the merged vertices. buildProp() joins mesh and
 * material in a scene object. Most pieces overlap or stand slightly proud of each other, so that
 * no two visible faces share a plane.
 */
#include "game/assets/prop_models.h"

#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/assets/noise.h"
#include "game/assets/part_list.h"
#include "game/assets/surface_textures.h"

namespace mk::game {

namespace {

const Color kGlass{0.14f, 0.17f, 0.21f}, kFrame{0.85f, 0.83f, 0.78f}, kDoor{0.34f, 0.22f, 0.13f};

// Windows on one wall: rows × columns of dark glass with a light frame and a sill.
// The wall faces direction `normal` (±X or ±Z) at distance `d` from the centre.
void windows(PartList& p, Vec3 normal, float d, float width, int floors, int cols, float floorH, float skip = -1) {
    // The horizontal direction within the wall; sizes below are summed from it, the vertical and
    // the wall's normal.
    Vec3 along = std::fabs(normal.x) > 0.5f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    for (int f = 0; f < floors; ++f)
        for (int c = 0; c < cols; ++c) {
            // Only the ground floor can lose a column, and the default of -1 matches none.
            if (f == 0 && static_cast<float>(c) == skip) continue;
            // Column centre as a fraction of the width from the middle: three columns give -1/3, 0
            // and 1/3, so on a 10 m wall they sit at -3.33, 0 and 3.33 m.
            float t = (static_cast<float>(c) + 0.5f) / static_cast<float>(cols) - 0.5f;
            Vec3 centre = normal * (d + 0.02f) + along * (t * width) + Vec3{0, floorH * (static_cast<float>(f) + 0.55f), 0};
            // The absolute values keep the thickness positive on walls that face -X or -Z.
            Vec3 frameSize = along * 1.1f + Vec3{0, 1.4f, 0} + Vec3{std::fabs(normal.x), 0, std::fabs(normal.z)} * 0.06f;
            Vec3 glassSize = along * 0.9f + Vec3{0, 1.2f, 0} + Vec3{std::fabs(normal.x), 0, std::fabs(normal.z)} * 0.08f;
            p.box(centre, frameSize, kFrame);
            // The glass front ends up at d + 0.07 and the frame front at d + 0.05, so the smaller
            // pane shows in front of the frame box, which is solid.
            p.box(centre + normal * 0.01f, glassSize, kGlass);
            // The sill straddles the frame's lower edge, 0.7 below the centre, and reaches out to
            // d + 0.17.
            p.box(centre + Vec3{0, -0.72f, 0} + normal * 0.06f, along * 1.2f + Vec3{0, 0.08f, 0} + Vec3{std::fabs(normal.x), 0, std::fabs(normal.z)} * 0.18f, kFrame);
        }
}

// The size is that of the walls alone: the roof goes on top of size.y, and eaves, step and canopy
// reach beyond x and z. The front is the -Z wall. floors must be at least 1, since the storey
// height is h / floors.
std::shared_ptr<Mesh> house(Vec3 size, int floors, Color wall, Color roof, bool flatRoof, uint32_t seed) {
    PartList p;
    const float h = size.y;
    p.box({0, h * 0.5f, 0}, size, wall);
    p.box({0, 0.25f, 0}, {size.x + 0.12f, 0.5f, size.z + 0.12f}, wall * 0.7f);  // plinth
    const float floorH = h / static_cast<float>(floors);
    // One window column per whole 2.6 m, and at least one: walls of 7, 10 and 12 m get 2, 3 and 4.
    int colsX = std::max(1, static_cast<int>(size.x / 2.6f)), colsZ = std::max(1, static_cast<int>(size.z / 2.6f));
    // The front wall leaves out ground floor column colsX / 2, where the door goes.
    windows(p, {0, 0, -1}, size.z * 0.5f, size.x, floors, colsX, floorH, static_cast<float>(colsX / 2));
    windows(p, {0, 0, 1}, size.z * 0.5f, size.x, floors, colsX, floorH);
    windows(p, {-1, 0, 0}, size.x * 0.5f, size.z, floors, colsZ, floorH);
    windows(p, {1, 0, 0}, size.x * 0.5f, size.z, floors, colsZ, floorH);
    // Front door with a step and a little canopy.
    float doorX = (static_cast<float>(colsX / 2) + 0.5f) / static_cast<float>(colsX) * size.x - size.x * 0.5f;
    // doorX repeats the column formula of windows(), so the door lands in the skipped column: 7 m
    // with 2 columns gives 1.5 / 2 * 7 - 3.5 = 1.75. Change both together. The door's face is 0.07
    // in front of the wall, 1 cm beyond the plinth.
    p.box({doorX, 1.1f, -size.z * 0.5f - 0.03f}, {1.1f, 2.2f, 0.08f}, kDoor);
    p.box({doorX, 0.1f, -size.z * 0.5f - 0.4f}, {1.6f, 0.2f, 0.8f}, wall * 0.6f);
    p.box({doorX, 2.45f, -size.z * 0.5f - 0.4f}, {1.6f, 0.08f, 0.8f}, roof);
    // Floor bands between storeys.
    for (int f = 1; f < floors; ++f)
        p.box({0, floorH * static_cast<float>(f), 0}, {size.x + 0.1f, 0.18f, size.z + 0.1f}, wall * 0.85f);
    if (flatRoof) {
        p.box({0, h + 0.3f, 0}, {size.x + 0.1f, 0.6f, size.z + 0.1f}, wall * 0.9f);  // parapet
        // The parapet is a solid block up to h + 0.6. This inset slab tops out at h + 0.61, so it
        // shows as the roof surface with a 0.25 m rim around it.
        p.box({0, h + 0.45f, 0}, {size.x - 0.4f, 0.32f, size.z - 0.4f}, Color{0.3f, 0.3f, 0.3f});
        p.box({size.x * 0.25f, h + 0.9f, size.z * 0.2f}, {1.2f, 0.9f, 1.0f}, Color{0.6f, 0.6f, 0.6f});  // roof unit
    } else {
        // A gabled roof: two slabs meeting at the ridge, with gable ends.
        float pitch = 32.f, half = size.x * 0.5f + 0.4f, slab = half / std::cos(pitch * kDeg2Rad);
        // Each slab is the sloping side of a right triangle with base half and height rise, and is
        // centred at the middle of that slope. A 10 m wide house gives half = 5.4 with the 0.4
        // overhang, slab = 6.37 and rise = 3.37.
        float rise = half * std::tan(pitch * kDeg2Rad);
        for (float s : {-1.f, 1.f})
            p.box({s * half * 0.5f, h + rise * 0.5f + 0.1f, 0}, {slab, 0.16f, size.z + 0.6f}, roof, Quat::euler(0, 0, -s * pitch));
        for (float s : {-1.f, 1.f}) {
            // The gable: a square turned 45° about Z, its lower half hidden in the wall.
            float side = half * std::sqrt(2.f) * 0.92f;
            p.box({0, h, s * size.z * 0.5f * 0.99f}, {side, side, 0.1f}, wall, Quat::euler(0, 0, 45));
        }
        // Runs from h + 0.1 * rise - 0.3 to h + 1.1 * rise + 0.3, so its foot is hidden under the
        // slope and its top clears the ridge.
        p.box({size.x * 0.25f, h + rise * 0.6f, size.z * 0.25f}, {0.5f, rise + 0.6f, 0.5f}, Color{0.45f, 0.3f, 0.25f});  // chimney
    }
    auto m = p.build("building");
    // The noise works on mesh vertices, so it has to follow build(). The seed gives each house its
    // own pattern of dirt.
    grimeVertices(*m, 0.22f, 2.5f, seed);
    return m;
}

std::shared_ptr<Mesh> warehouse() {
    PartList p;
    const Color wall{0.62f, 0.62f, 0.58f}, roof{0.45f, 0.47f, 0.48f}, rust{0.5f, 0.34f, 0.22f};
    p.box({0, 3.f, 0}, {14, 6, 22}, wall);
    // Corrugation: ribs down the long walls.
    for (int i = 0; i < 22; ++i)
        for (float s : {-1.f, 1.f}) p.box({s * 7.03f, 3.f, -10.5f + static_cast<float>(i)}, {0.06f, 6.f, 0.12f}, wall * 0.85f);
    // A barrel roof of slabs around the long axis.
    for (int i = 0; i < 8; ++i) {
        // Slab angles run from -52.5° to 52.5° in steps of 15°.
        float a = -60.f + 120.f * (static_cast<float>(i) + 0.5f) / 8.f;
        float r = 8.2f;
        // Halving the cosine flattens the arc, and the tilt is halved to match. The height comes
        // to 3.95 + 4.1 * cos(a): about 8.0 for the middle slabs and 6.4 for the outer ones, whose
        // lower edges come down to the wall top at 6.
        p.box({r * std::sin(a * kDeg2Rad), 6.f - 4.1f + r * std::cos(a * kDeg2Rad) * 0.5f + 2.05f, 0}, {2.2f, 0.15f, 22.6f}, roof, Quat::euler(0, 0, -a * 0.5f));
    }
    p.box({0, 2.4f, -11.03f}, {5.f, 4.8f, 0.1f}, rust);  // roller door
    // Twelve slats 0.4 m apart, from 0.2 to 4.6, within the 4.8 m door.
    for (int i = 0; i < 12; ++i) p.box({0, 0.2f + static_cast<float>(i) * 0.4f, -11.08f}, {5.f, 0.05f, 0.04f}, rust * 0.8f);
    p.box({4.5f, 1.1f, -11.03f}, {1.0f, 2.2f, 0.1f}, kDoor);
    // Five columns over 20 m put the windows 4 m apart, at z = -8 to 8; only the +X wall has them.
    windows(p, {1, 0, 0}, 7.f, 20.f, 1, 5, 4.5f);
    auto m = p.build("warehouse");
    grimeVertices(*m, 0.3f, 3.f, 11);
    return m;
}

// Adds the parts that tower() and post() share to the caller's list, so each can add its own
// before building. A change here alters both props.
void towerParts(PartList& p) {
    const Color conc{0.68f, 0.66f, 0.62f}, dark{0.2f, 0.2f, 0.2f};
    // A watchtower: four legs with braces, a platform with a sandbagged rail and a roof.
    for (float x : {-1.6f, 1.6f})
        for (float z : {-1.6f, 1.6f}) p.box({x, 4.f, z}, {0.3f, 8.f, 0.3f}, conc);
    for (float y : {2.5f, 5.5f}) {
        p.box({0, y, -1.6f}, {3.2f, 0.15f, 0.15f}, conc);
        p.box({0, y, 1.6f}, {3.2f, 0.15f, 0.15f}, conc);
        p.box({-1.6f, y, 0}, {0.15f, 0.15f, 3.2f}, conc);
        p.box({1.6f, y, 0}, {0.15f, 0.15f, 3.2f}, conc);
    }
    // The slab's underside is at 7.975, so the 8 m legs end inside it.
    p.box({0, 8.1f, 0}, {4.2f, 0.25f, 4.2f}, conc);
    for (int s = 0; s < 4; ++s) {
        Quat r = Quat::euler(0, 90.f * static_cast<float>(s), 0);
        // A quarter turn only swaps or negates axes, so turning the size vector itself gives the
        // size of the turned wall: 4.2 along X becomes 4.2 along Z. This would not work for angles
        // other than multiples of 90°.
        p.box(r * Vec3{0, 8.7f, 2.0f}, r * Vec3{4.2f, 1.0f, 0.2f} + Vec3{0.0f, 0, 0}, Color{0.55f, 0.5f, 0.38f});
        // One corner per turn gives all four roof posts; they end at 10.6, the underside of the
        // roof.
        p.rod(r * Vec3{2.0f, 8.2f, 2.0f}, r * Vec3{2.0f, 10.6f, 2.0f}, 0.08f, dark, 6);
    }
    p.box({0, 10.7f, 0}, {4.8f, 0.2f, 4.8f}, Color{0.36f, 0.3f, 0.22f});
    p.rod({-1.2f, 0, -2.2f}, {-1.2f, 8.1f, -1.65f}, 0.05f, dark, 6);  // ladder rails
    p.rod({-0.7f, 0, -2.2f}, {-0.7f, 8.1f, -1.65f}, 0.05f, dark, 6);
    for (int i = 0; i < 20; ++i) {
        float t = static_cast<float>(i) / 20.f;
        // The rungs follow the lean of the rails, which move 0.55 in z over 8.1 m of height. They
        // are 0.405 m apart, the last at about 7.7.
        p.rod({-1.2f, t * 8.1f, -2.2f + t * 0.55f}, {-0.7f, t * 8.1f, -2.2f + t * 0.55f}, 0.03f, dark, 6);
    }
}

std::shared_ptr<Mesh> tower() {
    PartList p;
    towerParts(p);
    // The rotated rail walls get sizes with negative parts from the rotation; merge turns
    // such mirrored pieces the right way out by their normals.
    return p.build("tower");
}

std::shared_ptr<Mesh> post() {
    // The marksman's own tower: boarded up at the sides and the back between the rail and the
    // roof, so on any screen width the frame around the view is the post's, not open sky.
    PartList p;
    towerParts(p);
    const Color boards{0.34f, 0.29f, 0.21f};
    // The boards span 9.1 to 10.7, overlapping the rail top at 9.2 and the roof's underside at
    // 10.6, so no slit of light is left. The +Z side stays open as the view.
    for (float x : {-2.05f, 2.05f}) p.box({x, 9.9f, 0}, {0.12f, 1.6f, 4.2f}, boards);
    p.box({0, 9.9f, -2.05f}, {4.2f, 1.6f, 0.12f}, boards);
    return p.build("post");
}

std::shared_ptr<Mesh> ruin() {
    PartList p;
    const Color wall{0.7f, 0.66f, 0.6f}, rubble{0.55f, 0.52f, 0.48f};
    // Broken walls of uneven height with gaps, rubble heaps inside.
    for (int i = 0; i < 6; ++i) {
        float h = 1.5f + 3.f * noise::hash01(i, 0, 0, 3);
        // Pieces 1.5 wide every 1.6 m leave 0.1 m cracks between them.
        p.box({-4.f + static_cast<float>(i) * 1.6f, h * 0.5f, -4.f}, {1.5f, h, 0.5f}, wall);
        float h2 = 0.8f + 3.5f * noise::hash01(i, 1, 0, 3);
        // Leaving out the third piece opens a gap in the side wall around z = -0.2.
        if (i != 2) p.box({-4.5f, h2 * 0.5f, -3.2f + static_cast<float>(i) * 1.5f}, {0.5f, h2, 1.4f}, wall);
    }
    for (int i = 0; i < 14; ++i) {
        // Each property of a rubble piece hashes with its own second argument (2 to 6). Reusing
        // one would tie two properties together, such as position and size.
        float x = (noise::hash01(i, 2, 0, 5) - 0.5f) * 7.f, z = (noise::hash01(i, 3, 0, 5) - 0.5f) * 7.f;
        float s = 0.3f + 0.6f * noise::hash01(i, 4, 0, 5);
        p.box({x, s * 0.3f, z}, {s, s * 0.6f, s * 0.8f}, rubble, Quat::euler(noise::hash01(i, 5, 0, 5) * 40.f, noise::hash01(i, 6, 0, 5) * 180.f, 0));
    }
    auto m = p.build("ruin");
    grimeVertices(*m, 0.35f, 1.5f, 13);
    return m;
}

std::shared_ptr<Mesh> bridge() {
    PartList p;
    const Color conc{0.66f, 0.64f, 0.6f}, asphalt{0.25f, 0.25f, 0.26f}, rail{0.5f, 0.52f, 0.54f};
    // A 40 m road bridge along Z: deck on two piers with an arch under the middle span,
    // kerbs and a rail on both sides. The deck top is at y = 6.
    p.box({0, 5.6f, 0}, {8.f, 0.8f, 40.f}, conc);
    // The asphalt sinks 5 mm into the deck and rises 4.5 cm above it, so the two surfaces do not
    // flicker against each other.
    p.box({0, 6.02f, 0}, {6.4f, 0.05f, 40.f}, asphalt);
    for (float z : {-10.f, 10.f}) {
        // The pier top at 5.2 meets the deck's underside, 5.6 - 0.4.
        p.box({0, 2.6f, z}, {6.f, 5.2f, 1.6f}, conc);
        p.box({0, 0.2f, z}, {7.f, 0.4f, 2.4f}, conc * 0.85f);
    }
    for (int i = 0; i < 12; ++i) {  // arch voussoirs between the piers
        float a = -70.f + 140.f * (static_cast<float>(i) + 0.5f) / 12.f;
        float r = 10.5f;
        // The height comes to -5 + 10.5 * cos(a). The middle blocks reach about 5.45, partly
        // inside the deck, and the end ones, at a = ±64°, sit near z = ±9.45 inside the piers, so
        // both ends of the arch are hidden.
        p.box({0, 5.f - r + r * std::cos(a * kDeg2Rad) + 0.5f, r * std::sin(a * kDeg2Rad)}, {6.f, 0.6f, 2.0f}, conc * 0.95f, Quat::euler(a, 0, 0));
    }
    for (float s : {-1.f, 1.f}) {
        p.box({s * 3.6f, 6.2f, 0}, {0.8f, 0.35f, 40.f}, conc * 1.05f);  // kerb
        p.box({s * 3.8f, 7.05f, 0}, {0.08f, 0.08f, 40.f}, rail);
        p.box({s * 3.8f, 6.7f, 0}, {0.06f, 0.06f, 40.f}, rail);
        // The loop includes 20, giving 21 posts from z = -20 to 20, one at each end of the bridge.
        // They start at 6.375, the top of the kerb.
        for (int i = 0; i <= 20; ++i) p.box({s * 3.8f, 6.75f, -20.f + static_cast<float>(i) * 2.f}, {0.1f, 0.75f, 0.1f}, rail);
    }
    auto m = p.build("bridge");
    grimeVertices(*m, 0.3f, 2.f, 17);
    return m;
}

// The seed only adds degrees to the turn of the cones; sizes and colours do not depend on it.
std::shared_ptr<Mesh> pine(uint32_t seed) {
    PartList p;
    const Color trunk{0.36f, 0.25f, 0.16f};
    p.cylinder({0, 1.5f, 0}, 0.18f, 3.f, trunk, Quat::identity(), 8);
    p.cylinder({0, 5.f, 0}, 0.1f, 4.f, trunk, Quat::identity(), 8);
    // Stacked cones, smaller toward the top, each turned a little.
    for (int i = 0; i < 5; ++i) {
        float t = static_cast<float>(i) / 4.f;
        // The radius falls from 2.3 to 0.7 while the base climbs from 1.6 to 7.4. The 1.45 step is
        // less than any cone's height (2.6 to 2.1), so the layers overlap and hide the trunk
        // between them.
        float r = 2.3f - 1.6f * t, y = 1.6f + 1.45f * static_cast<float>(i);
        Color c = lerp(Color{0.62f, 0.75f, 0.62f}, Color{0.85f, 0.95f, 0.8f}, t);
        p.cone({0, y, 0}, r, 2.6f - 0.5f * t, c, Quat::euler(0, 37.f * static_cast<float>(i) + static_cast<float>(seed), 0), 10);
    }
    return p.build("tree_pine");
}

std::shared_ptr<Mesh> oak(uint32_t seed) {
    PartList p;
    const Color trunk{0.4f, 0.3f, 0.2f};
    p.taper({0, 0, 0}, {0, 3.2f, 0}, 0.35f, 0.22f, trunk, 10);
    p.rod({0, 2.6f, 0}, {1.3f, 4.2f, 0.3f}, 0.12f, trunk, 8);
    p.rod({0, 2.8f, 0}, {-1.1f, 4.5f, -0.5f}, 0.12f, trunk, 8);
    // The crown: overlapping lumpy spheres.
    for (int i = 0; i < 9; ++i) {
        // Steps of 2.4 radians, close to the golden angle, spread the lumps around the trunk
        // without lining them up.
        float a = static_cast<float>(i) * 2.4f + static_cast<float>(seed);
        float rr = i == 0 ? 0.f : 1.3f + 0.5f * noise::hash01(i, 0, 0, seed);
        // Lump 0 sits on the axis at a fixed height of 5.6 and fills the middle of the ring formed
        // by the others.
        Vec3 c{rr * std::cos(a), 4.8f + (i == 0 ? 0.8f : noise::hash01(i, 1, 0, seed) * 1.6f), rr * std::sin(a)};
        float s = 1.4f + 0.6f * noise::hash01(i, 2, 0, seed);
        p.sphere(c, {s, s * 0.85f, s}, lerp(Color{0.7f, 0.8f, 0.65f}, Color{0.95f, 1.f, 0.9f}, noise::hash01(i, 3, 0, seed)), Quat::identity(), 10);
    }
    auto m = p.build("tree_oak");
    // This runs on the merged mesh, so trunk and branches are roughened along with the crown.
    displaceByNoise(*m, 0.25f, 0.9f, seed);
    return m;
}

std::shared_ptr<Mesh> deadTree() {
    PartList p;
    const Color wood{0.42f, 0.38f, 0.33f};
    p.taper({0, 0, 0}, {0.2f, 5.f, 0}, 0.25f, 0.06f, wood, 8);
    // The trunk leans 0.2 m over its 5 m, so the branches start at a growing x to stay inside it:
    // at y = 2.5 its axis is at 0.1 and its radius about 0.155. Move them along if the lean
    // changes.
    p.rod({0.05f, 2.5f, 0}, {1.4f, 4.f, 0.4f}, 0.07f, wood, 6);
    p.rod({0.1f, 3.4f, 0}, {-1.0f, 4.6f, -0.3f}, 0.05f, wood, 6);
    p.rod({0.15f, 4.2f, 0}, {0.6f, 5.2f, -0.8f}, 0.04f, wood, 6);
    return p.build("tree_dead");
}

std::shared_ptr<Mesh> bush(uint32_t seed) {
    PartList p;
    for (int i = 0; i < 5; ++i) {
        float a = static_cast<float>(i) * 1.9f;
        float r = i == 0 ? 0.f : 0.5f;
        float s = 0.6f + 0.3f * noise::hash01(i, 0, 0, seed);
        // The centre is at 0.7 * s and the vertical radius is 0.8 * s, so each lump dips a little
        // below the ground before displacement.
        p.sphere({r * std::cos(a), s * 0.7f, r * std::sin(a)}, {s, s * 0.8f, s}, Color{0.85f, 0.9f, 0.8f}, Quat::identity(), 10);
    }
    auto m = p.build("bush");
    displaceByNoise(*m, 0.12f, 0.4f, seed);
    return m;
}

std::shared_ptr<Mesh> rockMesh(float size, uint32_t seed) {
    PartList p;
    // The bottom lies about 0.3 * size below ground, which beds the rock in: roughly 0.78 m for
    // size 2.6. The seed also sets the heading, 20° per unit.
    p.sphere({0, size * 0.35f, 0}, {size, size * 0.65f, size * 0.8f}, Color{0.72f, 0.7f, 0.66f}, Quat::euler(0, static_cast<float>(seed) * 20.f, 8), 24);
    auto m = p.build("rock");
    // Amplitude and feature size scale with the rock, so small and large ones look alike in
    // proportion.
    displaceByNoise(*m, size * 0.25f, size * 0.45f, seed);
    // Runs after the displacement, as it samples noise at the final positions; the different seed
    // keeps the dirt from following the bumps.
    grimeVertices(*m, 0.3f, size * 0.3f, seed + 1);
    return m;
}

std::shared_ptr<Mesh> crateWood() {
    PartList p;
    const Color board{0.62f, 0.46f, 0.28f}, frame{0.5f, 0.36f, 0.2f};
    p.box({0, 0.5f, 0}, {1.f, 1.f, 1.f}, board);
    // Frame battens on every edge and a diagonal brace on the sides.
    for (float a : {-0.5f, 0.5f})
        for (float b : {-0.5f, 0.5f}) {
            // With a and b taking both signs, these three boxes cover all twelve edges: four
            // upright, four along Z and four along X.
            p.box({a, 0.5f, b}, {0.1f, 1.02f, 0.1f}, frame);
            p.box({a, b + 0.5f, 0}, {0.1f, 0.1f, 1.02f}, frame);
            p.box({0, b + 0.5f, a}, {1.02f, 0.1f, 0.1f}, frame);
        }
    for (float s : {-1.f, 1.f}) {
        // At 45° the 1.3 m brace spans about 0.92 m each way, reaching the battens. It stands
        // 0.525 from the centre, behind their 0.55.
        p.box({0, 0.5f, s * 0.51f}, {1.3f, 0.09f, 0.03f}, frame, Quat::euler(0, 0, 45));
        p.box({s * 0.51f, 0.5f, 0}, {0.03f, 0.09f, 1.3f}, frame, Quat::euler(45, 0, 0));
    }
    return p.build("crate_wood");
}

std::shared_ptr<Mesh> crateAmmo() {
    PartList p;
    const Color green{0.3f, 0.36f, 0.22f}, dark{0.15f, 0.15f, 0.13f}, paint{0.85f, 0.8f, 0.4f};
    p.box({0, 0.2f, 0}, {0.9f, 0.4f, 0.45f}, green);
    p.box({0, 0.41f, 0}, {0.92f, 0.04f, 0.47f}, green * 0.85f);  // lid
    for (float s : {-1.f, 1.f}) {
        p.box({s * 0.47f, 0.28f, 0}, {0.04f, 0.05f, 0.2f}, dark);  // handles
        p.box({s * 0.3f, 0.2f, -0.23f}, {0.06f, 0.4f, 0.02f}, dark);  // latches
    }
    // The plate lies between z = -0.2255 and -0.2305, just in front of the body's face at -0.225.
    p.box({0, 0.2f, -0.228f}, {0.36f, 0.1f, 0.005f}, paint);  // stencil plate
    return p.build("crate_ammo");
}

std::shared_ptr<Mesh> oilBarrel() {
    PartList p;
    const Color paint{0.2f, 0.32f, 0.5f};
    p.cylinder({0, 0.45f, 0}, 0.3f, 0.9f, paint, Quat::identity(), 20);
    // The hoops stand 1 cm out from the body, and the end ones stay within its height (0.005 to
    // 0.895), so the barrel's flat ends remain visible.
    for (float y : {0.02f, 0.3f, 0.6f, 0.88f}) p.cylinder({0, y, 0}, 0.31f, 0.03f, paint * 0.8f, Quat::identity(), 20);
    p.cylinder({0.15f, 0.905f, 0.08f}, 0.03f, 0.02f, Color{0.3f, 0.3f, 0.3f}, Quat::identity(), 8);
    auto m = p.build("barrel_oil");
    return m;
}

std::shared_ptr<Mesh> sandbags() {
    PartList p;
    const Color bag{0.66f, 0.6f, 0.45f};
    // A 3 m wall of bags in three staggered courses.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 6 - (row % 2); ++i) {
            // Odd courses have five bags instead of six and shift by half a bag: the first runs
            // from x = -1.25 to 1.25, the second from -1.0 to 1.0.
            float x = -1.25f + static_cast<float>(i) * 0.5f + (row % 2) * 0.25f;
            float tone = 0.9f + 0.1f * noise::hash01(i, row, 0, 21);
            // A bag is 0.3 + 2 * 0.12 = 0.54 long on a 0.5 step, and 0.24 thick on a 0.22 step, so
            // neighbours press into each other without gaps.
            p.capsule({x - 0.15f, 0.13f + static_cast<float>(row) * 0.22f, 0}, {x + 0.15f, 0.13f + static_cast<float>(row) * 0.22f, 0}, 0.12f, bag * tone, 10);
        }
    auto m = p.build("sandbags");
    return m;
}

std::shared_ptr<Mesh> barrier() {
    PartList p;
    const Color conc{0.72f, 0.7f, 0.66f};
    // A concrete jersey barrier, 3 m long.
    p.box({0, 0.15f, 0}, {3.f, 0.3f, 0.6f}, conc);
    // The layers overlap by 2.5 cm (0 to 0.3, 0.275 to 0.625, 0.6 to 0.9) while narrowing upward.
    p.box({0, 0.45f, 0}, {3.f, 0.35f, 0.4f}, conc);
    p.box({0, 0.75f, 0}, {3.f, 0.3f, 0.22f}, conc);
    auto m = p.build("barrier");
    grimeVertices(*m, 0.3f, 0.6f, 23);
    return m;
}

// Builds a new mesh on each call; propMesh() does the caching. A new prop needs a line here and an
// entry in propNames(), and a case in propMaterial() unless concrete suits it.
std::shared_ptr<Mesh> make(std::string_view n) {
    if (n == "house_small") return house({7, 3.2f, 6}, 1, Color{0.86f, 0.8f, 0.68f}, Color{0.55f, 0.24f, 0.17f}, false, 1);
    if (n == "house_large") return house({10, 6.4f, 8}, 2, Color{0.82f, 0.82f, 0.78f}, Color{0.32f, 0.33f, 0.36f}, false, 2);
    if (n == "apartment") return house({12, 12.8f, 9}, 4, Color{0.74f, 0.7f, 0.64f}, Color{0.3f, 0.3f, 0.3f}, true, 3);
    if (n == "warehouse") return warehouse();
    if (n == "tower") return tower();
    if (n == "post") return post();
    if (n == "ruin") return ruin();
    if (n == "bridge") return bridge();
    if (n == "tree_pine") return pine(3);
    if (n == "tree_oak") return oak(5);
    if (n == "tree_dead") return deadTree();
    if (n == "bush") return bush(7);
    if (n == "rock_small") return rockMesh(0.8f, 3);
    if (n == "rock_large") return rockMesh(2.6f, 8);
    if (n == "crate_wood") return crateWood();
    if (n == "crate_ammo") return crateAmmo();
    if (n == "barrel_oil") return oilBarrel();
    if (n == "sandbags") return sandbags();
    if (n == "barrier") return barrier();
    return nullptr;
}

std::shared_ptr<Material> textured(const char* name, std::shared_ptr<Texture> t, bool doubleSided = false) {
    auto m = Material::create(Color::white());
    m->name = name;
    m->setTexture(std::move(t));
    m->setDoubleSided(doubleSided);
    return m;
}

}  // namespace

// The names must match those tested in make(). The list is built once and lives until the program
// ends, so callers may keep the reference.
const std::vector<std::string>& propNames() {
    static const std::vector<std::string> names{
        "house_small", "house_large", "apartment", "warehouse", "tower", "post", "ruin", "bridge", "tree_pine",
        "tree_oak", "tree_dead", "bush", "rock_small", "rock_large", "crate_wood", "crate_ammo",
        "barrel_oil", "sandbags", "barrier"};
    return names;
}

// The lock is held while building, so two threads asking for the same prop cannot both build it,
// though requests for other props wait too. The returned mesh is shared: changing it changes every
// object that uses it. An unknown name is not stored.
std::shared_ptr<Mesh> propMesh(std::string_view name) {
    static std::mutex mutex;
    // std::less<> lets find() take the string_view without making a string.
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    std::lock_guard lock(mutex);
    if (auto it = meshes.find(name); it != meshes.end()) return it->second;
    auto m = make(name);
    if (m) {
        // Replaces the builder's own name, since all houses are built as "building" and both rocks
        // as "rock".
        m->name = std::string(name);
        meshes.emplace(std::string(name), m);
    }
    return m;
}

// The first call creates all six static materials, whatever the name. Names without a case of
// their own, unknown ones included, get concrete, so a result here does not prove that the prop
// exists.
std::shared_ptr<Material> propMaterial(std::string_view name) {
    static const auto concrete = textured("concrete", textures::concrete(31));
    static const auto wood = textured("wood", textures::wood(32));
    static const auto leaves = textured("foliage", textures::foliage(33));
    static const auto bark = textured("bark", textures::bark(34));
    static const auto stone = textured("rock", textures::rock(35));
    static const auto steel = textured("metal", textures::metal(0.4f, 36));
    if (name == "tree_pine" || name == "tree_oak" || name == "bush") return leaves;
    if (name == "tree_dead") return bark;
    if (name.starts_with("rock")) return stone;
    if (name == "crate_wood") return wood;
    if (name == "crate_ammo" || name == "barrel_oil" || name == "warehouse") return steel;
    if (name == "sandbags") return textured("sandbags", textures::fabric(37));
    return concrete;
}

GameObject* buildProp(Engine& engine, GameObject* parent, std::string_view name) {
    auto mesh = propMesh(name);
    // Checked before the object is created, so an unknown name leaves nothing behind in the scene.
    if (!mesh) return nullptr;
    GameObject* g = engine.createObject(std::string(name), parent);
    g->addComponent<MeshFilter>(mesh);
    g->addComponent<MeshRenderer>(propMaterial(name));
    return g;
}

}  // namespace mk::game
