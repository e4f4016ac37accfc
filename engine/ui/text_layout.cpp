/*
 * Turns UTF-8 text into positioned glyph quads: it decodes to code points, splits at newlines,
 * wraps, drops lines that overflow the height, then walks each line with a pen. Lines are index
 * ranges into scratch.text, so that string must stay unchanged until the last quad is placed. The
 * y axis points up, so each further line gets a lower baseline.
 */
#include "engine/ui/text_layout.h"

#include <cmath>

#include "engine/ui/font.h"

namespace mk {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    decodeUtf8(s, out);
    return out;
}

void decodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x82 gets 0 and counts as bad.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            // Each continuation byte adds six bits: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9.
            if ((c >> 6) != 2) ok = false;
            else cp = (cp << 6) | (c & 0x3f);
        }
        if (!ok || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(0xfffd);
            // Only one byte is skipped, so a good character right after a broken lead byte still
            // decodes. A text cut off after 0xE2 0x82 gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
}

namespace {

// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

using Line = TextScratch::Line;

// The advance of text[i] within [.., end): kerning only with a following glyph of the same line.
float advanceOf(Font& f, const std::u32string& text, size_t i, size_t end, int px) {
    float a = f.glyph(text[i], px).advance;
    if (i + 1 < end) a += f.kerning(text[i], text[i + 1], px);
    return a;
}

float widthOf(Font& f, const std::u32string& text, Line line, int px) {
    float w = 0;
    for (size_t i = line.begin; i < line.end; ++i) w += advanceOf(f, text, i, line.end, px);
    return w;
}

// Greedy word wrap of one paragraph, text[para), into lines no wider than maxWidth; a line
// broken at a space loses that space.
void wrapParagraph(Font& f, const std::u32string& text, Line para, int px, float maxWidth,
                   std::vector<Line>& lines) {
    size_t start = para.begin;  // the current line is text[start, i)
    float width = 0;
    size_t lastSpace = std::u32string::npos;
    for (size_t i = para.begin; i < para.end; ++i) {
        const char32_t c = text[i];
        float a = f.glyph(c, px).advance;
        // Kerning is charged to the right-hand glyph here, so width is the full width of
        // text[start, i) at the top of each turn.
        if (i > start) a += f.kerning(text[i - 1], c, px);
        // The test on i keeps at least one glyph on a line, however narrow the box. A space never
        // starts a break; it may hang over the edge.
        if (i > start && c != U' ' && width + a > maxWidth) {
            if (lastSpace != std::u32string::npos) {
                // Break at the last space: the space goes, the word moves down.
                lines.push_back({start, lastSpace});
                start = lastSpace + 1;
            } else {
                lines.push_back({start, i});
                start = i;
            }
            lastSpace = std::u32string::npos;
            // What moved down is measured afresh. With 10-pixel glyphs, no kerning and maxWidth
            // 40, "ab cd" breaks at 'd' (40 + 10 > 40): the line [0, 2) is stored, start becomes 3
            // and width is 10 for the 'c'.
            width = widthOf(f, text, {start, i}, px);
            a = f.glyph(c, px).advance + (i > start ? f.kerning(text[i - 1], c, px) : 0.f);
        }
        if (c == U' ') lastSpace = i;
        width += a;
    }
    // Runs for an empty paragraph too, so a blank line keeps its height.
    lines.push_back({start, para.end});
}

}  // namespace

void layoutText(Font& font, std::string_view text, const Rect& box, const TextSettings& st, TextLayout& out,
                TextScratch& scratch) {
    out.quads.clear();
    out.bounds = {};
    const int px = Font::clampSize(st.pixelSize);
    std::u32string& all = scratch.text;
    decodeUtf8(text, all);

    std::vector<Line>& lines = scratch.lines;
    lines.clear();
    size_t start = 0;
    while (true) {
        const size_t nl = all.find(U'\n', start);
        Line para{start, nl == std::u32string::npos ? all.size() : nl};
        if (para.end > para.begin && all[para.end - 1] == U'\r') --para.end;
        if (st.horizontalOverflow == HorizontalWrapMode::Wrap && box.width > 0)
            wrapParagraph(font, all, para, px, box.width, lines);
        else
            lines.push_back(para);
        // Tested after the push, so empty text gives one empty line and a trailing newline adds
        // another.
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }

    const Font::Metrics m = font.metrics(px);
    const float lineStep = m.lineHeight() * (st.lineSpacing > 0 ? st.lineSpacing : 1.f);
    auto blockHeight = [&](size_t n) {
        // One line needs ascent minus descent, each further one a step. With ascent 12, descent -3
        // and step 18, three lines need 51 and two need 33, so a box 40 high keeps two.
        return n == 0 ? 0.f : (m.ascent - m.descent) + static_cast<float>(n - 1) * lineStep;
    };
    if (st.verticalOverflow == VerticalWrapMode::Truncate)
        while (lines.size() > 1 && blockHeight(lines.size()) > box.height + 0.5f) lines.pop_back();

    // Relies on the order of TextAnchor, three per row: MiddleRight is 5, giving row 1 and col 2.
    const int a = static_cast<int>(st.alignment);
    const int row = a / 3, col = a % 3;  // row: upper, middle, lower; col: left, centre, right
    const float h = blockHeight(lines.size());
    float top = row == 0 ? box.yMax() : row == 1 ? box.center().y + h * 0.5f : box.y + h;
    float baseline = std::round(top - m.ascent);

    // The line texts keep their strings' room from one layout to the next.
    out.lines.resize(lines.size());
    bool any = false;
    float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line line = lines[li];
        const float w = widthOf(font, all, line, px);
        float pen = col == 0 ? box.x : col == 1 ? box.center().x - w * 0.5f : box.xMax() - w;
        pen = std::round(pen);
        std::string& lineText = out.lines[li];
        lineText.clear();
        for (size_t i = line.begin; i < line.end; ++i) {
            appendUtf8(lineText, all[i]);
            const Font::Glyph& g = font.glyph(all[i], px);
            if (g.page >= 0) {
                // Only the drawn position is rounded; the pen keeps its fraction, so rounding
                // errors do not add up along the line.
                const float penX = std::round(pen);
                GlyphQuad q;
                // Glyph offsets count downwards from the baseline: with baseline 100, y0 -10 and
                // y1 2, the quad starts at y 98 and is 12 high.
                q.rect = {penX + g.x0, baseline - g.y1, static_cast<float>(g.x1 - g.x0),
                          static_cast<float>(g.y1 - g.y0)};
                q.uv = g.uv;
                q.page = g.page;
                out.quads.push_back(q);
                // The first quad sets the bounds; starting from zero would stretch them to the
                // screen origin.
                if (!any) {
                    bx0 = q.rect.x; by0 = q.rect.y; bx1 = q.rect.xMax(); by1 = q.rect.yMax();
                    any = true;
                } else {
                    bx0 = std::min(bx0, q.rect.x); by0 = std::min(by0, q.rect.y);
                    bx1 = std::max(bx1, q.rect.xMax()); by1 = std::max(by1, q.rect.yMax());
                }
            }
            // Glyphs without a page advance the pen too.
            pen += advanceOf(font, all, i, line.end, px);
        }
        baseline -= std::round(lineStep);
    }
    if (any) out.bounds = {bx0, by0, bx1 - bx0, by1 - by0};
}

TextLayout layoutText(Font& font, std::string_view text, const Rect& box, const TextSettings& settings) {
    TextLayout out;
    TextScratch scratch;
    layoutText(font, text, box, settings, out, scratch);
    return out;
}

}  // namespace mk
