/*
 * Paints images on the CPU as float colours and converts the finished image to a texture. A
 * painting pass evaluates a distance function at the pixel centres, turns the distance into
 * coverage and blends the colour over what is already there, so later shapes cover earlier ones.
 * The sdf functions supply such distances.
 */
#include "game/assets/pixmap.h"

#include <algorithm>
#include <cmath>

namespace mk::game {

// Sizes below 1 become 1, so fill() never divides by zero. px_ is sized from the clamped members,
// which relies on w_ and h_ being declared before it.
Pixmap::Pixmap(int w, int h, Color fill) : w_(std::max(1, w)), h_(std::max(1, h)), px_(static_cast<size_t>(w_) * h_, fill) {}

void Pixmap::fill(const std::function<Color(float, float)>& f) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            set(x, y, f((static_cast<float>(x) + 0.5f) / static_cast<float>(w_),
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(h_)));
}

void Pixmap::paint(const std::function<float(float, float)>& d, Color c) {
    paint(d, [c](float, float) { return c; });
}

void Pixmap::paint(const std::function<float(float, float)>& d, const std::function<Color(float, float)>& colour) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Distance 0 gives half coverage, -0.5 or less gives full, 0.5 or more gives none.
            float cover = std::clamp(0.5f - d(px, py), 0.f, 1.f);
            if (cover <= 0.f) continue;
            Color c = colour(px, py);
            c.a *= cover;
            set(x, y, over(at(x, y), c));
        }
}

void Pixmap::paintIn(int x0, int y0, int x1, int y1, const std::function<float(float, float)>& d, Color c) {
    // at() and set() do no bounds check, so the box is clipped first; one wholly outside the image
    // leaves the loops empty.
    x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(w_, x1), y1 = std::min(h_, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float cover = std::clamp(0.5f - d(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.f, 1.f);
            if (cover <= 0.f) continue;
            Color k = c;
            k.a *= cover;
            set(x, y, over(at(x, y), k));
        }
}

std::shared_ptr<Texture> Pixmap::toTexture(TextureFilter filter) const {
    std::vector<uint8_t> bytes(px_.size() * 4);
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (size_t i = 0; i < px_.size(); ++i) {
        bytes[i * 4 + 0] = b(px_[i].r);
        bytes[i * 4 + 1] = b(px_[i].g);
        bytes[i * 4 + 2] = b(px_[i].b);
        bytes[i * 4 + 3] = b(px_[i].a);
    }
    return Texture::create(w_, h_, bytes.data(), filter);
}

Color over(Color dst, Color src) {
    float a = src.a + dst.a * (1.f - src.a);
    // The colours are divided by this alpha, so a result close to transparent returns before the
    // division.
    if (a <= 1e-6f) return Color::clear();
    // Two half-transparent colours give alpha 0.75 and a mix of 2/3 src and 1/3 dst.
    auto ch = [&](float s, float d) { return (s * src.a + d * dst.a * (1.f - src.a)) / a; };
    return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), a};
}

namespace sdf {

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float roundBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    // Measures to a box shrunk by r, then takes r off again, which rounds the corners.
    float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - r;
}

float segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // A zero-length segment keeps t = 0 and becomes a disc around a.
    float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.f, 1.f) : 0.f;
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

float star(float x, float y, float cx, float cy, float r, float inner) {
    // Inside test against the ten-cornered outline, distance to its nearest edge.
    float vx[10], vy[10];
    for (int i = 0; i < 10; ++i) {
        // Corners are 36° apart from -90°, which is the top as y grows downward; even ones are
        // outer tips.
        float a = -kPi / 2.f + static_cast<float>(i) * kPi / 5.f;
        float rr = (i % 2 == 0) ? r : r * inner;
        vx[i] = cx + rr * std::cos(a);
        vy[i] = cy + rr * std::sin(a);
    }
    float d = 1e9f;
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        d = std::min(d, segment(x, y, vx[j], vy[j], vx[i], vy[i], 0.f));
        // Each crossed edge flips the state. The first test also ensures the two y values differ,
        // so the division is defined.
        if (((vy[i] > y) != (vy[j] > y)) && (x < (vx[j] - vx[i]) * (y - vy[i]) / (vy[j] - vy[i]) + vx[i])) inside = !inside;
    }
    return inside ? -d : d;
}

float heart(float x, float y, float cx, float cy, float s) {
    // Two circles over a rotated square: the classic heart, point down (y grows downward).
    float u = (x - cx) / s, v = (y - cy) / s;
    float dl = std::hypot(u + 0.25f, v + 0.12f) - 0.27f;
    float dr = std::hypot(u - 0.25f, v + 0.12f) - 0.27f;
    // The lower point: a triangle-ish wedge as a rotated box.
    float c = std::cos(kPi / 4.f), sn = std::sin(kPi / 4.f);
    // The square's half side is 0.3, so turned by 45° its lowest corner is at v = 0.02 + 0.42 =
    // 0.44.
    float ru = (u * c - (v - 0.02f) * sn), rv = (u * sn + (v - 0.02f) * c);
    float qx = std::fabs(ru) - 0.3f, qy = std::fabs(rv) - 0.3f;
    float db = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f);
    return std::min({dl, dr, db}) * s;
}

}  // namespace sdf

}  // namespace mk::game
