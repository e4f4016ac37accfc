#include "engine/ui/text_layout.h"

#include <cmath>

#include "engine/ui/font.h"

namespace mk {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 2) ok = false;
            else cp = (cp << 6) | (c & 0x3f);
        }
        if (!ok || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

namespace {

std::string encodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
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
    return out;
}

float advanceOf(Font& f, const std::u32string& line, size_t i, int px) {
    float a = f.glyph(line[i], px).advance;
    if (i + 1 < line.size()) a += f.kerning(line[i], line[i + 1], px);
    return a;
}

float widthOf(Font& f, const std::u32string& line, int px) {
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i) w += advanceOf(f, line, i, px);
    return w;
}

// Greedy word wrap of one paragraph into lines no wider than maxWidth.
void wrapParagraph(Font& f, const std::u32string& para, int px, float maxWidth,
                   std::vector<std::u32string>& lines) {
    std::u32string line;
    float width = 0;
    size_t lastSpace = std::u32string::npos;
    for (char32_t c : para) {
        float a = f.glyph(c, px).advance;
        if (!line.empty()) a += f.kerning(line.back(), c, px);
        if (!line.empty() && c != U' ' && width + a > maxWidth) {
            if (lastSpace != std::u32string::npos) {
                // Break at the last space: the space goes, the word moves down.
                std::u32string rest = line.substr(lastSpace + 1);
                line.resize(lastSpace);
                lines.push_back(line);
                line = rest;
            } else {
                lines.push_back(line);
                line.clear();
            }
            lastSpace = std::u32string::npos;
            width = widthOf(f, line, px);
            a = f.glyph(c, px).advance + (line.empty() ? 0 : f.kerning(line.back(), c, px));
        }
        if (c == U' ') lastSpace = line.size();
        line.push_back(c);
        width += a;
    }
    lines.push_back(line);
}

}  // namespace

TextLayout layoutText(Font& font, std::string_view text, const Rect& box, const TextSettings& st) {
    TextLayout out;
    const int px = Font::clampSize(st.pixelSize);
    const std::u32string all = decodeUtf8(text);

    std::vector<std::u32string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = all.find(U'\n', start);
        std::u32string para = all.substr(start, nl == std::u32string::npos ? nl : nl - start);
        if (!para.empty() && para.back() == U'\r') para.pop_back();
        if (st.horizontalOverflow == HorizontalWrapMode::Wrap && box.width > 0)
            wrapParagraph(font, para, px, box.width, lines);
        else
            lines.push_back(para);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }

    const Font::Metrics m = font.metrics(px);
    const float lineStep = m.lineHeight() * (st.lineSpacing > 0 ? st.lineSpacing : 1.f);
    auto blockHeight = [&](size_t n) {
        return n == 0 ? 0.f : (m.ascent - m.descent) + static_cast<float>(n - 1) * lineStep;
    };
    if (st.verticalOverflow == VerticalWrapMode::Truncate)
        while (lines.size() > 1 && blockHeight(lines.size()) > box.height + 0.5f) lines.pop_back();

    const int a = static_cast<int>(st.alignment);
    const int row = a / 3, col = a % 3;  // row: upper, middle, lower; col: left, centre, right
    const float h = blockHeight(lines.size());
    float top = row == 0 ? box.yMax() : row == 1 ? box.center().y + h * 0.5f : box.y + h;
    float baseline = std::round(top - m.ascent);

    bool any = false;
    float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    for (const auto& line : lines) {
        const float w = widthOf(font, line, px);
        float pen = col == 0 ? box.x : col == 1 ? box.center().x - w * 0.5f : box.xMax() - w;
        pen = std::round(pen);
        for (size_t i = 0; i < line.size(); ++i) {
            const Font::Glyph& g = font.glyph(line[i], px);
            if (g.page >= 0) {
                const float penX = std::round(pen);
                GlyphQuad q;
                q.rect = {penX + g.x0, baseline - g.y1, static_cast<float>(g.x1 - g.x0),
                          static_cast<float>(g.y1 - g.y0)};
                q.uv = g.uv;
                q.page = g.page;
                out.quads.push_back(q);
                if (!any) {
                    bx0 = q.rect.x; by0 = q.rect.y; bx1 = q.rect.xMax(); by1 = q.rect.yMax();
                    any = true;
                } else {
                    bx0 = std::min(bx0, q.rect.x); by0 = std::min(by0, q.rect.y);
                    bx1 = std::max(bx1, q.rect.xMax()); by1 = std::max(by1, q.rect.yMax());
                }
            }
            pen += advanceOf(font, line, i, px);
        }
        out.lines.push_back(encodeUtf8(line));
        baseline -= std::round(lineStep);
    }
    if (any) out.bounds = {bx0, by0, bx1 - bx0, by1 - by0};
    return out;
}

}  // namespace mk
