/*
 * Loads TrueType files through stb_truetype and turns code points into cached glyphs on atlas
 * textures. glyph() looks in the caches first; on a miss it measures the glyph, has pack() find
 * room on the last page, rasterises the coverage and uploads it. The default faces sit in one
 * process-wide Defaults record, which preloadDefaults may fill ahead on another thread and
 * defaultFont settles once per face.
 */
#include "engine/ui/font.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <utility>

#include "engine/core/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace mk {

namespace {
constexpr int kPageSize = 512;
constexpr int kPad = 1;  // transparent border so linear filtering never bleeds in a neighbour

// State of the default faces: a tried flag tells a face that failed to load from one not asked for
// yet.
struct Defaults {
    bool dirSet = false;
    std::filesystem::path dir;
    std::shared_ptr<Font> regular, bold;
    bool triedRegular = false, triedBold = false;
    // preloadDefaults: the two faces read on a thread of their own, and from where.
    std::shared_future<std::pair<std::shared_ptr<Font>, std::shared_ptr<Font>>> preload;
    // Compared with the path in force when a face is wanted, so a changed MK_FONT_DIR discards a
    // stale preload.
    std::filesystem::path preloadedRegular, preloadedBold;
};
Defaults& defaults() {
    static Defaults d;
    return d;
}
}  // namespace

struct Font::Impl {
    // stb_truetype keeps a pointer into these bytes, so they must stay unchanged as long as info
    // is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        logOnce("font:" + file.string(), LogLevel::Error,
                "font file not found: " + file.string() +
                    " (install fonts-dejavu-core or set MK_FONT_DIR)");
        return nullptr;
    }
    // Read in one go (byte by byte through a stream iterator took longer than opening the
    // window); anything past 64 MB is no font of ours.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::vector<unsigned char> data;
    // Opened at the end, so tellg gives the size. A failed open, an empty file or one over the
    // limit leaves data empty, which the check below turns into a null font.
    if (const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1; size > 0 && size <= (64 << 20)) {
        data.resize(static_cast<size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(data.data()), size)) data.clear();
    }
    std::shared_ptr<Font> f(new Font());
    f->impl_ = std::make_unique<Impl>();
    f->impl_->data = std::move(data);
    auto& d = f->impl_->data;
    const int offset = d.size() >= 12 ? stbtt_GetFontOffsetForIndex(d.data(), 0) : -1;
    if (in.bad()) d.clear();
    if (d.empty() || offset < 0 || !stbtt_InitFont(&f->impl_->info, d.data(), offset)) {
        logOnce("font:" + file.string(), LogLevel::Error,
                "font file unreadable or not a TrueType font: " + file.string());
        return nullptr;
    }
    f->path_ = file;
    f->reserveRoom();
    return f;
}

// Sizes run from 1 to 256, hence 257 slots with slot 0 unused. The scratch buffers are sized from
// the font's bounding box at kRoomSize; bigger glyphs still work but may grow them.
void Font::reserveRoom() {
    // Room for the first sizes' ASCII tables and for rasterising any glyph up to a large size,
    // so a text shown for the first time mid-mission (a hint at a size not used before) takes
    // nothing from the heap.
    ascii_.resize(257);
    spareTables_.reserve(kSpareTables);
    for (int i = 0; i < kSpareTables; ++i) spareTables_.push_back(std::make_unique<AsciiGlyphs>());
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetFontBoundingBox(&impl_->info, &x0, &y0, &x1, &y1);
    const float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(kRoomSize));
    const auto w = static_cast<size_t>(std::ceil((x1 - x0) * s)) + 2, h = static_cast<size_t>(std::ceil((y1 - y0) * s)) + 2;
    coverage_.reserve(w * h);
    rgba_.reserve(w * h * 4);
}

void Font::setDefaultFontDirectory(std::filesystem::path dir) {
    Defaults& d = defaults();
    // Drops faces, tried flags and preload together, so the next defaultFont loads from the new
    // place. If a preload is still reading, letting go of its future waits for it to end.
    d = Defaults{};
    d.dirSet = !dir.empty();
    d.dir = std::move(dir);
}

