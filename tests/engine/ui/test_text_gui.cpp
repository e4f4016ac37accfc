// Text layout into glyph quads, missing fonts, and the immediate-mode GUI pass.
#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/render/renderer2d.h"
#include "engine/ui/gui.h"
#include "tests/engine/ui/ui_fixture.h"

namespace mk::test {
namespace {

std::shared_ptr<Font> dejavu() {
    auto f = Font::defaultFont();
    if (!f) ADD_FAILURE() << "DejaVu Sans missing (fonts-dejavu-core)";
    return f;
}

TEST(TextLayout, WrapsAtWordsAndAlignsTheBlock) {
    auto font = dejavu();
    ASSERT_TRUE(font);
    const Rect box{100, 100, 200, 300};
    TextSettings st;
    st.pixelSize = 20;
    st.alignment = TextAnchor::UpperLeft;
    TextLayout l = layoutText(*font, "the quick brown fox jumps over the lazy dog", box, st);
    ASSERT_GE(l.lines.size(), 2u);
    for (const auto& line : l.lines) {
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ') << "the space at a break is dropped";
    }
    for (const GlyphQuad& q : l.quads) {
        EXPECT_GE(q.rect.x, box.x - 2);
        EXPECT_LE(q.rect.xMax(), box.xMax() + 1);
    }
    EXPECT_LE(l.bounds.yMax(), box.yMax() + 1);
    EXPECT_GT(l.bounds.yMax(), box.yMax() - 25) << "upper alignment starts at the top";
    EXPECT_EQ(l.quads.size(), 35u) << "one quad per inked character (spaces have none)";

    // Each 9-way alignment puts the ink in its part of the box.
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    for (int a = 0; a < 9; ++a) {
        st.alignment = static_cast<TextAnchor>(a);
        const Rect b = layoutText(*font, "Hi", box, st).bounds;
        const int row = a / 3, col = a % 3;
        const Vec2 c = b.center();
        EXPECT_NEAR(c.x, box.x + box.width * (col / 2.f), box.width * 0.1f + (col == 1 ? 2 : b.width)) << a;
        EXPECT_NEAR(c.y, box.yMax() - box.height * (row / 2.f), box.height * 0.1f + (row == 1 ? 4 : b.height)) << a;
    }

    // New lines break; Overflow keeps long lines whole.
    l = layoutText(*font, "one\ntwo three four five six seven", box, st);
    EXPECT_EQ(l.lines, (std::vector<std::string>{"one", "two three four five six seven"}));
}

TEST(TextLayout, TruncateDropsLinesThatDoNotFitButKeepsTheFirst) {
    auto font = dejavu();
    ASSERT_TRUE(font);
    TextSettings st;
    st.pixelSize = 35;
    const TextLayout l = layoutText(*font, "a\nb\nc", {0, 0, 300, 40}, st);
    EXPECT_EQ(l.lines, std::vector<std::string>{"a"});
    st.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(layoutText(*font, "a\nb\nc", {0, 0, 300, 40}, st).lines.size(), 3u);
    // A word wider than the box breaks between characters rather than overflowing.
    st.pixelSize = 20;
    const TextLayout w = layoutText(*font, "WWWWWWWWWWWW", {0, 0, 60, 400}, st);
    EXPECT_GE(w.lines.size(), 3u);
    // Bad UTF-8 shows a replacement character, never a crash.
    EXPECT_EQ(decodeUtf8("a\xff" "b\xc3"), (std::u32string{U'a', 0xfffd, U'b', 0xfffd}));
    EXPECT_EQ(decodeUtf8("\xc2\xb0"), std::u32string{U'\u00b0'});
}

// Texts laid out one after another into the same room (as every drawn label is) come out as
// laid out afresh, nothing left of a longer one before; once grown, the room stays where it is.
TEST(TextLayout, ReusedRoomGivesFreshResultsAndStopsGrowing) {
    auto font = dejavu();
    ASSERT_TRUE(font);
    TextSettings wrap, plain, cut;
    wrap.pixelSize = 20;
    plain.pixelSize = 24;
    plain.horizontalOverflow = HorizontalWrapMode::Overflow;
    plain.alignment = TextAnchor::MiddleCenter;
    cut.pixelSize = 35;
    const struct {
        const char* text;
        Rect box;
        TextSettings settings;
    } cases[] = {
        {"the quick brown fox jumps over the lazy dog", {100, 100, 200, 300}, wrap},
        {"SCORE 120", {0, 0, 300, 60}, plain},
        {"one\r\ntwo three four five six seven eight", {0, 0, 120, 400}, wrap},
        {"WWWWWWWWWWWW", {0, 0, 60, 400}, wrap},
        {"a\nb\nc", {0, 0, 300, 40}, cut},
        {"", {0, 0, 300, 40}, plain},
        {"caf\xc3\xa9 \xff 350 M.", {10, 10, 90, 200}, wrap},
    };
    TextLayout room;
    TextScratch scratch;
    const void* quadsAt = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            layoutText(*font, c.text, c.box, c.settings, room, scratch);
            const TextLayout fresh = layoutText(*font, c.text, c.box, c.settings);
            EXPECT_EQ(room.lines, fresh.lines) << c.text;
            ASSERT_EQ(room.quads.size(), fresh.quads.size()) << c.text;
            for (size_t i = 0; i < fresh.quads.size(); ++i) {
                EXPECT_EQ(room.quads[i].rect, fresh.quads[i].rect) << c.text << " quad " << i;
                EXPECT_EQ(room.quads[i].page, fresh.quads[i].page) << c.text;
            }
            EXPECT_EQ(room.bounds, fresh.bounds) << c.text;
        }
        if (pass == 0) quadsAt = room.quads.data();
    }
    EXPECT_EQ(room.quads.data(), quadsAt) << "the second round needed no more room";
}

