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
    const Vec2 d0 = kStart[((origin % 4) + 4) % 4];
    const float sweep = fill * 360.f;
    auto rimAt = [&](float deg) {
        const float a = (clockwise ? -deg : deg) * kDeg2Rad;
        const float cs = std::cos(a), sn = std::sin(a);
        const Vec2 d{d0.x * cs - d0.y * sn, d0.x * sn + d0.y * cs};
        const float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{d.x / m, d.y / m};
    };
    auto vert = [&](Vec2 q) {
        const float u = (q.x + 1) * 0.5f, v = (q.y + 1) * 0.5f;
        return Vertex2D{{r.x + u * r.width, r.y + v * r.height},
                        {uv.x + u * uv.width, uv.y + v * uv.height}, c};
    };
    std::vector<float> stops{0.f};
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

}  // namespace

void Image::draw(UiDrawContext& ctx, const Rect& r, Color tint) {
    const Sprite& s = activeSprite();
    const Texture* tex = s.texture.get();
    const Rect uv = s.uv;
    const Color c = color * tint;
    if (type == Type::Simple) {
        ctx.out.drawQuad(r, uv, tex, c);
        return;
    }
    const float f = fillAmount_;
    if (f <= 0.f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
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
            if (f >= 1.f) ctx.out.drawQuad(r, uv, tex, c);
            else drawRadial(ctx.out, r, uv, tex, c, fillOrigin, fillClockwise, f);
            break;
    }
}

}  // namespace mk
