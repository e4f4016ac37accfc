/*
 * These tests check the CPU side of 2D drawing: how draws become vertices and commands, and how
 * textures store and address their pixels. A quad passes through the current scissor, is appended
 * as six vertices, and either extends the last command or opens a new one. The scissor stack and
 * the vertex list are shared state, so the order of pushes, draws and pops decides the outcome.
 * Textures are built without GL and inspected through their pixel bytes and uv rectangles.
 */
#include <gtest/gtest.h>

#include "engine/render/renderer2d.h"
#include "engine/render/texture.h"

namespace mk {
namespace {

// Each quad is 6 vertices. The first two share command 0 (12 vertices), the quad with b is command
// 1 (from 12), the return to a is command 2 (from 18), and the scissored quad is command 3
// although its texture matches.
TEST(Renderer2D, ConsecutiveDrawsShareACommandOnlyWithTheSameTextureAndScissor) {
    Renderer2D r;
    r.setScreenSize(800, 600);
    Texture a(2, 2, nullptr), b(2, 2, nullptr);
    r.drawQuad({0, 0, 10, 10}, Rect::unit(), &a, Color::white());
    r.drawQuad({10, 0, 10, 10}, Rect::unit(), &a, Color::white());
    r.drawQuad({20, 0, 10, 10}, Rect::unit(), &b, Color::white());
    r.drawQuad({30, 0, 10, 10}, Rect::unit(), &a, Color::white());  // order is kept: no merge back
    r.pushScissor({0, 0, 100, 100});
    r.drawQuad({40, 0, 10, 10}, Rect::unit(), &a, Color::white());
    r.popScissor();
    ASSERT_EQ(r.commands().size(), 4u);
    EXPECT_EQ(r.commands()[0].vertexCount, 12u);
    EXPECT_EQ(r.commands()[1].texture, &b);
    EXPECT_EQ(r.commands()[2].firstVertex, 18u);
    EXPECT_FALSE(r.commands()[2].scissored);
    EXPECT_TRUE(r.commands()[3].scissored);
    EXPECT_EQ(r.triangleCount(), 10u);
}

TEST(Renderer2D, QuadCornersCarryTheUvRectBottomLeftFirst) {
    Renderer2D r;
    // The uv rectangle is origin plus size, so u runs from 0.25 to 0.5 and v from 0.5 to 1. The
    // opposite corner lies at 10 + 30 = 40 and 20 + 40 = 60.
    r.drawQuad({10, 20, 30, 40}, Rect{0.25f, 0.5f, 0.25f, 0.5f}, nullptr, Color{1, 0, 0, 1});
    const auto& v = r.vertices();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].position, (Vec2{10, 20}));
    EXPECT_EQ(v[0].uv, (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(v[2].position, (Vec2{40, 60}));
    EXPECT_EQ(v[2].uv, (Vec2{0.5f, 1.0f}));
    EXPECT_EQ(v[5].color, (Color{1, 0, 0, 1}));
}

TEST(Renderer2D, NestedScissorsIntersectAndEmptyOnesDropDraws) {
    Renderer2D r;
    r.setScreenSize(800, 600);
    EXPECT_EQ(r.currentScissor(), (Rect{0, 0, 800, 600}));
    r.pushScissor({100, 100, 200, 200});
    r.pushScissor({250, 50, 200, 100});
    // In x the overlap runs from max(100, 250) to min(300, 450), in y from max(100, 50) to
    // min(300, 150), hence 50 by 50.
    EXPECT_EQ(r.currentScissor(), (Rect{250, 100, 50, 50}));
    r.pushScissor({0, 0, 10, 10});  // outside: nothing can show
    r.drawQuad({0, 0, 5, 5}, Color::white());
    EXPECT_TRUE(r.commands().empty());
    r.popScissor();
    r.popScissor();
    EXPECT_EQ(r.currentScissor(), (Rect{100, 100, 200, 200}));
    r.drawQuad({0, 0, 0, 5}, Color::white());            // no area
    r.drawQuad({0, 0, 5, 5}, Color{1, 1, 1, 0});         // invisible
    EXPECT_TRUE(r.commands().empty());
    // The first scissor is still pushed here, so clear() has to reset the stack as well as the
    // draw list.
    r.clear();
    EXPECT_EQ(r.currentScissor(), (Rect{0, 0, 800, 600}));
}

TEST(Renderer2D, TrianglesIgnoreARemainderThatIsNotATriangle) {
    Renderer2D r;
    Vertex2D v[5] = {};
    r.drawTriangles(v, 5, nullptr);
    EXPECT_EQ(r.vertices().size(), 3u);
    r.drawTriangles(v, 2, nullptr);
    EXPECT_EQ(r.vertices().size(), 3u);
}

TEST(Texture, SubRectangleUpdatesAreClippedAndUvOfMapsDataRowsUpright) {
    Texture t(4, 2, nullptr, TextureFilter::Nearest);
    const uint8_t red[4 * 3] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    t.update(2, 1, 3, 1, red);  // the last column falls off the right edge
    const auto& px = t.pixels();
    // Pixels are four bytes each in rows of 4, so the index is (row * 4 + column) * 4. Columns 2
    // and 3 of row 1 are written; column 4 does not exist and must not wrap into another row.
    EXPECT_EQ(px[(1 * 4 + 2) * 4], 255);
    EXPECT_EQ(px[(1 * 4 + 3) * 4], 255);
    EXPECT_EQ(px[(0 * 4 + 2) * 4], 0);
    t.update(-10, -10, 3, 1, red);  // wholly outside: nothing
    EXPECT_EQ(px[0], 0);
    // Data row 0 is the top of the image: its uv lies at the top (v from 0.5 to 1).
    EXPECT_EQ(t.uvOf(0, 0, 2, 1), (Rect{0, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(t.uvOf(0, 0, 4, 2), Rect::unit());
}

TEST(Texture, BadSizesBecomeOnePixelAndHeadlessHasNoHandle) {
    Texture t(0, 100000, nullptr);
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.height(), 1);
    EXPECT_EQ(t.glHandle(), 0u);
    EXPECT_EQ(Texture::white()->pixels()[0], 255);
}

}  // namespace
}  // namespace mk
