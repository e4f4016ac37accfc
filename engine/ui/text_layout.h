#pragma once
/// Lays a UTF-8 string out into glyph quads inside a box (screen pixels, bottom-left origin).
///
/// Lines break at '\n'; with Wrap, also before a word that would cross the right edge (a word
/// wider than the box is broken between characters). Lines are `lineSpacing` × the font's line
/// height apart; the block of lines is placed by the 9-way alignment. With vertical Truncate,
/// lines that do not fit in the box are dropped, but the first line is always kept (a label a
/// little shorter than its font never vanishes). Pen positions are rounded to whole pixels so
/// glyphs stay crisp. Bad UTF-8 bytes show as U+FFFD.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/rect.h"

namespace mk {

class Font;

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };

struct TextSettings {
    int pixelSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.f;
};

struct GlyphQuad {
    Rect rect;  ///< screen pixels
    Rect uv;    ///< in the font's atlas page
    int page = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    /// The text of each laid-out line (UTF-8), after wrapping and truncation.
    std::vector<std::string> lines;
    /// Union of the glyph quads (empty when nothing has ink).
    Rect bounds;
};

/// Decodes UTF-8 into code points (bad bytes become U+FFFD).
std::u32string decodeUtf8(std::string_view s);
/// The same into `out`, keeping its room.
void decodeUtf8(std::string_view s, std::u32string& out);

/// The room a layout works in. Whoever lays text out every frame keeps one (and its TextLayout),
/// so that once they have grown to the longest text no layout allocates.
struct TextScratch {
    struct Line {
        size_t begin = 0, end = 0;  ///< code points [begin, end) of `text`
    };
    std::u32string text;
    std::vector<Line> lines;
};

TextLayout layoutText(Font& font, std::string_view text, const Rect& box, const TextSettings& settings);
/// The same into `out`, reusing its room and `scratch`'s.
void layoutText(Font& font, std::string_view text, const Rect& box, const TextSettings& settings, TextLayout& out,
                TextScratch& scratch);

}  // namespace mk
