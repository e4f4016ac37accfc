// The settings panel on the real audio and game state, and the interstitials the menus ask for.

#include "engine/ads/ads_console.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "game/menus/settings_menu.h"
#include "tests/game/menus/menu_fixture.h"

namespace mk::test {
namespace {

// The trailing slash lets a child's path be appended as it is. The same string also goes to
// findByPath on its own, so the lookup must accept a path that ends in a slash.
const std::string kPanel = "Canvas/Settings/Panel/";

TEST_F(MenuScene, TheSettingsSwitchesActOnTheAudioAndTheDifficulty) {
    openMenu();
    ok({"press settings", "expect screen contains SETTINGS"});
    auto* menu = engine.findByPath(kPanel)->getComponent<SettingsMenu>();
    ASSERT_NE(menu, nullptr);
    // Looks the image up anew at each call, so it reads the panel that exists now, also after
    // openMenu has built another. A wrong path is not caught here: the result is dereferenced at
    // once.
    auto sprite = [&](const char* path) { return engine.findByPath(kPanel + path)->getComponent<Image>()->sprite; };
    AudioSystem& audio = AudioSystem::of(engine);

    ok({"press music"});
    EXPECT_TRUE(audio.paused()) << "music off pauses every sound";
    EXPECT_EQ(sprite("Music/MusicSwitch"), menu->offSprite);
    // Taken while the audio is still paused and before the press, so the difference of one below
    // can only come from the press that unpauses.
    const int64_t played = audio.playCount();
    ok({"press music"});
    EXPECT_FALSE(audio.paused());
    EXPECT_EQ(sprite("Music/MusicSwitch"), menu->onSprite);
    EXPECT_EQ(audio.playCount(), played + 1) << "the unpausing press started its click, held until the audio went on";

    // Time has to pass before the label's colour is read below, while the flag and the mute need
    // no such wait.
    ok({"press sound", "wait 0.3"});
    EXPECT_FALSE(gm().isSound);
    EXPECT_TRUE(gm().buttonSound->mute) << "sound off silences the clicks";
    EXPECT_EQ(sprite("Sound/SoundSwitch"), menu->offSprite);
    EXPECT_LT(engine.findByPath(kPanel + "Sound/Label")->getComponent<Text>()->color.r, 0.7f)
        << "the switch's actor dimmed its label";
    ok({"press sound"});
    EXPECT_TRUE(gm().isSound);
    EXPECT_FALSE(gm().buttonSound->mute);

    // Starts from EASY, so the first press gives NORMAL. The fourth and fifth entries repeat the
    // first two to prove that the cycle wraps. The last press leaves the mode at 3.
    for (auto [label, mode] : {std::pair{"NORMAL", 2}, {"HARD", 3}, {"EASY", 1}, {"NORMAL", 2}, {"HARD", 3}}) {
        ok({"press difficulty"});
        EXPECT_EQ(text(kPanel + "Difficulty/Value"), label);
        EXPECT_EQ(gm().mode, mode);
    }
    for (const char* label : {"SINGLE", "Multiplayer", "ARCADE"}) {
        ok({"press controls"});
        EXPECT_EQ(text(kPanel + "Controls/Value"), label);
    }
    // The music is switched off on purpose before leaving: the next panel then opens with the
    // audio paused, which is how the checks below tell the panel's own starting look from the
    // game's state.
    ok({"press music", "press back"});
    EXPECT_EQ(screens(), nlohmann::json({"MAIN_MENU"})) << "back closes the panel";

    // A new panel (the menu scene again) starts at its own looks, whatever the game holds.
    openMenu();
    ok({"press settings"});
    EXPECT_EQ(text(kPanel + "Difficulty/Value"), "EASY");
    // Fetched again because openMenu built a new panel; the earlier pointer belongs to the old
    // one.
    menu = engine.findByPath(kPanel)->getComponent<SettingsMenu>();
    EXPECT_EQ(sprite("Music/MusicSwitch"), menu->onSprite);
    EXPECT_TRUE(audio.paused());
    // One press resumes the audio and the switch still shows its "on" sprite, so the picture
    // follows the audio's new state instead of flipping from what was drawn. The difficulty steps
    // from the EASY shown to NORMAL, mode 2.
    ok({"press music", "press difficulty"});
    EXPECT_FALSE(audio.paused());
    EXPECT_EQ(sprite("Music/MusicSwitch"), menu->onSprite);
    EXPECT_EQ(text(kPanel + "Difficulty/Value"), "NORMAL");
    EXPECT_EQ(gm().mode, 2);
    ok({"press menu", "expect screen == [\"MAIN_MENU\"]"});
}

// Each press that asks for an interstitial shows one when the networks have one ready, from
// the network the press names first.
TEST_F(MenuScene, TheMenusAskTheAdManagerForInterstitials) {
    openMenu(true);
    const struct {
        std::vector<std::string> presses;
        const char* network;
    } steps[] = {
        {{"press settings"}, "video"},
        {{"press back"}, "mobile"},                                         // the settings' back
        {{"press play", "press back"}, "mobile"},                           // the mode choice's back
        {{"press play", "press sniper", "press \"chapter 1\"", "press back"}, "mobile"},  // grid to chapters
        {{"press back"}, "mobile"},                                         // chapters to the main menu
    };
    // The steps form one walk through the menus: each starts on the screen where the one before it
    // ended, so they cannot be reordered or run alone.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.presses.back());
        // Both networks are made ready before every step, so the one that shows is the menu's
        // choice and not merely the only one available.
        ok({"adctl mobile interstitial ready", "adctl video interstitial ready"});
        ok(step.presses);
        const nlohmann::json showing = ads::adsState(engine)["showing"];
        // Has to stop the test, since the lines below index the value by key and a null JSON value
        // has no keys.
        ASSERT_FALSE(showing.is_null()) << "an interstitial shows";
        EXPECT_EQ(showing["network"], step.network);
        EXPECT_EQ(showing["kind"], "interstitial");
        ok({"adctl finish", "frames 2"});
    }
    EXPECT_EQ(screens(), nlohmann::json({"MAIN_MENU"}));
    // Five steps and five plays: the earlier presses within a step, such as "press play", added no
    // interstitial of their own.
    EXPECT_EQ(ads::adsState(engine)["plays"], 5);
}

}  // namespace
}  // namespace mk::test
