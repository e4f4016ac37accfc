#pragma once
/// A CPU image the asset kit paints into before it becomes a Texture: float colour per pixel,
/// straight alpha, top row first (the Texture layout). Painting helpers blend anti-aliased
/// shapes given as signed distances, so sprites stay smooth at any size.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace mk::game {

class Pixmap {
public:
    Pixmap(int w, int h, Color fill = Color::clear());

    int width() const { return w_; }
    int height() const { return h_; }
    Color at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    void set(int x, int y, Color c) { px_[static_cast<size_t>(y) * w_ + x] = c; }

    /// Sets every pixel from f(u, v) with u, v in 0..1 at pixel centres (v = 0 on the top row).
    void fill(const std::function<Color(float u, float v)>& f);
    /// Blends colour c over the image with coverage from a signed distance in pixels
    /// (negative inside) taken at pixel centres: a one-pixel soft edge.
    void paint(const std::function<float(float x, float y)>& sdf, Color c);
    /// As paint, with the colour also chosen per pixel.
    void paint(const std::function<float(float x, float y)>& sdf,
               const std::function<Color(float x, float y)>& colour);
    /// As paint, visiting only the pixels of the box [x0, x1) × [y0, y1) (the shape's extent
    /// plus a pixel): small shapes on a big image cost only their own area.
    void paintIn(int x0, int y0, int x1, int y1, const std::function<float(float x, float y)>& sdf, Color c);

    /// An RGBA8 texture of the image (components clamped to 0..1).
    std::shared_ptr<Texture> toTexture(TextureFilter filter = TextureFilter::Linear) const;

private:
    int w_, h_;
    std::vector<Color> px_;
};

/// Signed distance helpers (pixels; negative inside).
namespace sdf {
float circle(float x, float y, float cx, float cy, float r);
/// A box centred at (cx, cy) with half sizes hx, hy and corner radius r.
float roundBox(float x, float y, float cx, float cy, float hx, float hy, float r);
/// Distance to the segment a-b minus half its thickness.
float segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
/// A five-pointed star centred at (cx, cy), outer radius r, inner radius r × inner.
float star(float x, float y, float cx, float cy, float r, float inner = 0.45f);
/// A heart centred at (cx, cy) of about size s across.
float heart(float x, float y, float cx, float cy, float s);
}  // namespace sdf

/// Straight-alpha "over" blend.
Color over(Color dst, Color src);

}  // namespace mk::game
