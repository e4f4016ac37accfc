// The options screen from the main menu: its rows change the options at once (the menu's music
// goes quiet through the real audio path), a key binding takes the next key, and BACK leaves
// the menu as it was.

#include "engine/audio/audio_source.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/options.h"
#include "game/menus/options_menu.h"
#include "tests/game/menus/menu_fixture.h"

namespace mk::test {
namespace {

const std::string kRows = "Canvas/Options/Panel/";

TEST_F(MenuScene, TheOptionsScreenChangesOptionsAtOnceAndBindsTheNextKey) {
    openMenu();
    ok({"press options"});
    ASSERT_NE(OptionsMenu::current(), nullptr);
    PlayerOptions& options = PlayerOptions::of(engine);
    AudioSystem& audio = AudioSystem::of(engine);
    AudioSource* music = engine.findByPath("Music")->getComponent<AudioSource>();
    ASSERT_TRUE(music->music);
    ASSERT_GT(audio.gainOf(*music), 0.f);
    auto value = [&](const std::string& row) {
        GameObject* g = engine.findByPath(kRows + row + "/Value");
        if (!g) g = engine.findByPath(kRows + row);
        Text* t = nullptr;
        g->forEachDescendant([&](GameObject& d) {
            if (!t && d.name() == "Text" && d.parent()->name() == "Value") t = d.getComponent<Text>();
        });
        return t ? t->text : std::string();
    };

    for (int i = 0; i < 25; ++i) ok({"click " + kRows + "musicVolume/Less"});
    EXPECT_EQ(options.number("musicVolume"), 0.f) << "twenty steps of 5 % and no further";
    EXPECT_EQ(audio.gainOf(*music), 0.f) << "the menu's music is silent at once";
    ok({"click " + kRows + "musicVolume/More"});
    EXPECT_FLOAT_EQ(options.number("musicVolume"), 0.05f);

    ok({"click " + kRows + "invertY/Value", "frames 1"});
    EXPECT_TRUE(options.flag("invertY"));
    EXPECT_EQ(value("invertY"), "ON");
    ok({"click " + kRows + "bulletCamera/Value", "click " + kRows + "bulletCamera/Value", "frames 1"});
    EXPECT_EQ(options.text("bulletCamera"), "off") << "full, short, off";

    ok({"click " + kRows + "keyFire/Value", "frames 1"});
    EXPECT_EQ(value("keyFire"), "PRESS A KEY");
    ok({"key f", "frames 1"});
    EXPECT_EQ(options.text("keyFire"), "f");
    EXPECT_EQ(value("keyFire"), "F");

    ok({"press reset all", "frames 1"});
    EXPECT_EQ(options.text("keyFire"), "space");
    EXPECT_FALSE(options.flag("invertY"));
    EXPECT_EQ(value("invertY"), "OFF");

    ok({"press back", "frames 2"});
    EXPECT_EQ(OptionsMenu::current(), nullptr);
    EXPECT_EQ(engine.findByPath("Canvas/Options"), nullptr);
    EXPECT_TRUE(shows("MAIN_MENU"));
}

TEST_F(MenuScene, TheOptionsPanelFitsTheMenuOnEveryScreenShape) {
    // The menu's canvas meets width and height halfway, so on a 4:3 tablet it is narrower than
    // the panel, and on a 19.5:9 phone lower: the rows' labels were cut at the screen's sides.
    struct Screen {
        int w, h;
        bool large;  // the larger text step
    };
    for (const Screen& s : {Screen{1024, 768, false}, Screen{2048, 1536, true}, Screen{1280, 720, false},
                            Screen{1560, 720, true}, Screen{2340, 1080, false}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        PlayerOptions::of(engine).set("textSize", std::string(s.large ? "large" : "normal"));
        Platform::of(engine).input().setScreenSize(s.w, s.h);
        openMenu();
        ok({"press options", "frames 2"});
        GameObject* panel = engine.findByPath("Canvas/Options/Panel");
        ASSERT_NE(panel, nullptr);
        const Rect r = panel->getComponent<RectTransform>()->screenRect();
        EXPECT_GE(r.x, 0.f);
        EXPECT_GE(r.y, 0.f);
        EXPECT_LE(r.xMax(), static_cast<float>(s.w));
        EXPECT_LE(r.yMax(), static_cast<float>(s.h));
        // Every row's label lies inside the panel, and the buttons still take their taps.
        panel->forEachDescendant([&](GameObject& g) {
            if (g.name() != "Text" || !g.getComponent<RectTransform>()) return;
            const Rect t = g.getComponent<RectTransform>()->screenRect();
            EXPECT_TRUE(t.x >= r.x - 0.5f && t.xMax() <= r.xMax() + 0.5f) << g.path();
        });
        ok({"click " + kRows + "invertY/Value", "frames 1"});
        EXPECT_TRUE(PlayerOptions::of(engine).flag("invertY"));
        ok({"click " + kRows + "invertY/Value", "press back", "frames 2"});
        EXPECT_EQ(OptionsMenu::current(), nullptr);
    }
}

}  // namespace
}  // namespace mk::test
