// The widget stack walked through in its own scene as a player would, with the console's
// `press`, plus the manager's misuse messages.

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/data/console.h"
#include "engine/ui/text.h"
#include "game/presentation/widget_manager.h"
#include "game/presentation/widget_screens.h"
#include "presentation_fixture.h"

namespace mk::test {
namespace {

using W = WidgetName;

// Loads the real "Widgets" scene and drives it through console commands, checking the manager's
// stack, the panels' visibility and whether they take input. SetUp() first removes the base
// fixture's canvas, then loads the scene and lets it run before asking for the manager instance.
// Each press() goes through console(), which runs frames until the command is done and half a
// second more, so the checks see a settled stack. The misuse test calls the manager directly
// instead. stackIds() lists the top panel first.
class WidgetScene : public Presentation {
protected:
    void SetUp() override {
        Presentation::SetUp();
        engine.destroyImmediate(canvas);
        engine.scenes().loadNow(engine.scenes().buildIndexOf("Widgets"));
        seconds(0.5f);
        m = WidgetManager::Instance();
        ASSERT_NE(m, nullptr);
    }
    void press(const std::string& label) { console("press " + label); }
    void console(const std::string& line) {
        const std::string& label = line;
        std::vector<nlohmann::json> out;
        // Every output line must be valid JSON, as parse() throws on anything else.
        Console c(engine, [&](const std::string& l) { out.push_back(nlohmann::json::parse(l)); });
        c.pushLines({line});
        c.endOfInput();
        // At most 200 frames of 0.05 s, or 10 s, so a command that never finishes fails the test
        // instead of hanging it.
        for (int i = 0; i < 200 && c.betweenFrames(); ++i) engine.frame(0.05f);
        ASSERT_FALSE(out.empty());
        EXPECT_TRUE(out.back()["ok"].get<bool>()) << label << ": " << out.back().dump();
        seconds(0.5f);
    }
    bool shown(W id) {
        // A widget the manager cannot find counts as not shown. A panel under an inactive parent
        // does too, since the whole hierarchy is asked.
        Widget* w = m->GetWidget(id);
        return w && w->gameObject().activeInHierarchy();
    }
    bool takesInput(W id) {
        Widget* w = m->GetWidget(id);
        // A widget without a canvas group counts as taking no input.
        return w && w->m_canvasGroup && w->m_canvasGroup->interactable;
    }
    WidgetManager* m = nullptr;
};

TEST_F(WidgetScene, TheStackOpensAndClosesInOrder) {
    EXPECT_EQ(m->stackIds(), (std::vector<W>{W::MainMenu})) << "the loader pushed the main menu";
    Widget* menu = m->GetWidget(W::MainMenu);

    press("Settings");
    EXPECT_EQ(m->stackIds(), (std::vector<W>{W::Setting, W::MainMenu}));
    EXPECT_TRUE(shown(W::MainMenu)) << "the main menu stays visible";
    EXPECT_FALSE(takesInput(W::MainMenu)) << "but takes no input";

    press("Audio");
    press("Close");  // the audio panel's own close (the top panel is pressed first)
    EXPECT_EQ(m->stackIds(), (std::vector<W>{W::Setting, W::MainMenu}));
    press("Save");
    press("No");
    press("Game");
    EXPECT_EQ(m->stackIds(), (std::vector<W>{W::GameSetting, W::Setting, W::MainMenu}));
    press("Close");
    press("Close");  // the settings panel
    EXPECT_EQ(m->stackIds(), (std::vector<W>{W::MainMenu}));
    EXPECT_TRUE(shown(W::MainMenu));
    EXPECT_TRUE(takesInput(W::MainMenu));

    press("Settings");
    EXPECT_EQ(m->GetWidget(W::MainMenu), menu) << "a pooled panel is reused, not copied";
    press("Close");

    press("Mini Game");
    EXPECT_EQ(m->stackIds(), (std::vector<W>{W::MiniGame, W::MainMenu}));
    EXPECT_FALSE(shown(W::MainMenu)) << "the mini game hides the menu";
    // The cast is unchecked and relies on the MiniGame id belonging to a wMiniGame.
    auto* mini = static_cast<wMiniGame*>(m->GetWidget(W::MiniGame));
    Log::clear();
    for (int i = 0; i < 20; ++i) {
        console("key space");
        const std::string t = mini->m_text->text;
        // The prefix is 13 characters long, and the number starts right after it. Asserting the
        // prefix first keeps substr() and stoi() from throwing on another text.
        ASSERT_EQ(t.rfind("Your Lucky # ", 0), 0u) << t;
        const int n = std::stoi(t.substr(13));
        EXPECT_TRUE(n >= 1 && n <= 98) << n;
    }
    // Twenty key presses give twenty lines, although console() runs many more frames: the update
    // follows the key, not the frame.
    EXPECT_EQ(linesWith("Mini Game UpdateWidget Get Called From Widget Manager"), 20u);
    press("Close");
    EXPECT_EQ(m->stackIds(), (std::vector<W>{W::MainMenu}));
    EXPECT_TRUE(shown(W::MainMenu));
}

TEST_F(WidgetScene, MisuseIsLoggedOnceAndChangesNothing) {
    m->Push(W::MainMenu, false, false, false, false);
    // The log is not cleared during this test, so each count of one also covers all the steps
    // before it.
    EXPECT_EQ(linesWith("MainMenu is open already"), 1u) << "a widget pushed twice";
    EXPECT_EQ(m->stackIds(), (std::vector<W>{W::MainMenu}));

    m->Push(W::Setting, false, true, false, false);
    m->Push(W::AudioSetting, false, true, false, false);
    EXPECT_FALSE(m->Pop(W::MiniGame, false));
    EXPECT_EQ(linesWith("There is no Active Widget by this Id:</color> MiniGame"), 1u);
    // Popping by id a panel below the top still shows the second of the stack.
    m->GetWidget(W::Setting)->gameObject().setActive(false);
    // The settings panel was hidden by hand just before, so its being visible afterwards must come
    // from this Pop(). The stack goes from AudioSetting, Setting, MainMenu to its first two.
    EXPECT_TRUE(m->Pop(W::MainMenu, false));
    EXPECT_EQ(m->stackIds(), (std::vector<W>{W::AudioSetting, W::Setting}));
    EXPECT_TRUE(shown(W::Setting));

    m->Pop(false);
    m->Pop(false);
    seconds(0.5f);
    // Two pops have emptied the stack, so this third one only logs. Popping by id on an empty
    // stack has a message of its own and returns false.
    m->Pop(false);
    EXPECT_EQ(linesWith("There is no more Widget in stack:"), 1u);
    EXPECT_FALSE(m->Pop(W::Setting, false));
    EXPECT_EQ(linesWith("There is no more item in stack:"), 1u);
    EXPECT_TRUE(m->stackIds().empty());
}

}  // namespace
}  // namespace mk::test
