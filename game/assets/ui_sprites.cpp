/*
 * Paints the interface sprites on the CPU from signed-distance shapes and returns each as a
 * texture. A sprite function makes a Pixmap, lays shapes on it from back to front (shadow or
 * outline, body, highlight) and converts it at the end, so the order of the paint calls is the
 * stacking order. Shapes combine through their distances: std::min joins two, std::max keeps their
 * overlap, std::fabs(d) - w turns an outline into a band, and d - w grows a shape by w pixels.
 * Nothing is cached here, so each call paints afresh.
 */
#include "game/assets/ui_sprites.h"

#include <algorithm>
#include <cmath>

#include "game/assets/pixmap.h"

namespace mk::game::sprites {

namespace {

// The two lighter golds are the ends of the gradients on the lock, star and coin, and the dark one
// lies beneath them as the rim, so a change here shifts all three sprites together.
const Color kGoldLight{1.0f, 0.88f, 0.36f, 1};
const Color kGold{0.96f, 0.70f, 0.12f, 1};
const Color kGoldDark{0.66f, 0.42f, 0.05f, 1};

}  // namespace

std::shared_ptr<Texture> button(int w, int h) {
    Pixmap p(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The corner radius follows the height (96 gives 26.88), but the insets below are fixed
    // pixels, so the border keeps its thickness at other sizes and takes up more of a small
    // button.
    const float r = fh * 0.28f;
    // Drop shadow, then the face with a vertical gradient, then a glossy top band.
    p.paint([=](float x, float y) { return sdf::roundBox(x, y, fw / 2, fh / 2 + 3, fw / 2 - 3, fh / 2 - 5, r); }, Color{0, 0, 0, 0.35f});
    // This grey shape stays visible only where the face above leaves it uncovered. At 256 × 96 it
    // spans y 6 to 90 and the face y 8 to 84, which leaves 2 px on top, 3 px at the sides and 6 px
    // below: the heavier lower edge.
    p.paint([=](float x, float y) { return sdf::roundBox(x, y, fw / 2, fh / 2, fw / 2 - 4, fh / 2 - 6, r); }, Color{0.55f, 0.55f, 0.58f, 1});
    p.paint([=](float x, float y) { return sdf::roundBox(x, y, fw / 2, fh / 2 - 2, fw / 2 - 7, fh / 2 - 10, r - 3); },
            [=](float, float y) {
                // Measured over the whole image, not the face: from y 8 to 84 of 96 the grey runs
                // from about 0.98 down to 0.81.
                float t = y / fh;
                float g = 1.0f - 0.22f * t;
                return Color{g, g, g, 1};
            });
    // The radius equals the half height, so the highlight is a pill with fully round ends.
    p.paint([=](float x, float y) { return sdf::roundBox(x, y, fw / 2, fh * 0.3f, fw / 2 - 14, fh * 0.14f, fh * 0.14f); }, Color{1, 1, 1, 0.35f});
    return p.toTexture();
}

std::shared_ptr<Texture> panel(int size) {
    Pixmap p(size, size);
    const float s = static_cast<float>(size);
    // The border is what the dark fill leaves uncovered: the half sizes differ by 3, so it is 3 px
    // wide at any size, while the corner radii scale with the sprite.
    p.paint([=](float x, float y) { return sdf::roundBox(x, y, s / 2, s / 2, s / 2 - 1, s / 2 - 1, s * 0.12f); }, Color{0.85f, 0.85f, 0.85f, 0.9f});
    p.paint([=](float x, float y) { return sdf::roundBox(x, y, s / 2, s / 2, s / 2 - 4, s / 2 - 4, s * 0.1f); }, Color{0.08f, 0.09f, 0.1f, 0.82f});
    return p.toTexture();
}

std::shared_ptr<Texture> lock(int size) {
    Pixmap p(size, size);
    // Coordinates below are laid out on a 128-unit square and multiplied by s, so the lock keeps
    // its proportions at other sizes.
    const float s = static_cast<float>(size) / 128.f;
    // Shackle: a thick arc (ring clipped to the upper half) and two legs.
    auto shackle = [=](float x, float y) {
        // A circle of radius 25 turned into a band 7 to either side, covering radii 18 to 32
        // around (64, 52).
        float ring = std::fabs(sdf::circle(x, y, 64 * s, 52 * s, 25 * s)) - 7 * s;
        float clip = y - 54 * s;  // keep above the legs' top
        // The legs span x 32 to 46 and 82 to 96, exactly where the ring crosses its own centre
        // line (64 ± 18 to 32), so arc and legs join without a step. Move them together with the
        // ring's radius or thickness.
        float legs = std::min(sdf::roundBox(x, y, 39 * s, 64 * s, 7 * s, 12 * s, 1), sdf::roundBox(x, y, 89 * s, 64 * s, 7 * s, 12 * s, 1));
        return std::min(std::max(ring, clip), legs);
    };
    // Subtracting from the sample point moves the shape the other way, so the shadow falls 2 units
    // right and 3 down.
    p.paint([=](float x, float y) { return shackle(x - 2 * s, y - 3 * s); }, Color{0, 0, 0, 0.35f});
    p.paint(shackle, [=](float x, float) {
        // A sheen across the metal: brightest at t = 0.35, which is x = 55.6 units, and fading to
        // either side, down to about 0.62 at the right end.
        float t = std::clamp((x / s - 36) / 56.f, 0.f, 1.f);
        float g = 0.78f - 0.25f * std::fabs(t - 0.35f);
        return Color{g, g, g + 0.03f, 1};
    });
    // The body starts at y 58 while the legs run on to y 76. It has to be painted after the
    // shackle to hide their lower ends.
    auto body = [=](float x, float y) { return sdf::roundBox(x, y, 64 * s, 88 * s, 40 * s, 30 * s, 9 * s); };
    p.paint([=](float x, float y) { return body(x - 2 * s, y - 3 * s); }, Color{0, 0, 0, 0.4f});
    p.paint(body, kGoldDark);
    p.paint([=](float x, float y) { return sdf::roundBox(x, y, 64 * s, 86 * s, 36 * s, 26 * s, 7 * s); },
            [=](float, float y) { return lerp(kGoldLight, kGold, (y / s - 60) / 50.f); });
    // Keyhole: a circle and a tapering slot.
    p.paint([=](float x, float y) {
        return std::min(sdf::circle(x, y, 64 * s, 82 * s, 7 * s), sdf::segment(x, y, 64 * s, 84 * s, 64 * s, 100 * s, 3.5f * s));
    }, Color{0.25f, 0.15f, 0.02f, 1});
    return p.toTexture();
}

std::shared_ptr<Texture> star(bool filled, int size) {
    Pixmap p(size, size);
    const float c = static_cast<float>(size) / 2.f, r = static_cast<float>(size) * 0.47f;
    // The empty socket is two flat greys, the smaller star over the larger leaving a rim. It
    // shares centre and radius with the filled star, so swapping one for the other does not shift
    // the outline.
    if (!filled) {
        p.paint([=](float x, float y) { return sdf::star(x, y, c, c + 2, r, 0.45f); }, Color{0.2f, 0.2f, 0.22f, 0.75f});
        p.paint([=](float x, float y) { return sdf::star(x, y, c, c + 2, r * 0.82f, 0.45f); }, Color{0.38f, 0.38f, 0.4f, 0.85f});
        return p.toTexture();
    }
    p.paint([=](float x, float y) { return sdf::star(x - 2, y - 3, c, c + 2, r, 0.45f); }, Color{0, 0, 0, 0.35f});
    p.paint([=](float x, float y) { return sdf::star(x, y, c, c + 2, r, 0.45f); }, kGoldDark);
    // Bevel: lighter toward the top-left, darker bottom-right.
    p.paint([=](float x, float y) { return sdf::star(x, y, c, c + 2, r * 0.84f, 0.45f); }, [=](float x, float y) {
        // Projects the point on the top-left to bottom-right diagonal: the centre gives 0.5, half
        // a radius left and up gives 0, half a radius right and down gives 1. The clamp holds the
        // colour steady beyond that.
        float t = std::clamp(((x - c) + (y - c)) / (2.f * r) + 0.5f, 0.f, 1.f);
        return lerp(kGoldLight, kGold, t);
    });
    p.paint([=](float x, float y) { return sdf::circle(x, y, c - r * 0.22f, c - r * 0.18f, r * 0.1f); }, Color{1, 1, 0.9f, 0.6f});
    return p.toTexture();
}

std::shared_ptr<Texture> coin(int size) {
    Pixmap p(size, size);
    // The radius leaves room for the shifted shadow: at 128 it is 58.88, so the shadow's lowest
    // point is 67 + 58.88 = 125.88, still inside the image.
    const float c = static_cast<float>(size) / 2.f, r = static_cast<float>(size) * 0.46f;
    p.paint([=](float x, float y) { return sdf::circle(x, y, c + 2, c + 3, r); }, Color{0, 0, 0, 0.35f});
    p.paint([=](float x, float y) { return sdf::circle(x, y, c, c, r); }, kGoldDark);
    p.paint([=](float x, float y) { return sdf::circle(x, y, c, c, r * 0.9f); }, [=](float x, float y) {
        return lerp(kGoldLight, kGold, std::clamp(((x - c) + (y - c)) / (2.f * r) + 0.5f, 0.f, 1.f));
    });
    // The raised rim line: a band from 0.715 to 0.765 of the radius.
    p.paint([=](float x, float y) { return std::fabs(sdf::circle(x, y, c, c, r * 0.74f)) - r * 0.025f; }, Color{0.72f, 0.48f, 0.06f, 0.9f});
    // The dark star sits a pixel lower and slightly larger than the light one painted next, which
    // moves up and left. The sliver left at the lower right reads as the stamp's shaded edge.
    p.paint([=](float x, float y) { return sdf::star(x, y, c, c + 1, r * 0.52f, 0.45f); }, kGoldDark);
    p.paint([=](float x, float y) { return sdf::star(x, y, c - 1, c, r * 0.5f, 0.45f); }, Color{1.f, 0.84f, 0.3f, 1});
    return p.toTexture();
}

std::shared_ptr<Texture> health(int size) {
    Pixmap p(size, size);
    const float c = static_cast<float>(size) / 2.f, s = static_cast<float>(size) * 0.95f;
    p.paint([=](float x, float y) { return sdf::heart(x - 2, y - 3, c, c, s); }, Color{0, 0, 0, 0.35f});
    p.paint([=](float x, float y) { return sdf::heart(x, y, c, c, s); }, Color{0.55f, 0.03f, 0.05f, 1});
    // Smaller and a pixel higher than the dark heart beneath, so the dark rim is thicker at the
    // bottom.
    p.paint([=](float x, float y) { return sdf::heart(x, y, c, c - 1, s * 0.88f); }, [=](float, float y) {
        return lerp(Color{1.f, 0.3f, 0.3f, 1}, Color{0.82f, 0.06f, 0.08f, 1}, y / static_cast<float>(size));
    });
    p.paint([=](float x, float y) { return sdf::circle(x, y, c - s * 0.25f, c - s * 0.14f, s * 0.08f); }, Color{1, 1, 1, 0.55f});
    return p.toTexture();
}

namespace {

// The scope's reticle: posts from the rim, the fine crosshair, mil dots and range ticks, in ink.
void paintReticle(Pixmap& p, int size, Color ink) {
    // Sizes are fractions of the image or multiples of u, which is 1 at 1024 pixels, so both
    // textures drawn through here have the same lines when their sizes match. The centre and lens
    // formulas must stay equal to those in scope(), or the reticle drifts off the lens.
    const float fs = static_cast<float>(size);
    const float c = std::floor(fs / 2.f) + 0.5f, lens = fs * 0.49f;
    // The fine line stops thinning at a half width of 0.7 px, which takes over below about 597
    // pixels. Otherwise it would fade out on small textures.
    const float u = fs / 1024.f;
    // Thick posts from the rim to a third of the way in, then the fine crosshair to the centre.
    const float post = 7.f * u, fine = std::max(1.2f * u, 0.7f), gapIn = lens * 0.36f;
    // Truncates, which equals rounding down only for values that are not negative; the pixel
    // positions passed in here are.
    auto near = [](float v) { return static_cast<int>(v); };
    // The lines only touch a cross-shaped band; paint the horizontal and vertical arms
    // separately so the rest of the big image is not visited.
    const int band = near(post) + 3;
    // Union of three thick posts, a thinner one at the top and the two fine lines, which span the
    // gap between the posts.
    auto lines = [=](float x, float y) {
        float d = 1e9f;
        d = std::min(d, sdf::segment(x, y, c - lens, c, c - gapIn, c, post));
        d = std::min(d, sdf::segment(x, y, c + gapIn, c, c + lens, c, post));
        d = std::min(d, sdf::segment(x, y, c, c + gapIn, c, c + lens, post));
        d = std::min(d, sdf::segment(x, y, c, c - lens, c, c - gapIn, post * 0.6f));
        d = std::min(d, sdf::segment(x, y, c - gapIn, c, c + gapIn, c, fine));
        d = std::min(d, sdf::segment(x, y, c, c - gapIn, c, c + gapIn, fine));
        return d;
    };
    // The horizontal arm takes the full-width band, centre included; the two vertical calls start
    // where it ends. The rectangles meet without overlapping, so soft edge pixels at the crossing
    // are not inked twice.
    p.paintIn(0, near(c) - band, size, near(c) + band + 1, lines, ink);
    p.paintIn(near(c) - band, 0, near(c) + band + 1, near(c) - band, lines, ink);
    p.paintIn(near(c) - band, near(c) + band + 1, near(c) + band + 1, size, lines, ink);
    // Mil dots along both fine lines and small range ticks below the centre.
    const float step = gapIn / 5.f;
    // Each pass puts one dot on the horizontal line and one on the vertical at the same offset. At
    // 1024 the step is about 36 px, so the outermost dots lie 144 px out, short of the posts at
    // 181. Zero is skipped to keep the aim point clear.
    for (int i = -4; i <= 4; ++i) {
        if (i == 0) continue;
        float o = static_cast<float>(i) * step;
        // Half the side of the box visited, 2 px more than the dot's radius so its soft edge is
        // not cut off.
        int r = near(3.f * u) + 2;
        p.paintIn(near(c + o) - r, near(c) - r, near(c + o) + r + 1, near(c) + r + 1, [=](float x, float y) { return sdf::circle(x, y, c + o, c, 3.f * u); }, ink);
        p.paintIn(near(c) - r, near(c + o) - r, near(c) + r + 1, near(c + o) + r + 1, [=](float x, float y) { return sdf::circle(x, y, c, c + o, 3.f * u); }, ink);
    }
    for (int i = 1; i <= 4; ++i) {
        // Ticks lie halfway between the dots and widen downward: at 1024 the first is 18 px below
        // the centre with a half width of 6 px, the fourth 126 px below with 11.6.
        float y0 = c + static_cast<float>(i) * step - step * 0.5f, half = step * (0.12f + 0.05f * static_cast<float>(i));
        p.paintIn(near(c - half) - 2, near(y0) - 3, near(c + half) + 3, near(y0) + 4, [=](float x, float y) { return sdf::segment(x, y, c - half, y0, c + half, y0, fine * 0.8f); }, ink);
    }
}

}  // namespace

std::shared_ptr<Texture> scope(int size) {
    Pixmap p(size, size, Color{0, 0, 0, 1});
    const float fs = static_cast<float>(size);
    // The centre sits on a pixel centre so the fine lines land crisply on one row and column.
    const float c = std::floor(fs / 2.f) + 0.5f, lens = fs * 0.49f;
    // The lens: clear in the middle, darkening toward the rim (the eye-box vignette), black out.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The half pixel added measures from pixel centres, so the middle pixel has a distance
            // of exactly 0.
            float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
            float inside = std::clamp(lens - d + 0.5f, 0.f, 1.f);
            float vignette = std::clamp((d - lens * 0.78f) / (lens * 0.22f), 0.f, 1.f);
            // Opacity of the black: 0 in the middle, about 0.21 halfway through the vignette, 0.85
            // at the inner rim and 1 outside. Squaring the vignette makes it start gently, and
            // inside softens the rim over one pixel.
            float a = 1.f - inside * (1.f - 0.85f * vignette * vignette);
            p.set(x, y, Color{0, 0, 0, a});
        }
    // Has to follow the loop above, which writes every pixel of the image.
    paintReticle(p, size, Color{0.02f, 0.02f, 0.02f, 1});
    auto near = [](float v) { return static_cast<int>(v); };
    // A faint red centre dot, the aim point.
    p.paintIn(near(c) - 8, near(c) - 8, near(c) + 9, near(c) + 9, [=](float x, float y) { return sdf::circle(x, y, c, c, 2.2f * fs / 1024.f); }, Color{0.9f, 0.1f, 0.05f, 0.9f});
    return p.toTexture();
}

std::shared_ptr<Texture> scopeReticle(int size) {
    Pixmap p(size, size);
    // White ink, so a tint gives the final colour. The red aim dot belongs to scope() and is not
    // repeated here.
    paintReticle(p, size, Color::white());
    return p.toTexture();
}

std::shared_ptr<Texture> crosshair(int size) {
    Pixmap p(size, size);
    const float c = static_cast<float>(size) / 2.f, s = static_cast<float>(size) / 64.f;
    auto shape = [=](float x, float y) {
        float d = sdf::circle(x, y, c, c, 1.8f * s);
        d = std::min(d, sdf::segment(x, y, c - 26 * s, c, c - 7 * s, c, 1.2f * s));
        d = std::min(d, sdf::segment(x, y, c + 7 * s, c, c + 26 * s, c, 1.2f * s));
        d = std::min(d, sdf::segment(x, y, c, c - 26 * s, c, c - 7 * s, 1.2f * s));
        d = std::min(d, sdf::segment(x, y, c, c + 7 * s, c, c + 26 * s, 1.2f * s));
        return d;
    };
    // A dark outline keeps it readable on bright sky.
    p.paint([=](float x, float y) { return shape(x, y) - 1.2f * s; }, Color{0, 0, 0, 0.5f});
    p.paint(shape, Color::white());
    return p.toTexture();
}

std::shared_ptr<Texture> hitMarker(bool head, int size) {
    Pixmap p(size, size);
    const float c = static_cast<float>(size) / 2.f, s = static_cast<float>(size) / 64.f;
    // Four strokes on the diagonals in the outer part of the square, leaving the middle to the
    // reticle and the kill's points; a head shot closes them in a ring.
    const float w = (head ? 1.6f : 1.2f) * s;
    auto shape = [=](float x, float y) {
        float d = 1e9f;
        for (float dx : {-1.f, 1.f})
            for (float dy : {-1.f, 1.f})
                d = std::min(d, sdf::segment(x, y, c + dx * 16 * s, c + dy * 16 * s, c + dx * 21 * s, c + dy * 21 * s, w));
        // The ring is nearly as large as the sprite allows: 29 plus 1.3 of line plus 1.4 of
        // outline is 31.7 of 32 units. Enlarging any of them cuts it at the edges.
        if (head) d = std::min(d, std::fabs(sdf::circle(x, y, c, c, 29 * s)) - 1.3f * s);
        return d;
    };
    p.paint([=](float x, float y) { return shape(x, y) - 1.4f * s; }, Color{0, 0, 0, 0.55f});
    p.paint(shape, Color::white());
    return p.toTexture();
}

std::shared_ptr<Texture> hand(int size, bool tapping) {
    Pixmap p(size, size);
    const float s = static_cast<float>(size) / 128.f;
    // A hand pointing up with its index finger: finger, fist with three folded fingers, thumb.
    auto shape = [=](float x, float y) {
        // The finger is a capsule whose tip is centred on (56, 16). The tap rings at the end use
        // the same point, so move both together.
        float d = sdf::segment(x, y, 56 * s, 16 * s, 56 * s, 70 * s, 9 * s);
        d = std::min(d, sdf::roundBox(x, y, 70 * s, 88 * s, 25 * s, 22 * s, 11 * s));
        d = std::min(d, sdf::circle(x, y, 75 * s, 66 * s, 9 * s));
        d = std::min(d, sdf::circle(x, y, 90 * s, 70 * s, 8.5f * s));
        d = std::min(d, sdf::circle(x, y, 100 * s, 78 * s, 8 * s));
        d = std::min(d, sdf::segment(x, y, 47 * s, 96 * s, 33 * s, 76 * s, 8 * s));
        return d;
    };
    auto cuff = [=](float x, float y) { return sdf::roundBox(x, y, 71 * s, 114 * s, 24 * s, 8 * s, 3 * s); };
    // Growing the union of hand and cuff gives one outline around both, with no dark line where
    // they meet.
    p.paint([=](float x, float y) { return std::min(shape(x, y), cuff(x, y)) - 3 * s; }, Color{0.15f, 0.09f, 0.05f, 0.9f});
    p.paint(shape, [=](float x, float) {
        float g = 1.0f - 0.12f * std::clamp((x / s - 40) / 60.f, 0.f, 1.f);
        return Color{1.0f * g, 0.80f * g, 0.62f * g, 1};
    });
    // Painted after the hand because the fist reaches y 110 and the cuff starts at y 106; the cuff
    // must cover that overlap.
    p.paint(cuff, Color{0.92f, 0.92f, 0.95f, 1});
    if (tapping) {
        // Two rings round the fingertip: the touch going down.
        for (float r : {13.f, 22.f})
            p.paint([=](float x, float y) { return std::fabs(sdf::circle(x, y, 56 * s, 16 * s, r * s)) - 2.2f * s; },
                    Color{1, 1, 1, r < 20.f ? 0.95f : 0.6f});
    }
    return p.toTexture();
}

}  // namespace mk::game::sprites
