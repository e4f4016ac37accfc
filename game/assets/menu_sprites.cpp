/*
 * Each sprite is painted on a Pixmap from signed distance functions, negative inside a shape and
 * measured in pixels, then turned into a texture. Combining follows from that sign: min joins
 * shapes, max intersects them, a negated distance cuts a hole, and fabs(d) - w leaves an outline
 * 2w wide. Layers are painted back to front, so shadows come first. The glyph shapes use fixed
 * coordinates on a 128 × 128 canvas with y growing downwards, and a lookup by name picks which one
 * to paint.
 */
#include "game/assets/menu_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/assets/pixmap.h"

namespace mk::game::sprites {

namespace {

using Shape = std::function<float(float, float)>;

// A glyph drawn with a soft dark outline first, so it reads on light and dark buttons alike.
std::shared_ptr<Texture> glyphOf(const Shape& shape) {
    Pixmap p(128, 128);
    // The shadow is the same shape moved 1.5 right and 2.5 down; subtracting 1.5 from the distance
    // also grows it by that much on every side. It must be painted before the white shape, which
    // then covers all but its edge.
    p.paint([&](float x, float y) { return shape(x - 1.5f, y - 2.5f) - 1.5f; }, Color{0, 0, 0, 0.35f});
    p.paint(shape, Color::white());
    return p.toTexture();
}

float gear(float x, float y) {
    const float c = 64, a = std::atan2(y - c, x - c), d = std::hypot(x - c, y - c);
    // Eight teeth: the rim radius steps between 36 and 48 with softened flanks.
    const float teeth = std::clamp(std::cos(a * 8.f) * 3.f, -1.f, 1.f) * 0.5f + 0.5f;
    const float outer = d - (37.f + 11.f * teeth);
    // The second term cuts the hub hole. At d = 10 it is 5, so the point is outside; at d = 30 it
    // is -15 and the rim distance decides.
    return std::max(outer, -(d - 15.f));
}

float back(float x, float y) {
    float d = sdf::segment(x, y, 30, 64, 98, 64, 8);
    d = std::min(d, sdf::segment(x, y, 30, 64, 62, 32, 8));
    return std::min(d, sdf::segment(x, y, 30, 64, 62, 96, 8));
}

float speaker(float x, float y) {
    float body = sdf::roundBox(x, y, 34, 64, 12, 16, 3);
    // The cone: a trapezoid from the box to a tall mouth.
    const float t = std::clamp((x - 40.f) / 26.f, 0.f, 1.f);
    // The half height grows from 16 at x = 40, matching the box, to 38 at the mouth, x = 66.
    const float half = 16.f + 22.f * t;
    float cone = std::max(std::max(40.f - x, x - 66.f), std::fabs(y - 64.f) - half);
    float waves = 1e9f;
    for (float r : {38.f, 56.f}) {
        // Each wave is a band 9 pixels thick around its radius. The point (96, 64) lies on the 38
        // ring: ring is -4.5 and wedge is far below zero, so it is painted.
        float ring = std::fabs(sdf::circle(x, y, 58, 64, r)) - 4.5f;
        float wedge = std::fabs(y - 64.f) - (x - 58.f) * 0.9f;  // only the part facing right
        waves = std::min(waves, std::max(ring, std::max(wedge, 58.f - x)));
    }
    return std::min(std::min(body, cone), waves);
}

float note(float x, float y) {
    float heads = std::min(sdf::circle(x, y, 38, 96, 13), sdf::circle(x, y, 88, 84, 13));
    float stems = std::min(sdf::segment(x, y, 49, 96, 49, 30, 4.5f), sdf::segment(x, y, 99, 84, 99, 18, 4.5f));
    float beam = sdf::segment(x, y, 49, 34, 99, 22, 8);
    return std::min(heads, std::min(stems, beam));
}

float play(float x, float y) {
    // The triangle (40, 24), (40, 104), (104, 64) as three half-planes, corners rounded by 3.
    const float len = std::hypot(40.f, 64.f);
    // Dividing by the length of the slanted edge turns the cross product into a distance in
    // pixels, which makes it comparable with 40 - x in the max below.
    const float upper = ((x - 40.f) * 40.f - (y - 24.f) * 64.f) / len;
    const float lower = ((x - 40.f) * 40.f + (y - 104.f) * 64.f) / len;
    return std::max(40.f - x, std::max(upper, lower)) + 3.f;
}

float grid(float x, float y) {
    float d = 1e9f;
    for (float cx : {42.f, 86.f})
        for (float cy : {42.f, 86.f}) d = std::min(d, sdf::roundBox(x, y, cx, cy, 17, 17, 5));
    return d;
}

float chevrons(float x, float y) {
    float d = 1e9f;
    for (float top : {26.f, 54.f, 82.f}) {
        d = std::min(d, sdf::segment(x, y, 24, top, 64, top + 22, 8));
        d = std::min(d, sdf::segment(x, y, 64, top + 22, 104, top, 8));
    }
    return d;
}

// Taking fabs of the star's distance keeps only a band 5 pixels to each side of its edge.
float rate(float x, float y) { return std::fabs(sdf::star(x, y, 64, 66, 50, 0.45f)) - 5.f; }

}  // namespace

std::shared_ptr<Texture> tile(int size) {
    // Three layers: shadow, mid-grey rim, light face. The face sits 2 pixels higher and is
    // smaller, so at size 128 the rim spans y 5 to 123 and the face 7 to 117, leaving 2 pixels of
    // rim on top and a 6 pixel lip below. The insets are fixed pixels while the corner radius
    // scales with size.
    Pixmap p(size, size);
    const float s = static_cast<float>(size), r = s * 0.2f;
    p.paint([=](float x, float y) { return sdf::roundBox(x, y, s / 2, s / 2 + 3, s / 2 - 3, s / 2 - 4, r); }, Color{0, 0, 0, 0.35f});
    p.paint([=](float x, float y) { return sdf::roundBox(x, y, s / 2, s / 2, s / 2 - 4, s / 2 - 5, r); }, Color{0.5f, 0.5f, 0.53f, 1});
    p.paint([=](float x, float y) { return sdf::roundBox(x, y, s / 2, s / 2 - 2, s / 2 - 7, s / 2 - 9, r - 3); },
            [=](float, float y) {
                const float g = 1.f - 0.25f * (y / s);
                return Color{g, g, g, 1};
            });
    return p.toTexture();
}

std::shared_ptr<Texture> toggleSwitch(bool on) {
    Pixmap p(128, 64);
    p.paint([](float x, float y) { return sdf::roundBox(x, y, 64, 33, 60, 28, 28); }, Color{0, 0, 0, 0.4f});
    p.paint([](float x, float y) { return sdf::roundBox(x, y, 64, 32, 58, 26, 26); },
            on ? Color{0.22f, 0.62f, 0.3f, 1} : Color{0.32f, 0.33f, 0.35f, 1});
    // Either position leaves 5 pixels between knob and track: on, the knob reaches x = 117 and the
    // track ends at 122.
    const float kx = on ? 96.f : 32.f;
    p.paint([=](float x, float y) { return sdf::circle(x, y, kx + 1, 35, 22); }, Color{0, 0, 0, 0.3f});
    p.paint([=](float x, float y) { return sdf::circle(x, y, kx, 32, 21); }, Color{0.96f, 0.95f, 0.92f, 1});
    return p.toTexture();
}

// Paints a new texture on every call, so a caller that needs a glyph often should keep the result.
std::shared_ptr<Texture> glyph(const std::string& name) {
    static const std::pair<const char*, Shape> shapes[] = {
        {"gear", gear}, {"back", back}, {"sound", speaker}, {"music", note},
        {"play", play}, {"grid", grid}, {"rate", rate}, {"chevrons", chevrons},
    };
    for (const auto& [n, s] : shapes)
        if (name == n) return glyphOf(s);
    return Pixmap(128, 128).toTexture();
}

std::shared_ptr<Texture> shadeLeft() {
    Pixmap p(256, 8);
    p.fill([](float u, float) {
        const float a = std::clamp(1.f - u, 0.f, 1.f);
        // The smoothstep a * a * (3 - 2a) eases both ends, so no hard edge shows where the shade
        // runs out. Opacity is 0.78 at the left and 0.39 halfway.
        return Color{0.02f, 0.03f, 0.04f, 0.78f * a * a * (3.f - 2.f * a)};
    });
    return p.toTexture();
}

std::shared_ptr<Texture> vignette() {
    Pixmap p(256, 256);
    p.fill([](float u, float v) {
        const float dx = (u - 0.5f) * 2.f, dy = (v - 0.5f) * 2.f;
        // Weighting dx by 0.8 makes the left and right edges darken a little less than the top and
        // bottom.
        const float d = std::sqrt(dx * dx * 0.8f + dy * dy);
        const float a = std::clamp((d - 0.45f) / 0.9f, 0.f, 1.f);
        // Heavier at the bottom, where the menus put their buttons.
        const float floor = std::clamp((v - 0.55f) * 1.3f, 0.f, 0.5f);
        // The cap matters in the bottom corners, where the two terms add up to about 1.33. The
        // middle of the bottom edge gets about 0.82, the middle of the top edge about 0.32.
        return Color{0.02f, 0.03f, 0.04f, std::min(0.9f, a * a * 0.85f + floor)};
    });
    return p.toTexture();
}

}  // namespace mk::game::sprites
