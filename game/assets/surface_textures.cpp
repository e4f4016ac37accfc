/*
 * Computes surface textures texel by texel from seeded noise. Most functions hand make a lambda
 * that turns a u, v position into a colour; make fills a square Pixmap with it and converts that
 * to a Texture. The road goes its own way because it is not square and because its markings are
 * painted over the finished asphalt before the conversion. Layers that must not line up add
 * different fixed offsets to the caller's seed. Nothing is kept between calls, so each call does
 * the whole work again.
 */
#include "game/assets/surface_textures.h"

#include <algorithm>
#include <cmath>

#include "game/assets/noise.h"
#include "game/assets/pixmap.h"

namespace mk::game::textures {

namespace {

Color grey(float v) { return {v, v, v, 1}; }

std::shared_ptr<Texture> make(int size, const std::function<Color(float, float)>& f) {
    Pixmap p(size, size);
    p.fill(f);
    return p.toTexture();
}

}  // namespace

std::shared_ptr<Texture> camouflage(Color a, Color b, Color c, Color d, uint32_t seed, int size) {
    // Layered thresholds of independent tiled noise give the irregular overlapping blotches of
    // a printed pattern; a little fine noise stops it looking flat.
    return make(size, [=](float u, float v) {
        // The period passed after the coordinates equals their scale (4 with u * 4), so the noise
        // wraps exactly at the tile's edge. Changing one without the other would leave a seam.
        float n1 = noise::fbm2Tiled(u * 4, v * 4, 4, 3, seed);
        float n2 = noise::fbm2Tiled(u * 4, v * 4, 4, 3, seed + 17);
        float n3 = noise::fbm2Tiled(u * 6, v * 6, 6, 2, seed + 31);
        Color col = a;
        // Later tests overwrite earlier ones, so d lies over c, c over b, and a is what remains.
        // With n1 = 0.6, n2 = 0.6 and n3 = 0.5 the texel ends up as c.
        if (n1 > 0.52f) col = b;
        if (n2 > 0.58f) col = c;
        if (n3 > 0.64f) col = d;
        float fine = 0.92f + 0.08f * noise::value2Tiled(u * 64, v * 64, 64, seed + 5);
        return Color{col.r * fine, col.g * fine, col.b * fine, 1};
    });
}

std::shared_ptr<Texture> metal(float rust, uint32_t seed, int size) {
    return make(size, [=](float u, float v) {
        // Wear is summed around a bright base and clamped once at the end, so brushing and
        // scratches can push it past 1 without harm.
        float base = 0.86f + 0.1f * noise::fbm2Tiled(u * 8, v * 8, 8, 3, seed);
        // Fine horizontal brushing and a few bright scratches.
        float brush = noise::value2Tiled(u * 4, v * 96, 0, seed + 3);
        base += (brush - 0.5f) * 0.05f;
        float scratch = noise::value2Tiled(u * 48, v * 3, 48, seed + 9);
        if (scratch > 0.93f) base += 0.1f;
        Color c = grey(std::clamp(base, 0.55f, 1.f));
        if (rust > 0) {
            float r = noise::fbm2Tiled(u * 5, v * 5, 5, 4, seed + 11);
            // More rust lowers the threshold and so widens the stains; the factor 6 gives them a
            // short soft edge. With rust = 0.4 the threshold is 0.52, and r = 0.6 gives t = 0.48,
            // about half rust.
            float t = std::clamp((r - (0.62f - rust * 0.25f)) * 6.f, 0.f, 1.f);
            Color rustC{0.62f, 0.36f, 0.20f, 1};
            float spot = 0.8f + 0.2f * noise::value2Tiled(u * 32, v * 32, 32, seed + 13);
            c = lerp(c, rustC * spot, t);
            // Keeps the texel opaque whatever the scaling and blending did to alpha.
            c.a = 1;
        }
        return c;
    });
}

std::shared_ptr<Texture> wood(uint32_t seed, int size) {
    return make(size, [=](float u, float v) {
        // Rings: distance from a wavering centre line, stretched along v.
        float warp = noise::fbm2Tiled(u * 3, v * 2, 0, 3, seed) * 2.f;
        // The sine is squared below, which makes it repeat once per unit of the bracket: about 18
        // rings across the tile, bent sideways by warp.
        float rings = std::sin((u * 18.f + warp * 3.f) * kPi);
        float g = 0.78f + 0.12f * rings * rings;
        g += (noise::value2Tiled(u * 60, v * 6, 60, seed + 7) - 0.5f) * 0.12f;
        float knot = noise::value2Tiled(u * 5, v * 3, 5, seed + 19);
        // Subtracting the threshold first lets a knot darken gradually from its rim: 0.82 changes
        // nothing, 0.92 takes off 0.15.
        if (knot > 0.82f) g -= (knot - 0.82f) * 1.5f;
        return Color{std::clamp(g + 0.05f, 0.f, 1.f), std::clamp(g, 0.f, 1.f), std::clamp(g - 0.04f, 0.f, 1.f), 1};
    });
}

std::shared_ptr<Texture> concrete(uint32_t seed, int size) {
    return make(size, [=](float u, float v) {
        float blot = noise::fbm2Tiled(u * 6, v * 6, 6, 4, seed);
        // Scaling by size turns u and v into whole texel indices, so each texel gets its own speck
        // instead of a smooth gradient.
        float speck = noise::hash01(static_cast<int>(u * size), static_cast<int>(v * size), 0, seed + 1);
        float g = 0.8f + 0.16f * blot + (speck - 0.5f) * 0.08f;
        // Rain streaks running down (v grows downward in data rows).
        float streak = noise::value2Tiled(u * 40, v * 1.5f, 40, seed + 3);
        // The factor v makes a streak grow stronger on its way down. A streak value of 0.9 darkens
        // by 0.035 halfway and by 0.07 at the bottom.
        if (streak > 0.7f) g -= (streak - 0.7f) * 0.35f * v;
        return grey(std::clamp(g, 0.f, 1.f));
    });
}

std::shared_ptr<Texture> foliage(uint32_t seed, int size) {
    return make(size, [=](float u, float v) {
        float clump = noise::fbm2Tiled(u * 8, v * 8, 8, 4, seed);
        float leaf = noise::value2Tiled(u * 40, v * 40, 40, seed + 5);
        // One value t picks the place on a dark, mid, light ramp, each half of which is stretched
        // to a full blend. With clump and leaf both 0.5, t is 0.4, so the colour is 80% of the way
        // from dark to mid.
        float t = std::clamp(clump * 0.8f + leaf * 0.4f - 0.2f, 0.f, 1.f);
        Color dark{0.12f, 0.24f, 0.08f, 1}, mid{0.26f, 0.42f, 0.14f, 1}, light{0.48f, 0.62f, 0.24f, 1};
        Color c = t < 0.5f ? lerp(dark, mid, t * 2.f) : lerp(mid, light, (t - 0.5f) * 2.f);
        c.a = 1;
        return c;
    });
}

std::shared_ptr<Texture> bark(uint32_t seed, int size) {
    return make(size, [=](float u, float v) {
        // The scale of 12 across against 2 along stretches the noise six times in v, which is what
        // makes the furrows vertical.
        float f = noise::fbm2Tiled(u * 12, v * 2, 12, 3, seed);
        // Folds the noise about its middle: 0.5 becomes a crest of 1, while 0 and 1 both fall to
        // 0. This gives narrow ridges instead of soft blobs.
        float ridge = 1.f - std::fabs(f * 2.f - 1.f);
        float g = 0.55f + 0.45f * ridge;
        g *= 0.9f + 0.1f * noise::value2Tiled(u * 50, v * 50, 50, seed + 2);
        return grey(std::clamp(g, 0.f, 1.f));
    });
}

std::shared_ptr<Texture> rock(uint32_t seed, int size) {
    return make(size, [=](float u, float v) {
        float r = noise::fbm2Tiled(u * 6, v * 6, 6, 5, seed);
        float crack = noise::value2Tiled(u * 10, v * 10, 10, seed + 4);
        float g = 0.7f + 0.3f * r;
        // Darkens a thin band around one level of smooth noise (0.48 to 0.52), which traces
        // winding lines like a contour on a map.
        if (std::fabs(crack - 0.5f) < 0.02f) g *= 0.6f;
        float lichen = noise::fbm2Tiled(u * 9, v * 9, 9, 3, seed + 8);
        Color c = grey(std::clamp(g, 0.f, 1.f));
        // The lichen is scaled by g, so cracks and shading still show through it.
        if (lichen > 0.68f) c = lerp(c, Color{0.70f, 0.78f, 0.55f, 1} * g, 0.5f);
        c.a = 1;
        return c;
    });
}

std::shared_ptr<Texture> fabric(uint32_t seed, int size) {
    return make(size, [=](float u, float v) {
        int x = static_cast<int>(u * size), y = static_cast<int>(v * size);
        // Diagonal threads two texels wide: sums 0 and 1 are light, 2 and 3 dark, then it repeats.
        // The size should be a multiple of 4, or the diagonals break where tiles meet.
        float weave = ((x + y) % 4 < 2) ? 0.96f : 0.9f;
        float n = noise::fbm2Tiled(u * 4, v * 4, 4, 3, seed);
        return grey(weave * (0.88f + 0.12f * n));
    });
}

std::shared_ptr<Texture> road(uint32_t seed, int width, int height) {
    Pixmap p(width, height);
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    p.fill([=](float u, float v) {
        float n = noise::fbm2(u * 16, v * 64, 4, seed);
        float g = 0.26f + 0.08f * n + (noise::hash01(static_cast<int>(u * fw), static_cast<int>(v * fh), 0, seed) - 0.5f) * 0.05f;
        // Darker wheel tracks in each lane.
        for (float track : {0.22f, 0.34f, 0.66f, 0.78f}) g -= 0.03f * std::exp(-std::pow((u - track) / 0.04f, 2.f));
        Color c = grey(g);
        // Dusty shoulders.
        float edge = std::min(u, 1.f - u);
        // Blends from pure dust at the border to plain asphalt at 6% of the width; at 3% it is an
        // even mix.
        if (edge < 0.06f) c = lerp(Color{0.45f, 0.40f, 0.32f, 1}, c, edge / 0.06f);
        return c;
    });
    const Color paint{0.86f, 0.84f, 0.76f, 0.92f};
    // Dashed centre line (four dashes per tile) and solid edge lines, worn by noise.
    auto worn = [=](float x, float y) {
        Color c = paint;
        // The arguments here are pixels, not 0..1 fractions, so the factor 0.2 makes patches of
        // wear about five pixels across.
        c.a *= 0.55f + 0.45f * noise::value2(x * 0.2f, y * 0.2f, seed + 9);
        return c;
    };
    for (int i = 0; i < 4; ++i) {
        // The half step centres each dash in its quarter, leaving equal space at both ends of the
        // tile. For a height of 512 the centres are 64, 192, 320 and 448.
        float cy = (static_cast<float>(i) + 0.5f) * fh / 4.f;
        p.paint([=](float x, float y) { return sdf::roundBox(x, y, fw * 0.5f, cy, fw * 0.012f + 0.6f, fh / 16.f, 1.f); }, worn);
    }
    // The distance is negative inside the line and ignores y, so the line runs the full height; 0
    // * y merely uses the parameter. The added half pixel keeps lines visible on narrow textures.
    for (float ex : {0.075f, 0.925f})
        p.paint([=](float x, float y) { return std::fabs(x - ex * fw) - (fw * 0.01f + 0.5f) + 0 * y; }, worn);
    return p.toTexture();
}

std::shared_ptr<Texture> terrainDetail(uint32_t seed, int size) {
    return make(size, [=](float u, float v) {
        float patches = noise::fbm2(u * 24, v * 24, 4, seed);
        float tufts = noise::value2(u * 160, v * 160, seed + 3);
        float g = 0.84f + 0.12f * patches + (tufts - 0.5f) * 0.12f;
        float grain = noise::hash01(static_cast<int>(u * size), static_cast<int>(v * size), 0, seed + 7);
        g += (grain - 0.5f) * 0.05f;
        // Slightly warmer where the patches thin out (bare earth showing through).
        float warm = std::clamp((0.45f - patches) * 3.f, 0.f, 1.f);
        return Color{std::clamp(g + 0.03f * warm, 0.f, 1.f), std::clamp(g, 0.f, 1.f), std::clamp(g - 0.06f * warm, 0.f, 1.f), 1};
    });
}

}  // namespace mk::game::textures
