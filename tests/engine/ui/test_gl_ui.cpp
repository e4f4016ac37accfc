// The canvas and the GUI pass drawn through OpenGL (./test runs this under xvfb-run with Mesa's
// software renderer). Checks features of the image — where text has ink — never bytes.
#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/engine.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/support/gl_window.h"

namespace mk {
namespace {

class GuiLabel : public Component {
public:
    void onGUI() override {
        Gui::label({10, 10, 200, 40}, "SCORE 42", Gui::labelStyle(28, Color::green(), TextAnchor::UpperLeft));
    }
};

TEST(GlUi, TextImageAndGuiLabelReachThePixels) {
#ifdef __SANITIZE_ADDRESS__
    // The system's D-Bus client and Mesa's software rasteriser keep small blocks until exit;
    // they are not ours to free, so the sanitizer build's leak check skips what this GL test
    // allocates (the headless ui_tests keep the check for all of the UI code).
    __lsan::ScopedDisabler noLeakCheck;
#endif
    Engine engine;
    mk::test::GlWindow win;
    MK_OPEN_GL_WINDOW(win, engine, 320, 240, /*hidden=*/true);
    Renderer& renderer = *win.renderer;
    UiSystem::of(engine);

    GameObject* cam = engine.createObject("Camera");
    Camera* c = cam->addComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color::black();

    GameObject* root = engine.createObject("Canvas");
    root->addComponent<RectTransform>();
    root->addComponent<Canvas>()->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    GameObject* panel = engine.createObject("Panel", root);
    auto* prt = panel->addComponent<RectTransform>();
    prt->pin({0, 0}, {100, 60}, {10, 10});  // bottom-left, 10 px in
    panel->addComponent<Image>()->color = Color::red();
    GameObject* label = engine.createObject("Label", root);
    label->addComponent<RectTransform>()->pin({1, 0}, {180, 80}, {-10, 10});  // bottom-right
    auto* text = label->addComponent<Text>();
    text->text = "WWW";
    text->fontSize = 48;
    text->alignment = TextAnchor::MiddleCenter;
    engine.createObject("Score")->addComponent<GuiLabel>();

    engine.frame(1.f / 60);  // first run of everything
    renderer.requestCapture();
    engine.frame(1.f / 60);
    int w = 0, h = 0;
    const std::vector<uint8_t>& px = renderer.captured(w, h);
    ASSERT_EQ(w, 320);
    ASSERT_FALSE(px.empty());
    // Pixel at a bottom-left-origin position (capture rows are top first).
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4]; };
    auto countIn = [&](const Rect& r, auto pred) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                if (pred(at(x, y))) ++n;
        return n;
    };

    const uint8_t* red = at(60, 40);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 40);

    // The text's box: some bright ink, but mostly background (glyphs, not a filled block).
    const Rect tb = text->rectTransform()->screenRect();
    const int area = static_cast<int>(tb.width * tb.height);
    const int white = countIn(tb, [](const uint8_t* p) { return p[0] > 180 && p[1] > 180 && p[2] > 180; });
    EXPECT_GT(white, area / 50) << "the text drew ink";
    EXPECT_LT(white, area / 2) << "the text is glyphs, not a filled rectangle";
    // Nothing bright where nothing was drawn (left middle of the screen).
    EXPECT_EQ(countIn({0, 90, 120, 90}, [](const uint8_t* p) { return p[0] > 60 || p[1] > 60 || p[2] > 60; }), 0);

    // The GUI label: green ink near the top-left corner (GUI y counts from the top).
    const int green = countIn({10, 190, 200, 40}, [](const uint8_t* p) { return p[1] > 150 && p[0] < 100; });
    EXPECT_GT(green, 40);
}

}  // namespace
}  // namespace mk
