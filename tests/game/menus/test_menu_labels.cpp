// Every button label of the menu scene reads on one line: a label that wraps inside its
// button ("WATCH / NOW" in the shop's dialog) runs over the button's edges. The top bars'
// numbers stay inside their badges, clear of the badge's icon or caption.

#include "engine/platform/platform.h"
#include "engine/ui/rect_transform.h"
#include "game/core/options.h"
#include "tests/game/menus/menu_fixture.h"
#include "tests/support/ui_checks.h"

namespace mk::test {
namespace {

TEST_F(MenuScene, EveryButtonLabelOfTheMenusFitsOnOneLine) {
    for (const char* size : {"normal", "large"}) {
        SCOPED_TRACE(std::string("text size ") + size);
        PlayerOptions::of(engine).set("textSize", std::string(size));
        openMenu();
        const int labels = expectButtonLabelsOnOneLine(engine);
        EXPECT_GT(labels, 40) << "the menus' buttons, the hidden screens' too";
    }
}

TEST_F(MenuScene, TheTopBarsNumbersKeepInsideTheirBadgesAndClearOfTheirMarks) {
    openMenu();  // the first run writes its defaults; the numbers below then stay
    engine.prefs().setInt("SCORES", 138240);  // eight stars and 480 s left in all 36 missions
    engine.prefs().setInt("TOTAL_STARS", 999500);
    engine.prefs().setInt("GamePlayHealth", 99);
    for (const char* size : {"normal", "large"})
        for (Vec2 screen : {Vec2{1024, 768}, Vec2{2340, 1080}}) {
            SCOPED_TRACE(std::string("text size ") + size + ", width " + std::to_string(screen.x));
            PlayerOptions::of(engine).set("textSize", std::string(size));
            Platform::of(engine).input().setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
            openMenu();
            ASSERT_EQ(text("Canvas/MainMenu/TopBar/Coins/Value"), "999500");
            int badges = 0;
            engine.forEachRoot([&](GameObject& root) {
                root.forEachDescendant([&](GameObject& bar) {
                    if (bar.name() != "TopBar") return;
                    for (const char* name : {"Score", "Coins", "Health"}) {
                        GameObject* badge = bar.findChild(name);
                        GameObject* value = badge ? badge->findChild("Value") : nullptr;
                        ASSERT_NE(value, nullptr) << bar.path() << "/" << name;
                        GameObject* mark = badge->findChild("Icon") ? badge->findChild("Icon") : badge->findChild("Caption");
                        ASSERT_NE(mark, nullptr) << badge->path();
                        const Rect ink = value->getComponent<Text>()->layoutNow().bounds;
                        const Rect face = badge->getComponent<RectTransform>()->screenRect();
                        Rect markInk = mark->getComponent<RectTransform>()->screenRect();
                        if (Text* t = mark->getComponent<Text>()) {
                            markInk = t->layoutNow().bounds;
                            EXPECT_EQ(t->layoutNow().lines.size(), 1u) << mark->path() << ": \"" << t->text << "\"";
                        }
                        EXPECT_EQ(value->getComponent<Text>()->layoutNow().lines.size(), 1u) << value->path();
                        EXPECT_GE(ink.x, markInk.xMax() + 8.f) << value->path() << " runs into its mark";
                        EXPECT_LE(ink.xMax(), face.xMax()) << value->path();
                        EXPECT_LE(markInk.xMax(), face.xMax()) << mark->path();
                        ++badges;
                    }
                });
            });
            EXPECT_GE(badges, 9) << "the main menu's, the level selection's and the shop's";
        }
}

}  // namespace
}  // namespace mk::test
