// Every button label of the menu scene reads on one line: a label that wraps inside its
// button ("WATCH / NOW" in the shop's dialog) runs over the button's edges.

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/options.h"
#include "tests/game/menus/menu_fixture.h"

namespace mk::test {
namespace {

TEST_F(MenuScene, EveryButtonLabelOfTheMenusFitsOnOneLine) {
    for (const char* size : {"normal", "large"}) {
        SCOPED_TRACE(std::string("text size ") + size);
        PlayerOptions::of(engine).set("textSize", std::string(size));
        openMenu();
        int labels = 0;
        engine.forEachRoot([&](GameObject& root) {
            root.forEachDescendant([&](GameObject& g) {
                if (!g.getComponent<Button>()) return;
                Text* label = nullptr;
                for (int i = 0; i < g.childCount() && !label; ++i) label = g.child(i)->getComponent<Text>();
                if (!label || label->text.empty() || label->text.find('\n') != std::string::npos) return;
                ++labels;
                EXPECT_EQ(label->layoutNow().lines.size(), 1u) << g.path() << ": \"" << label->text << "\"";
            });
        });
        EXPECT_GT(labels, 40) << "the menus' buttons, the hidden screens' too";
    }
}

}  // namespace
}  // namespace mk::test
