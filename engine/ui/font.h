#pragma once
/// A TrueType font (through stb_truetype) with a glyph atlas on textures.
///
/// Glyphs are rasterised on first use for each pixel size and packed into 512×512 RGBA atlas
/// pages (white, coverage in alpha), so a text is drawn as textured quads tinted by its colour.
/// Sizes are em sizes in pixels (a size-20 font has a 20-pixel em; DejaVu Sans lines are about
/// 1.16 em apart). Sizes are clamped to 1..256.
///
/// The default fonts are DejaVu Sans and DejaVu Sans Bold from /usr/share/fonts/truetype/dejavu
/// (Debian's fonts-dejavu-core); the environment variable MK_FONT_DIR, or
/// setDefaultFontDirectory, points elsewhere. A missing or unreadable font file gives one clear
/// error line in the log (once per path) and a null font: texts using it draw nothing and the
/// game carries on. The app checks `Font::requireDefault` at start-up to fail with that line and
/// a non-zero exit instead.
/// Main thread only. Fonts are shared (shared_ptr); the default fonts live until the process
/// ends or setDefaultFontDirectory drops them.

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace mk {

class Font {
public:
    /// One rasterised glyph at one pixel size.
    struct Glyph {
        float advance = 0;     ///< pen advance, pixels
        int x0 = 0, y0 = 0;    ///< bitmap box from the pen on the baseline, pixels, y DOWN
        int x1 = 0, y1 = 0;    ///< (as stb_truetype reports it)
        Rect uv;               ///< drawing uv rect in the atlas page
        int page = -1;         ///< atlas page, -1 for glyphs with no ink (space)
    };
    /// Vertical metrics at one pixel size, pixels (descent is negative).
    struct Metrics {
        float ascent = 0, descent = 0, lineGap = 0;
        float lineHeight() const { return ascent - descent + lineGap; }
    };

    /// Loads a font file; nullptr and one error line ("font file not found: ...") when it is
    /// missing, unreadable or not a TrueType font.
    static std::shared_ptr<Font> load(const std::filesystem::path& file);
    /// DejaVu Sans (or Bold), loaded once; nullptr when the file is missing (logged once).
    static std::shared_ptr<Font> defaultFont(bool bold = false);
    /// Where the default fonts are looked for; changing it drops the loaded defaults. An empty
    /// path goes back to MK_FONT_DIR or the system directory.
    static void setDefaultFontDirectory(std::filesystem::path dir);
    static std::filesystem::path defaultFontPath(bool bold = false);
    /// Starts reading both default faces on a thread of their own (at start-up, while the window
    /// opens); defaultFont then takes them from there. Main thread, before any defaultFont call.
    static void preloadDefaults();
    /// True when the default font loads. Otherwise error (if given) gets the one-line reason.
    static bool requireDefault(std::string* error = nullptr);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::filesystem::path& path() const { return path_; }
    Metrics metrics(int pixelSize) const;
    /// The glyph of a Unicode code point at a pixel size (rasterised now if new). An ASCII glyph
    /// costs no allocation once its size has been used, nor for the first few sizes used (their
    /// tables and the rasterising room are made at load): a changing number or a first hint on
    /// the HUD draws nothing new into the heap, until an atlas page fills.
    const Glyph& glyph(uint32_t codepoint, int pixelSize);
    /// Kerning between two code points, pixels (usually negative or 0).
    float kerning(uint32_t a, uint32_t b, int pixelSize) const;
    /// Atlas pages (textures); glyph.page indexes this.
    const Texture* page(int i) const;
    int pageCount() const { return static_cast<int>(pages_.size()); }

    static int clampSize(int pixelSize) { return pixelSize < 1 ? 1 : (pixelSize > 256 ? 256 : pixelSize); }

private:
    Font() = default;
    struct Impl;
    bool pack(int w, int h, int& x, int& y);
    void reserveRoom();
    static constexpr int kSpareTables = 12;  ///< sizes whose first glyph allocates nothing
    static constexpr int kRoomSize = 96;     ///< glyphs up to this size rasterise in kept room
    std::filesystem::path path_;
    std::unique_ptr<Impl> impl_;
    // ASCII glyphs by pixel size (a table made at a size's first glyph); the rest by key.
    struct AsciiGlyphs {
        std::array<Glyph, 128> glyphs;
        std::bitset<128> known;
    };
    std::vector<std::unique_ptr<AsciiGlyphs>> ascii_;
    std::vector<std::unique_ptr<AsciiGlyphs>> spareTables_;  ///< made at load, taken by new sizes
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<unsigned char> coverage_;  ///< rasterising room, kept
    std::vector<uint8_t> rgba_;
    std::vector<std::shared_ptr<Texture>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

}  // namespace mk
