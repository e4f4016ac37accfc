/*
 * Builds the terrain and road geometry with their materials. A TerrainDesc becomes a grid of
 * heights, the grid becomes a coloured mesh, and fieldHeightAt reads heights back from the grid so
 * that groundRoadMesh can lay a strip on it. These steps share one coordinate system, with the
 * field centred on the origin, so a change to the centring must be made in each of them. Heights
 * and terrain meshes go through small mutex-guarded stores of recent results, while each material
 * is made once and then shared.
 */
#include "game/assets/terrain_gen.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "game/assets/asset_cache.h"
#include "game/assets/noise.h"
#include "game/assets/surface_textures.h"

namespace mk::game {

// Hills are scaled by the blend t and ridges by t squared, so ridges rise later. With a radius of
// 100 and a blend of 50, r = 125 gives t = 0.5: hills at half strength, ridges at a quarter. The
// lower limit of 1 on the blend prevents a division by zero.
float terrainHeightAt(const TerrainDesc& d, float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    // 0 on the valley floor, 1 in the hills, smooth in between.
    float t = std::clamp((r - d.valleyRadius) / std::max(d.valleyBlend, 1.f), 0.f, 1.f);
    t = t * t * (3.f - 2.f * t);
    float hills = noise::fbm2(x / 140.f, z / 140.f, 5, d.seed);
    float ridges = noise::ridged2(x / 220.f + 3.1f, z / 220.f - 1.7f, 4, d.seed + 9);
    float h = d.hillHeight * (0.55f * hills + 0.6f * ridges * ridges * t) * t;
    // Small bumps everywhere, even on the valley floor, so it is never a billiard table.
    h += 0.4f * (noise::value2(x / 9.f, z / 9.f, d.seed + 3) - 0.5f);
    return h;
}

namespace {

// The last few results of a pure maker by its argument, for any thread: a scene's loader makes
// a ground ahead on its worker (EnemyBase), and the build then finds it here. Equal arguments
// give the very same result, so a hit changes nothing but the time.
template <class Key, class Value>
class RecentResults {
public:
    // Returns the stored value for a matching key, or makes and stores one. The lock is not held
    // while make runs, so a slow build does not hold up other threads. Two threads that miss
    // together may both build and store the same result; that costs time and a slot, but lookups
    // still find an equal value.
    template <class Same, class Make>
    Value get(const Key& key, Same same, Make make) {
        {
            std::lock_guard lock(mutex_);
            for (const auto& [k, v] : entries_)
                if (same(k, key)) return v;
        }
        Value v = make();
        std::lock_guard lock(mutex_);
        entries_.emplace_back(key, v);
        // Drops the oldest insertion once a fifth entry arrives. A hit does not move its entry, so
        // this goes by age, not by last use.
        if (entries_.size() > kKept) entries_.erase(entries_.begin());
        return v;
    }

private:
    static constexpr size_t kKept = 4;
    std::mutex mutex_;
    std::vector<std::pair<Key, Value>> entries_;
};

// Has to compare each field that makeHeights and terrainHeightAt read. A new field left out here
// would make a changed description return old heights.
bool sameDesc(const TerrainDesc& a, const TerrainDesc& b) {
    return a.samples == b.samples && a.cellSize == b.cellSize && a.hillHeight == b.hillHeight &&
           a.valleyRadius == b.valleyRadius && a.valleyBlend == b.valleyBlend && a.seed == b.seed;
}

// Compares the height samples last, so the long comparison runs only when the dimensions and cell
// size already agree.
bool sameField(const HeightField& a, const HeightField& b) {
    return a.columns == b.columns && a.rows == b.rows && a.cellSize == b.cellSize && a.heights == b.heights;
}

HeightField makeHeights(const TerrainDesc& d) {
    HeightField f;
    // At least two samples per side, so that there is one whole cell for fieldHeightAt to
    // interpolate in.
    f.columns = f.rows = std::max(2, d.samples);
    f.cellSize = d.cellSize;
    f.heights.resize(static_cast<size_t>(f.columns) * f.rows);
    // Half the extent, counted in cells and not samples: 129 samples of 2 units span 256, so x and
    // z run from -128 to 128.
    const float half = static_cast<float>(f.columns - 1) * d.cellSize * 0.5f;
    for (int z = 0; z < f.rows; ++z)
        for (int x = 0; x < f.columns; ++x)
            f.heights[static_cast<size_t>(z) * f.columns + x] =
                terrainHeightAt(d, static_cast<float>(x) * d.cellSize - half, static_cast<float>(z) * d.cellSize - half);
    return f;
}

std::shared_ptr<Mesh> makeTerrainMesh(const HeightField& field) {
    auto colour = [](float h, Vec3 n) {
        const Color grass{0.33f, 0.42f, 0.19f}, lush{0.25f, 0.35f, 0.14f}, dry{0.55f, 0.52f, 0.32f};
        const Color dirt{0.46f, 0.38f, 0.26f}, rock{0.52f, 0.50f, 0.46f};
        float slope = 1.f - n.y;  // 0 flat, 1 vertical
        // The blends are applied in order, so steepness overrides height. A slope of 0.3 is first
        // turned fully to dirt and then 48% to rock, however high it lies.
        Color c = lerp(lush, grass, std::clamp(h / 6.f, 0.f, 1.f));
        c = lerp(c, dry, std::clamp((h - 12.f) / 20.f, 0.f, 1.f));
        c = lerp(c, dirt, std::clamp((slope - 0.08f) * 8.f, 0.f, 1.f));
        c = lerp(c, rock, std::clamp((slope - 0.22f) * 6.f, 0.f, 1.f));
        c.a = 1;
        return c;
    };
    auto m = MeshKit::terrain(field, colour);
    const float half = static_cast<float>(field.columns - 1) * field.cellSize * 0.5f;
    const float halfZ = static_cast<float>(field.rows - 1) * field.cellSize * 0.5f;
    // Break up the colour bands with noise patches of a few tens of metres.
    for (size_t i = 0; i < m->positions.size(); ++i) {
        Vec3& p = m->positions[i];
        // Moves the vertex into centred coordinates before the noise is read, so the patches are
        // tied to the position in the world. A pure shift leaves the normals valid.
        p.x -= half;
        p.z -= halfZ;
        float n = noise::fbm2(p.x / 25.f, p.z / 25.f, 3, 77);
        float f = 0.88f + 0.24f * n;
        Color& c = m->colors[i];
        c = {std::min(1.f, c.r * f * 1.08f), std::min(1.f, c.g * f * 1.08f), std::min(1.f, c.b * f), 1};
    }
    m->name = "terrain";
    m->markChanged();
    return m;
}

}  // namespace

HeightField terrainHeights(const TerrainDesc& d) {
    static RecentResults<TerrainDesc, HeightField> recent;
    return recent.get(d, sameDesc, [&] { return makeHeights(d); });
}

// A hit hands out the same Mesh object again, so an edit made through one pointer shows for each
// holder.
std::shared_ptr<Mesh> terrainMesh(const HeightField& field) {
    static RecentResults<HeightField, std::shared_ptr<Mesh>> recent;
    return recent.get(field, sameField, [&] { return makeTerrainMesh(field); });
}

std::shared_ptr<Material> terrainMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::create(Color::white());
        mat->name = "terrain";
        mat->setTexture(cachedTexture("terrain_detail", [] { return textures::terrainDetail(41); }));
        return mat;
    }();
    return m;
}

