/*
 * Answers the console's screen query by walking the object trees from each root and gathering
 * screen names into a JSON array.
 */
#include "game/core/screen_console.h"

#include "engine/core/engine.h"
#include "engine/data/console.h"
#include "game/core/ui_screen.h"

namespace mk {

namespace {

void collect(const GameObject& g, nlohmann::json& out) {
    // Returning here skips the whole subtree, so children of an inactive or dying object are not
    // visited.
    if (!g.activeInHierarchy() || g.destroyQueued()) return;
    for (UIScreen* s : g.getComponents<UIScreen>())
        if (s->enabled()) out.push_back(std::string(screenName(s->Name)));
    for (int i = 0; i < g.childCount(); ++i) collect(*g.child(i), out);
}

}  // namespace

nlohmann::json shownScreens(Engine& engine) {
    nlohmann::json out = nlohmann::json::array();
    engine.forEachRoot([&](GameObject& root) { collect(root, out); });
    return out;
}

namespace game {

void registerScreenConsole() {
    Console::addCommand(
        "screen",
        [](Console& c, const Console::Args& a) -> Console::Outcome {
            // The command word itself counts, so one entry means no arguments.
            if (a.size() != 1) return ConsoleReply::fail("usage: screen");
            return ConsoleReply::of(shownScreens(c.engine()));
        },
        "screen", true);
}

}  // namespace game

}  // namespace mk
