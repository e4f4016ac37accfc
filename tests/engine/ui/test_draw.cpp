// What the canvas draws: hierarchy order, inactive objects, group alpha, fills.
#include "engine/render/renderer2d.h"
#include "tests/engine/ui/ui_fixture.h"

namespace mk::test {
namespace {

using DrawTest = UiTest;

// The colour of each quad in the draw list, in draw order (red channel as an id).
std::vector<float> quadIds(const Renderer2D& out) {
    std::vector<float> ids;
    for (size_t i = 0; i < out.vertices().size(); i += 6) ids.push_back(out.vertices()[i].color.r);
    return ids;
}

TEST_F(DrawTest, HierarchyOrderParentsFirstLaterSiblingsOnTop) {
    auto id = [](float r) { return Color(r, 0, 0, 1); };
    Image* a = image("A", nullptr, 0, 0, 10, 10);
    a->color = id(0.1f);
    image("A1", &a->gameObject(), 0, 0, 10, 10)->color = id(0.2f);
    image("A2", &a->gameObject(), 0, 0, 10, 10)->color = id(0.3f);
    Image* b = image("B", nullptr, 0, 0, 10, 10);
    b->color = id(0.4f);
    Image* hidden = image("Hidden", &b->gameObject(), 0, 0, 10, 10);
    hidden->color = id(0.5f);
    hidden->gameObject().setActive(false);
    Image* off = image("Off", nullptr, 0, 0, 10, 10);
    off->color = id(0.6f);
    off->setEnabled(false);

    Renderer2D out;
    ui().drawCanvases(out);
    EXPECT_EQ(quadIds(out), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));

    // Moving A2 to be last under A changes the order; moving B first puts it under A.
    a->gameObject().child(0)->setSiblingIndex(1);
    b->gameObject().setSiblingIndex(0);
    out.clear();
    ui().drawCanvases(out);
    EXPECT_EQ(quadIds(out), (std::vector<float>{0.4f, 0.1f, 0.3f, 0.2f}));
}

TEST_F(DrawTest, CanvasGroupAlphaMultipliesAndFillsCutTheQuad) {
    GameObject* panel = box("Panel", nullptr, 0, 0, 400, 400);
    auto* g = panel->addComponent<CanvasGroup>();
    g->alpha = 0.5f;
    GameObject* inner = box("Inner", panel, 0, 0, 400, 400);
    inner->addComponent<CanvasGroup>()->alpha = 0.5f;
    Image* bar = image("Bar", inner, 10, 20, 200, 30);
    bar->color = Color(1, 1, 1, 0.8f);
    bar->type = Image::Type::Filled;
    bar->setFillAmount(0.25f);

    Renderer2D out;
    ui().drawCanvases(out);
    ASSERT_EQ(out.vertices().size(), 6u);
    EXPECT_FLOAT_EQ(out.vertices()[0].color.a, 0.8f * 0.25f);
    float maxX = 0;
    for (const auto& v : out.vertices()) maxX = std::max(maxX, v.position.x);
    EXPECT_FLOAT_EQ(maxX, 10 + 50);

    // Radial: a quarter is two triangles from the centre; a full fill is the plain quad.
    bar->fillMethod = Image::FillMethod::Radial360;
    out.clear();
    ui().drawCanvases(out);
    EXPECT_EQ(out.triangleCount(), 2u);
    for (const auto& v : out.vertices()) EXPECT_LE(v.position.x, 110 + 1e-3) << "clockwise from the bottom covers the bottom-left quarter";
    bar->setFillAmount(1);
    out.clear();
    ui().drawCanvases(out);
    EXPECT_EQ(out.triangleCount(), 2u);
    bar->setFillAmount(0);
    g->alpha = 0;
    out.clear();
    ui().drawCanvases(out);
    EXPECT_EQ(out.triangleCount(), 0u);
}

TEST_F(DrawTest, ASlicedImageKeepsItsBordersAndStretchesOnlyTheMiddle) {
    std::vector<uint8_t> px(64 * 32 * 4, 255);
    Image* img = image("Panel", nullptr, 10, 20, 300, 100);
    img->type = Image::Type::Sliced;
    img->sprite.texture = Texture::create(64, 32, px.data());
    img->sprite.border = {8, 4, 16, 12};  // left, bottom, right, top (texture pixels)
    Renderer2D out;
    ui().drawCanvases(out);
    ASSERT_EQ(out.vertices().size(), 9u * 6u) << "nine quads";
    // Quad 0 is the bottom-left corner: its size on screen and in the texture are the border's.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, u1 = 0, v1 = 0;
    for (size_t i = 0; i < 6; ++i) {
        const auto& v = out.vertices()[i];
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        u1 = std::max(u1, v.uv.x), v1 = std::max(v1, v.uv.y);
    }
    EXPECT_FLOAT_EQ(x1 - x0, 8);
    EXPECT_FLOAT_EQ(y1 - y0, 4);
    EXPECT_FLOAT_EQ(u1, 8.f / 64.f);
    EXPECT_FLOAT_EQ(v1, 4.f / 32.f);

    // Narrower than its borders: they shrink in proportion and meet; no quad turns inside out.
    img->rectTransform()->setSizeDelta({12, 100});
    out.clear();
    ui().drawCanvases(out);
    float maxX = 0;
    for (const auto& v : out.vertices()) maxX = std::max(maxX, v.position.x);
    EXPECT_FLOAT_EQ(maxX, 10 + 12);
    EXPECT_EQ(out.vertices().size(), 6u * 6u) << "the empty middle column is skipped";

    img->sprite.border = {};  // no border: one plain quad
    out.clear();
    ui().drawCanvases(out);
    EXPECT_EQ(out.vertices().size(), 6u);
}

TEST_F(DrawTest, TextDrawsItsGlyphsInsideItsRectangle) {
    GameObject* t = box("Label", nullptr, 100, 100, 300, 50);
    auto* text = t->addComponent<Text>();
    text->text = "2x";
    text->fontSize = 24;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::green();
    Renderer2D out;
    ui().drawCanvases(out);
    ASSERT_EQ(out.vertices().size(), 12u);
    for (const auto& v : out.vertices()) {
        EXPECT_TRUE(Rect(100, 100, 300, 50).contains(v.position)) << v.position.x << "," << v.position.y;
        EXPECT_EQ(v.color, Color::green());
    }
    ASSERT_NE(out.commands()[0].texture, nullptr) << "glyphs come from the atlas";
    // Scaling the canvas renders the font at the scaled pixel size.
    canvas->constantScaleFactor = 2;
    EXPECT_GT(text->layoutNow().bounds.height, 30);
}

}  // namespace
}  // namespace mk::test