std::filesystem::path Font::defaultFontPath(bool bold) {
    Defaults& d = defaults();
    std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
    if (d.dirSet) dir = d.dir;
    else if (const char* env = std::getenv("MK_FONT_DIR"); env && *env) dir = env;
    return dir / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

std::shared_ptr<Font> Font::defaultFont(bool bold) {
    Defaults& d = defaults();
    bool& tried = bold ? d.triedBold : d.triedRegular;
    std::shared_ptr<Font>& slot = bold ? d.bold : d.regular;
    if (!tried) {
        // Set before loading, so a missing file is tried once and not on each call.
        tried = true;
        const std::filesystem::path path = defaultFontPath(bold);
        // get() waits until the thread has read both faces, even when only one is wanted.
        if (d.preload.valid() && path == (bold ? d.preloadedBold : d.preloadedRegular))
            slot = bold ? d.preload.get().second : d.preload.get().first;
        if (!slot) slot = load(path);  // also what reports a missing file
        // A missing bold face falls back to the regular one rather than losing the text.
        if (!slot && bold) slot = defaultFont(false);
    }
    return slot;
}

void Font::preloadDefaults() {
    Defaults& d = defaults();
    if (d.preload.valid() || d.triedRegular || d.triedBold) return;
    d.preloadedRegular = defaultFontPath(false);
    d.preloadedBold = defaultFontPath(true);
    auto read = [](const std::filesystem::path& file) {
        std::error_code ec;
        // A missing file is passed over silently here, since defaultFont loads it again and
        // reports it.
        return std::filesystem::is_regular_file(file, ec) ? load(file) : nullptr;
    };
    // The paths are copied into the lambda, so the thread never touches Defaults. load() makes no
    // textures; pages are first created in pack().
    d.preload = std::async(std::launch::async, [read, r = d.preloadedRegular, b = d.preloadedBold] {
                    return std::pair{read(r), read(b)};
                }).share();
}

bool Font::requireDefault(std::string* error) {
    // Only the regular face counts, as bold falls back to it.
    if (defaultFont(false)) return true;
    if (error)
        *error = "font file not found: " + defaultFontPath(false).string() +
                 " (install fonts-dejavu-core or set MK_FONT_DIR)";
    return false;
}

Font::Metrics Font::metrics(int pixelSize) const {
    const float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(clampSize(pixelSize)));
    int a = 0, dsc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &a, &dsc, &gap);
    return {a * s, dsc * s, gap * s};
}

float Font::kerning(uint32_t a, uint32_t b, int pixelSize) const {
    const float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(clampSize(pixelSize)));
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) * s;
}

const Texture* Font::page(int i) const {
    return i >= 0 && i < pageCount() ? pages_[static_cast<size_t>(i)].get() : nullptr;
}

// Shelf packing: glyphs go left to right in rows as tall as their tallest member. On a fresh page
// a 20×30 glyph lands at 1,1 and moves the shelf to x = 22 with height 32, so the next goes to x =
// 23. When that row is full, the next starts at y = 32. Earlier pages are never revisited.
bool Font::pack(int w, int h, int& x, int& y) {
    if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return false;
    if (pages_.empty() || shelfX_ + w + 2 * kPad > kPageSize) {  // next shelf
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + 2 * kPad > kPageSize) {  // next page
        pages_.push_back(Texture::create(kPageSize, kPageSize, nullptr));
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    x = shelfX_ + kPad;
    y = shelfY_ + kPad;
    shelfX_ += w + 2 * kPad;
    shelfH_ = std::max(shelfH_, h + 2 * kPad);
    return true;
}

// The returned reference survives later calls: the tables sit behind pointers, and unordered_map
// does not move its elements when it grows.
const Font::Glyph& Font::glyph(uint32_t cp, int pixelSize) {
    pixelSize = clampSize(pixelSize);
    AsciiGlyphs* table = nullptr;
    if (cp < 128) {
        if (ascii_.empty()) ascii_.resize(257);
        std::unique_ptr<AsciiGlyphs>& t = ascii_[static_cast<size_t>(pixelSize)];
        if (!t && !spareTables_.empty()) {
            t = std::move(spareTables_.back());
            spareTables_.pop_back();
        }
        if (!t) t = std::make_unique<AsciiGlyphs>();
        if (t->known[cp]) return t->glyphs[cp];
        table = t.get();
    } else {
        // Size in the high half, code point in the low: size 20 with 0x20AC gives 0x14000020AC.
        const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | cp;
        if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    }

    const float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
    Glyph g;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
    g.advance = adv * s;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(cp), s, s, &g.x0, &g.y0, &g.x1, &g.y1);
    const int w = g.x1 - g.x0, h = g.y1 - g.y0;
    int px = 0, py = 0;
    // A glyph without ink, or too big for a page, keeps page -1 but is still cached with its
    // advance.
    if (w > 0 && h > 0 && pack(w, h, px, py)) {
        const auto n = static_cast<size_t>(w * h);
        coverage_.resize(n);
        stbtt_MakeCodepointBitmap(&impl_->info, coverage_.data(), w, h, w, s, s, static_cast<int>(cp));
        rgba_.assign(n * 4, 255);
        for (size_t i = 0; i < n; ++i) rgba_[i * 4 + 3] = coverage_[i];
        // pack() places only on the last page, so back() is the page it chose.
        Texture& page = *pages_.back();
        page.update(px, py, w, h, rgba_.data());
        g.uv = page.uvOf(px, py, w, h);
        g.page = pageCount() - 1;
    }
    if (table) {
        table->known[cp] = true;
        return table->glyphs[cp] = g;
    }
    return glyphs_.emplace((static_cast<uint64_t>(pixelSize) << 32) | cp, g).first->second;
}

}  // namespace mk
