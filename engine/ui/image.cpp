/*
 * Draws an image as one quad, nine quads or a triangle fan, depending on its type and fill.
 * Image::draw picks the active sprite, multiplies the colour by the tint and then chooses the
 * shape. Sliced images go to drawSliced and partial radial fills to drawRadial, while the
 * remaining cases are drawn in place. Partial fills cut the uv rectangle along with the screen
 * rectangle, so the sprite is uncovered and not squeezed.
 */
#include "engine/ui/image.h"

#include <vector>

#include "engine/render/renderer2d.h"

namespace mk {

namespace {

// Radial fill in a unit square [-1,1]²: the swept region is a fan from the centre whose rim
// follows the square's edges, so it needs a vertex at every corner the sweep passes.
void drawRadial(Renderer2D& out, const Rect& r, const Rect& uv, const Texture* tex, Color c,
                int origin, bool clockwise, float fill) {
    static const Vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    // The double modulo keeps the index within 0..3 for negative origins too: -1 gives (-1 + 4) %
    // 4 = 3, the left edge.
    const Vec2 d0 = kStart[((origin % 4) + 4) % 4];
    const float sweep = fill * 360.f;
    // Turns the start direction by deg, then divides by its larger component to push it out to the
    // square's edge. From the bottom (0,-1), 45 degrees clockwise gives (-0.707,-0.707), which
    // becomes the corner (-1,-1). A turned unit vector has a component of at least 0.707, so the
    // division is sound.
    auto rimAt = [&](float deg) {
        const float a = (clockwise ? -deg : deg) * kDeg2Rad;
        const float cs = std::cos(a), sn = std::sin(a);
        const Vec2 d{d0.x * cs - d0.y * sn, d0.x * sn + d0.y * cs};
        const float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{d.x / m, d.y / m};
    };
    // One pair of fractions places the vertex in both the rectangle and the uv region, which keeps
    // the picture still while the sweep grows.
    auto vert = [&](Vec2 q) {
        const float u = (q.x + 1) * 0.5f, v = (q.y + 1) * 0.5f;
        return Vertex2D{{r.x + u * r.width, r.y + v * r.height},
                        {uv.x + u * uv.width, uv.y + v * uv.height}, c};
    };
    std::vector<float> stops{0.f};
    // Sweeps start at the middle of an edge, so corners lie at 45 degrees and every 90 after it. A
    // fill of 0.5 sweeps 180 and gives the stops 0, 45, 135, 180: three triangles.
    for (float corner : {45.f, 135.f, 225.f, 315.f})
        if (corner < sweep) stops.push_back(corner);
    stops.push_back(sweep);
    std::vector<Vertex2D> tris;
    tris.reserve(stops.size() * 3);
    const Vertex2D centre = vert({0, 0});
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        tris.push_back(centre);
        tris.push_back(vert(rimAt(stops[i])));
        tris.push_back(vert(rimAt(stops[i + 1])));
    }
    out.drawTriangles(tris.data(), tris.size(), tex);
}

// Nine quads: corners at their size, edges stretched one way, the middle both ways. Borders
// wider than the rectangle shrink in proportion so opposite edges meet.
void drawSliced(Renderer2D& out, const Rect& r, const Sprite& s, float scale, Color c) {
    // The sprite must have a texture; draw() checks this before calling.
    const Texture* tex = s.texture.get();
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    float l = s.border.x * scale, b = s.border.y * scale, rt = s.border.z * scale, t = s.border.w * scale;
    // Both sides shrink by the same factor: borders of 30 and 10 in a width of 20 get k = 0.5 and
    // become 15 and 5. The test for a positive sum keeps the division away from zero.
    if (l + rt > r.width && l + rt > 0) {
        const float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    const Rect& uv = s.uv;
    // Uses the unscaled borders, in texels, so a border shrunk above still shows its whole strip
    // of the texture.
    const float us[4] = {uv.x, uv.x + s.border.x / tw, uv.xMax() - s.border.z / tw, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + s.border.y / th, uv.yMax() - s.border.w / th, uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // A border of zero, or borders that meet, leave rows or columns with no area.
            if (q.empty()) continue;
            out.drawQuad(q, Rect{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, tex, c);
        }
}

}  // namespace

void Image::draw(UiDrawContext& ctx, const Rect& r, Color tint) {
    const Sprite& s = activeSprite();
    const Texture* tex = s.texture.get();
    const Rect uv = s.uv;
    const Color c = color * tint;
    // A Sliced image lacking a texture or a border has nothing to keep unstretched and falls
    // through to the plain quad.
    const bool sliced = type == Type::Sliced && tex && s.border != Vec4{};
    if (sliced) {
        drawSliced(ctx.out, r, s, ctx.scaleFactor, c);
        return;
    }
    if (type != Type::Filled) {
        ctx.out.drawQuad(r, uv, tex, c);
        return;
    }
    const float f = fillAmount_;
    if (f <= 0.f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // With a width of 200 and f = 0.25 the quad is 50 wide. Origin 1 moves it to start 150
            // from the left, with the uv moved by the same share; other origin values fill from
            // the left.
            Rect pr = r, pu = uv;
            pr.width *= f;
            pu.width *= f;
            if (fillOrigin == 1) {  // from the right edge
                pr.x = r.xMax() - pr.width;
                pu.x = uv.xMax() - pu.width;
            }
            ctx.out.drawQuad(pr, pu, tex, c);
            break;
        }
        case FillMethod::Vertical: {
            Rect pr = r, pu = uv;
            pr.height *= f;
            pu.height *= f;
            if (fillOrigin == 1) {  // from the top edge
                pr.y = r.yMax() - pr.height;
                pu.y = uv.yMax() - pu.height;
            }
            ctx.out.drawQuad(pr, pu, tex, c);
            break;
        }
        case FillMethod::Radial360:
            // A full circle covers the whole rectangle, so one quad replaces the five triangles
            // the fan would need.
            if (f >= 1.f) ctx.out.drawQuad(r, uv, tex, c);
            else drawRadial(ctx.out, r, uv, tex, c, fillOrigin, fillClockwise, f);
            break;
    }
}

}  // namespace mk