// Read ahead on a thread of their own, the default faces are the ones a plain load gives; a
// missing directory still reports once, and a directory changed after the preload is obeyed.
TEST(Fonts, PreloadedDefaultsMatchLoadedOnesAndFollowTheDirectory) {
    Font::setDefaultFontDirectory({});
    Font::preloadDefaults();
    auto regular = Font::defaultFont(), bold = Font::defaultFont(true);
    ASSERT_TRUE(regular && bold);
    auto fresh = Font::load(Font::defaultFontPath(false));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(regular->metrics(20).ascent, fresh->metrics(20).ascent);
    EXPECT_EQ(regular->kerning('A', 'V', 40), fresh->kerning('A', 'V', 40));
    EXPECT_NE(regular, bold);

    Log::clear();
    Font::setDefaultFontDirectory({});
    Font::preloadDefaults();
    Font::setDefaultFontDirectory("/nonexistent/fonts");  // after the preload
    EXPECT_EQ(Font::defaultFont(), nullptr);
    EXPECT_TRUE(Log::contains("font file not found: /nonexistent/fonts/DejaVuSans.ttf"));
    Font::setDefaultFontDirectory({});
}

TEST(Fonts, AMissingFontFileGivesOneClearLineAndNoFont) {
    Log::clear();
    Font::setDefaultFontDirectory("/nonexistent/fonts");
    EXPECT_EQ(Font::defaultFont(), nullptr);
    EXPECT_EQ(Font::defaultFont(true), nullptr);
    std::string err;
    EXPECT_FALSE(Font::requireDefault(&err));
    EXPECT_NE(err.find("font file not found: /nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << err;
    size_t lines = 0;
    for (const auto& l : Log::all())
        if (l.find("DejaVuSans.ttf") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u) << "one line, not one per use";
    {
        // A text with no font draws nothing and does not crash.
        Engine engine;
        Platform::of(engine);
        GameObject* c = engine.createObject("Canvas");
        c->addComponent<Canvas>();
        GameObject* t = engine.createObject("T", c);
        t->addComponent<RectTransform>();
        t->addComponent<Text>()->text = "hello";
        engine.frame(0.016f);
        EXPECT_TRUE(t->getComponent<Text>()->layoutNow().quads.empty());
    }
    // Not a font at all.
    EXPECT_EQ(Font::load("/proc/self/status"), nullptr);
    EXPECT_TRUE(Log::contains("not a TrueType font"));
    Font::setDefaultFontDirectory({});
    EXPECT_TRUE(Font::requireDefault());
}

// A component that draws in the GUI pass the way the score counter does.
class ScoreLabel : public Component {
public:
    void onGUI() override {
        ++passes;
        Gui::setColor({1, 1, 1, alpha});
        if (skin) Gui::setSkin(skin);
        Gui::label({20, 20, 300, 40}, "SCORE 7", Gui::labelStyle(35, Color::black(), TextAnchor::MiddleLeft));
        Gui::drawTexture({0, 0, 10, 10}, nullptr);
    }
    int passes = 0;
    float alpha = 1;
    const GuiSkin* skin = nullptr;
};

TEST_F(UiTest, GuiPassRunsHeadlessAndRecordsLabels) {
    auto* s = engine.createObject("Score")->addComponent<ScoreLabel>();
    frame();
    frame();
    ASSERT_EQ(ui().guiLabels().size(), 1u) << "kept for one frame, not accumulated";
    const GuiLabelRecord& r = ui().guiLabels()[0];
    EXPECT_EQ(r.text, "SCORE 7");
    EXPECT_EQ(r.rect, Rect(20, 20, 300, 40));
    EXPECT_EQ(r.fontSize, 35);
    EXPECT_EQ(r.alignment, TextAnchor::MiddleLeft);
    EXPECT_EQ(r.color, Color::black());
    EXPECT_EQ(ui().guiTextureCount(), 1);

    // Gui colour multiplies and alpha above 1 counts as 1.
    s->alpha = 3;
    frame();
    EXPECT_FLOAT_EQ(ui().guiLabels()[0].color.a, 1);
    s->alpha = 0.5f;
    frame();
    EXPECT_FLOAT_EQ(ui().guiLabels()[0].color.a, 0.5f);

    // Two passes a frame: onGUI runs twice, the label is drawn (recorded) once.
    const int before = s->passes;
    ui().setGuiPassesPerFrame(2);
    frame();
    EXPECT_EQ(s->passes - before, 2);
    EXPECT_EQ(ui().guiLabels().size(), 1u);

    // Calls outside the pass are ignored.
    Gui::label({0, 0, 10, 10}, "stray");
    EXPECT_TRUE(Log::contains("outside the GUI pass"));
}

TEST_F(UiTest, GuiLabelsDrawTopLeftBasedIntoTheDrawList) {
    // Draw the pass through a standalone 2D list to see where the glyphs land.
    Renderer2D out;
    out.setScreenSize(1280, 720);
    engine.createObject("Score")->addComponent<ScoreLabel>();
    frame();  // first run
    ui().gui() = UiSystem::GuiState{};
    ui().gui().inPass = true;
    ui().gui().out = &out;
    ui().gui().screenH = 720;
    engine.runGuiPass();
    ui().gui().inPass = false;
    ASSERT_GT(out.vertices().size(), 6u);
    // Glyphs (everything after the solid 10×10 square) lie inside the label's box, which is
    // 20..60 pixels from the top: 660..700 from the bottom.
    float lo = 1e9f, hi = -1e9f;
    for (const auto& c : out.commands()) {
        if (!c.texture) continue;
        for (uint32_t i = c.firstVertex; i < c.firstVertex + c.vertexCount; ++i) {
            lo = std::min(lo, out.vertices()[i].position.y);
            hi = std::max(hi, out.vertices()[i].position.y);
        }
    }
    EXPECT_GT(lo, 655);
    EXPECT_LT(hi, 705);
}

}  // namespace
}  // namespace mk::test
