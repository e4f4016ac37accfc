// Every button label of the menu scene reads on one line: a label that wraps inside its
// button ("WATCH / NOW" in the shop's dialog) runs over the button's edges.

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

}  // namespace
}  // namespace mk::test
