/*
 * Lays a string out into glyph quads in screen pixels and draws each quad from its font page. Both
 * draw and layoutNow go through relayout, which rebuilds the layout only when the font, string,
 * rectangle or settings differ from those of the last build. The process-wide size step enters
 * through the pixel size, so a new step reaches a text at its next draw or layoutNow.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/renderer2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace mk {

std::shared_ptr<Font> Text::resolvedFont() const {
    return font ? font : Font::defaultFont(fontStyle == FontStyle::Bold);
}

namespace {
float g_sizeStep = 1.f;
}  // namespace

Text::Text() {
    raycastTarget = false;
    // Room for an ordinary label's layout, so a text first shown mid-mission (a hint) or growing
    // by a character (a countdown, a range) lays out without the heap.
    layout_.quads.reserve(kRoomGlyphs);
    layout_.lines.reserve(kRoomLines);
    cachedText_.reserve(kRoomGlyphs);
}

void Text::setSizeStep(float step) { g_sizeStep = std::clamp(step, 0.5f, 2.f); }
float Text::sizeStep() { return g_sizeStep; }

void Text::relayout(const Rect& r, float scaleFactor) {
    auto f = resolvedFont();
    TextSettings st;
    // With fontSize 14, canvas scale 1.5 and step 1.2 the product is 25.2, so 25 goes into the
    // clamp. A scale change that ends at the same whole size keeps the layout.
    st.pixelSize = Font::clampSize(static_cast<int>(std::lround(fontSize * scaleFactor * g_sizeStep)));
    st.alignment = alignment;
    st.horizontalOverflow = horizontalOverflow;
    st.verticalOverflow = verticalOverflow;
    st.lineSpacing = lineSpacing;
    // cached_ forces the first build, since the inputs may equal the default-made members. Colour
    // is not compared because it is applied at draw time.
    const bool same = cached_ && cachedFont_ == f.get() && cachedText_ == text && cachedRect_ == r &&
                      cachedSettings_.pixelSize == st.pixelSize && cachedSettings_.alignment == st.alignment &&
                      cachedSettings_.horizontalOverflow == st.horizontalOverflow &&
                      cachedSettings_.verticalOverflow == st.verticalOverflow &&
                      cachedSettings_.lineSpacing == st.lineSpacing;
    if (same) return;
    if (f) {
        static thread_local TextScratch scratch;  // texts lay out one at a time, on the main thread
        layoutText(*f, text, r, st, layout_, scratch);
    } else {
        layout_ = TextLayout{};
    }
    cached_ = true;
    cachedFont_ = f.get();
    cachedText_ = text;
    cachedRect_ = r;
    cachedSettings_ = st;
}

const TextLayout& Text::layoutNow() {
    const UiFrame fr = RectTransform::frameOf(gameObject());
    const float k = fr.canvas ? fr.canvas->scaleFactor() : 1.f;
    const Rect c = fr.canvasRect();
    // draw is given pixels, but this rectangle is in canvas units and must be scaled first.
    relayout({c.x * k, c.y * k, c.width * k, c.height * k}, k);
    return layout_;
}

void Text::draw(UiDrawContext& ctx, const Rect& r, Color tint) {
    relayout(r, ctx.scaleFactor);
    // This also covers a missing font, which leaves no quads, so f is not null below.
    if (layout_.quads.empty()) return;
    auto f = resolvedFont();
    const Color c = color * tint;
    for (const GlyphQuad& q : layout_.quads) ctx.out.drawQuad(q.rect, q.uv, f->page(q.page), c);
}

}  // namespace mk