std::shared_ptr<Mesh> roadMesh(float width, float length) {
    // One segment per 4 units of length, rounded down but never below one: a length of 10 gives 2,
    // a length of 3 gives 1.
    auto m = MeshKit::plane(width, length, 1, std::max(1, static_cast<int>(length / 4.f)));
    for (Vec3& p : m->positions) p.y += 0.05f;
    m->name = "road";
    m->markChanged();
    return m;
}

float fieldHeightAt(const HeightField& f, float x, float z) {
    const float half = static_cast<float>(f.columns - 1) * f.cellSize * 0.5f;
    const float halfZ = static_cast<float>(f.rows - 1) * f.cellSize * 0.5f;
    // Positions outside the field are clamped to its rim and take the height there.
    const float gx = std::clamp((x + half) / f.cellSize, 0.f, static_cast<float>(f.columns - 1));
    const float gz = std::clamp((z + halfZ) / f.cellSize, 0.f, static_cast<float>(f.rows - 1));
    // Stops one short of the last sample so that cx + 1 and cz + 1 stay in range. On the far edge
    // u or v becomes 1 instead. The field needs at least two columns and two rows.
    const int cx = std::min(static_cast<int>(gx), f.columns - 2), cz = std::min(static_cast<int>(gz), f.rows - 2);
    const float u = gx - static_cast<float>(cx), v = gz - static_cast<float>(cz);
    const float a = f.at(cx, cz), b = f.at(cx + 1, cz), c = f.at(cx, cz + 1), d = f.at(cx + 1, cz + 1);
    // Two triangles split along b–c: (a, c, b) below the diagonal, (b, c, d) above it.
    if (u + v <= 1.f) return a + (b - a) * u + (c - a) * v;
    return d + (c - d) * (1.f - u) + (b - d) * (1.f - v);
}

std::shared_ptr<Mesh> groundRoadMesh(const HeightField& field, float width, float length, float lift) {
    auto m = std::make_shared<Mesh>();
    const float cell = field.cellSize;
    const float halfW = width * 0.5f, halfL = length * 0.5f;
    // Cuts across and along: the strip's edges plus every grid line inside it.
    auto cuts = [cell](float from, float to, float offset) {
        std::vector<float> c{from};
        // Starts at the first grid line past from. With cell 2, offset 5 and a range of -3 to 3,
        // the cuts are -3, -1, 1, 3. The 1e-3 margins skip lines that fall on an edge, which would
        // make sliver quads.
        for (float g = std::floor((from + offset) / cell + 1.f) * cell - offset; g < to - 1e-3f; g += cell)
            if (g > from + 1e-3f) c.push_back(g);
        c.push_back(to);
        return c;
    };
    const float half = static_cast<float>(field.columns - 1) * cell * 0.5f;
    const float halfZ = static_cast<float>(field.rows - 1) * cell * 0.5f;
    const std::vector<float> xs = cuts(-halfW, halfW, half), zs = cuts(-halfL, halfL, halfZ);
    for (float z : zs)
        for (float x : xs) {
            m->positions.push_back({x, fieldHeightAt(field, x, z) + lift, z});
            m->uvs.push_back({(x + halfW) / width, (z + halfL) / length});
        }
    const auto stride = static_cast<uint32_t>(xs.size());
    for (uint32_t z = 0; z + 1 < zs.size(); ++z)
        for (uint32_t x = 0; x + 1 < stride; ++x) {
            // The quad is split along b–c as in fieldHeightAt, so where it covers a whole cell the
            // strip stays exactly lift above the field. The order a, c, b makes the faces point
            // up.
            const uint32_t a = z * stride + x, b = a + 1, c = a + stride, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    m->recalculateNormals();
    m->name = "road";
    m->markChanged();
    return m;
}

std::shared_ptr<Material> roadMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::create(Color::white());
        mat->name = "road";
        mat->setTexture(cachedTexture("road", [] { return textures::road(43); }));
        return mat;
    }();
    return m;
}

}  // namespace mk::game
