// The options screen from the main menu: its rows change the options at once (the menu's music
// goes quiet through the real audio path), a key binding takes the next key, and BACK leaves
// the menu as it was.

#include "engine/audio/audio_source.h"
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

}  // namespace
}  // namespace mk::test
