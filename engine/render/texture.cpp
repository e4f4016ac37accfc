#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace mk {

namespace gl {
namespace {
bool gLive = false;
unsigned gGeneration = 1;
}  // namespace
bool contextLive() { return gLive; }
unsigned contextGeneration() { return gGeneration; }
void contextCreated() { gLive = true; ++gGeneration; }
void contextDestroyed() { gLive = false; ++gGeneration; }
}  // namespace gl

Texture::Texture(int w, int h, const uint8_t* rgba, TextureFilter filter) : filter_(filter) {
    // A texture larger than this is a bug or bad data; 16384 is the GL 3.3 practical limit.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) {
        Log::warn("texture of " + std::to_string(w) + "x" + std::to_string(h) +
                  " pixels is not a valid size; using 1x1");
        w = h = 1;
        rgba = nullptr;
    }
    width_ = w;
    height_ = h;
    pixels_.assign(static_cast<size_t>(w) * h * 4, 0);
    if (rgba) std::memcpy(pixels_.data(), rgba, pixels_.size());
}

Texture::~Texture() {
    // A name from a context that is gone died with it.
    if (gl_ && gl::contextLive() && glGeneration_ == gl::contextGeneration()) glDeleteTextures(1, &gl_);
}

const std::shared_ptr<Texture>& Texture::white() {
    static const uint8_t px[4] = {255, 255, 255, 255};
    // Filtered as the font atlases are (one texel reads the same either way): a software driver
    // builds a program's code for each kind of sampling at its first draw, so a UI frame of
    // text and solid quads builds it once instead of twice.
    static std::shared_ptr<Texture> t = create(1, 1, px, TextureFilter::Linear);
    return t;
}

void Texture::setFilter(TextureFilter f) {
    if (f == filter_) return;
    filter_ = f;
    dirty_ = true;
}

void Texture::update(int x, int y, int w, int h, const uint8_t* rgba) {
    if (!rgba || w <= 0 || h <= 0) return;
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        const uint8_t* src = rgba + (static_cast<size_t>(row - y) * w + (x0 - x)) * 4;
        uint8_t* dst = pixels_.data() + (static_cast<size_t>(row) * width_ + x0) * 4;
        std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * 4);
    }
    if (gl_ && !dirty_ && gl::contextLive() && glGeneration_ == gl::contextGeneration()) {
        // Upload just the changed rows: font atlases grow glyph by glyph.
        glBindTexture(GL_TEXTURE_2D, gl_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels_.data() + (static_cast<size_t>(y0) * width_ + x0) * 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else {
        dirty_ = true;
    }
}

Rect Texture::uvOf(int x, int y, int w, int h) const {
    // Data row y is drawn at v = 1 - y/height (the first row is the top of the image).
    float fw = static_cast<float>(width_), fh = static_cast<float>(height_);
    return {x / fw, 1.f - (y + h) / fh, w / fw, h / fh};
}

unsigned Texture::glHandle() const {
    if (!gl::contextLive()) return 0;
    if (glGeneration_ != gl::contextGeneration()) {
        gl_ = 0;  // made under an older context
        dirty_ = true;
    }
    if (!gl_) {
        glGenTextures(1, &gl_);
        glGeneration_ = gl::contextGeneration();
        dirty_ = true;
    }
    if (dirty_) {
        glBindTexture(GL_TEXTURE_2D, gl_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Stored top row first at t = 0; the shaders sample at t = 1 - v.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data());
        GLint f = filter_ == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        dirty_ = false;
    }
    return gl_;
}

}  // namespace mk
