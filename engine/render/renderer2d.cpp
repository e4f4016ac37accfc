/*
 * Collects quads and triangles into one vertex list, plus a list of commands that each cover a run
 * of it. A draw asks commandFor for a batch, appends its vertices and raises that batch's count.
 * The scissor stack decides both which draws are dropped and where batches split.
 */
#include "engine/render/renderer2d.h"

#include "engine/core/assert.h"

namespace mk {

Rect Renderer2D::currentScissor() const {
    return scissors_.empty() ? Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)}
                             : scissors_.back();
}

// Stores the finished intersection, so the top entry alone is the clip in force and a pop restores
// the outer one. With 0..100 pushed and then 50..150 on an axis, the top spans 50..100.
void Renderer2D::pushScissor(const Rect& rect) { scissors_.push_back(Rect::intersect(currentScissor(), rect)); }

void Renderer2D::popScissor() {
    MK_ASSERT(!scissors_.empty(), "popScissor without pushScissor");
    if (!scissors_.empty()) scissors_.pop_back();
}

Renderer2D::Command& Renderer2D::commandFor(const Texture* texture) {
    const bool scissored = !scissors_.empty();
    const Rect sc = currentScissor();
    if (!commands_.empty()) {
        Command& last = commands_.back();
        // Only the last command is compared, since joining an earlier one would change the drawing
        // order.
        if (last.texture == texture && last.scissored == scissored && (!scissored || last.scissor == sc))
            return last;
    }
    Command c;
    c.texture = texture;
    c.scissor = sc;
    c.scissored = scissored;
    c.firstVertex = static_cast<uint32_t>(vertices_.size());
    commands_.push_back(c);
    return commands_.back();
}

void Renderer2D::drawQuad(const Rect& r, const Rect& uv, const Texture* texture, Color color) {
    if (r.empty() || color.a <= 0.f) return;
    if (!scissors_.empty() && scissors_.back().empty()) return;  // fully clipped
    Command& c = commandFor(texture);
    const Vertex2D a{{r.x, r.y}, {uv.x, uv.y}, color};
    const Vertex2D b{{r.xMax(), r.y}, {uv.xMax(), uv.y}, color};
    const Vertex2D d{{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, color};
    const Vertex2D e{{r.x, r.yMax()}, {uv.x, uv.yMax()}, color};
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
    c.vertexCount += 6;
}

void Renderer2D::drawTriangles(const Vertex2D* v, size_t count, const Texture* texture) {
    count -= count % 3;
    if (!v || count == 0) return;
    if (!scissors_.empty() && scissors_.back().empty()) return;
    Command& c = commandFor(texture);
    vertices_.insert(vertices_.end(), v, v + count);
    c.vertexCount += static_cast<uint32_t>(count);
}

void Renderer2D::clear() {
    commands_.clear();
    vertices_.clear();
    scissors_.clear();
}

}  // namespace mk
