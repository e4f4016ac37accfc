#pragma once
/// A 2D RGBA8 texture for meshes, sprites, font atlases and the immediate-mode GUI.
///
/// Pixel data is given top row first (as image files and stb_truetype bitmaps store it),
/// 4 bytes per pixel, non-premultiplied alpha. Texture coordinates used when DRAWING have
/// (0,0) at the bottom-left of the image and (1,1) at the top-right, like the screen, so an
/// image drawn with the uv rect {0,0,1,1} appears upright. `uvOf` converts a pixel rectangle
/// given in data coordinates (x from the left, y = row index from the first row) into that uv
/// rect, which is what an atlas packer wants.
///
/// Without a GL context (the headless renderer, or before the window is up) a texture keeps its
/// size and a CPU copy of its pixels and draws nothing; it uploads itself the first time it is
/// used by a GL renderer. Main thread only. Owned by whoever creates it (hold it in a
/// shared_ptr when several users share it); destroying it after the GL context is gone is safe.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/rect.h"

namespace mk {

enum class TextureFilter : uint8_t { Linear, Nearest };

class Texture {
public:
    /// w×h pixels (each at least 1); rgba may be null (transparent black). Bad sizes are
    /// clamped to 1×1 and logged.
    Texture(int w, int h, const uint8_t* rgba, TextureFilter filter = TextureFilter::Linear);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> create(int w, int h, const uint8_t* rgba,
                                           TextureFilter filter = TextureFilter::Linear) {
        return std::make_shared<Texture>(w, h, rgba, filter);
    }
    /// A shared 1×1 white texture (what an untextured draw samples).
    static const std::shared_ptr<Texture>& white();

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFilter filter() const { return filter_; }
    void setFilter(TextureFilter f);

    /// Replaces the pixels of a sub-rectangle (data coordinates: x from the left, y rows from
    /// the first row). rgba holds w×h pixels, top row first. Parts outside the texture are
    /// clipped away.
    void update(int x, int y, int w, int h, const uint8_t* rgba);
    /// The drawing uv rect of a pixel rectangle in data coordinates.
    Rect uvOf(int x, int y, int w, int h) const;

    /// CPU copy of the pixels, top row first (kept so the texture survives a lost context and
    /// so tests can read it).
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // --- for the GL renderer ---
    /// The GL texture name, uploading or refreshing it first if needed. 0 without a context.
    unsigned glHandle() const;

private:
    int width_ = 1, height_ = 1;
    TextureFilter filter_;
    std::vector<uint8_t> pixels_;
    mutable unsigned gl_ = 0;
    mutable unsigned glGeneration_ = 0;  // context generation the name belongs to
    mutable bool dirty_ = true;
};

}  // namespace mk
