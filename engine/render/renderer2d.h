#pragma once
/// Batched 2D drawing in screen pixels for the UI canvas and the immediate-mode GUI.
///
/// Coordinates are pixels with the origin at the BOTTOM-LEFT corner of the screen, x right,
/// y up (the same convention as Input). Draws are alpha blended (non-premultiplied) and appear
/// in submission order; consecutive draws with the same texture and scissor rectangle become
/// one GL draw call.
///
/// Frame order (see Renderer): the 3D cameras draw in Renderer's render hook (order
/// kRenderOrderScene), then systems with an order between kRenderOrderScene and
/// kRenderOrderPresent add 2D draws here — the UI canvas first, then the immediate-mode GUI
/// pass (the UI system calls Engine::runGuiPass after its canvas) — and the present step
/// (order kRenderOrderPresent) flushes everything on top of the 3D image, takes a pending
/// screenshot and swaps the window. The draw list is cleared after the flush, so draws are made
/// again every frame.
///
/// Headless, nothing is rasterised but the draw list is kept until the next frame starts, so
/// tests can read `commands()` to see what would have been drawn. A Renderer2D may also be
/// created on its own in a test.
///
/// Main thread only; calls are valid during the render phase of a frame (drawing at other
/// times is allowed, it lands in the current frame's list). The textures passed in must stay
/// alive until the end of the frame's render phase (the list holds plain pointers).

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace mk {

/// One corner of a 2D triangle: pixel position, drawing uv (see Texture), colour.
struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    Color color;
};

class Renderer2D {
public:
    /// One batch of triangles sharing a texture and a scissor rectangle.
    struct Command {
        const Texture* texture = nullptr;  ///< nullptr: solid colour
        Rect scissor;                      ///< pixels; the whole screen when none was pushed
        bool scissored = false;            ///< false when no scissor was active
        uint32_t firstVertex = 0;          ///< into vertices()
        uint32_t vertexCount = 0;          ///< multiple of 3
    };

    /// Sets the screen size in pixels (the renderer does it at the start of each frame from
    /// Input's screen size). Also the scissor used when none is pushed.
    void setScreenSize(int w, int h) { width_ = w; height_ = h; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    /// A rectangle (pixels) showing the uv rect of texture (nullptr: solid), tinted by colour
    /// (multiplied with the texel). uv.y = 0 is the bottom of the image (see Texture).
    void drawQuad(const Rect& rect, const Rect& uv, const Texture* texture, Color color);
    /// A solid rectangle.
    void drawQuad(const Rect& rect, Color color) { drawQuad(rect, Rect::unit(), nullptr, color); }
    /// Triangles (count a multiple of 3; a remainder is ignored), for rotated quads and
    /// radial fills.
    void drawTriangles(const Vertex2D* vertices, size_t count, const Texture* texture);

    /// Restricts the following draws to rect (pixels, bottom-left origin), intersected with the
    /// rectangle already pushed. Pair every push with a pop.
    void pushScissor(const Rect& rect);
    void popScissor();
    /// The scissor now in force (the whole screen when none is pushed).
    Rect currentScissor() const;

    // --- reading the frame's list (tests, the renderer) ---
    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    /// Number of quads (two triangles each) or equivalent drawn since the last clear.
    size_t triangleCount() const { return vertices_.size() / 3; }
    /// Empties the list and the scissor stack (the renderer calls it after flushing).
    void clear();

private:
    Command& commandFor(const Texture* texture);
    std::vector<Command> commands_;
    std::vector<Vertex2D> vertices_;
    std::vector<Rect> scissors_;
    int width_ = 1280, height_ = 720;
};

}  // namespace mk
