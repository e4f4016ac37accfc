#pragma once
// Checks of what a player reads on the screens of every loaded scene.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace mk::test {

/// Expects every button's label (its first child with a Text; labels written on two lines on
/// purpose are passed over) to lay out on one line; hidden screens' buttons are included.
/// Returns how many labels it checked.
inline int expectButtonLabelsOnOneLine(Engine& engine) {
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
    return labels;
}

}  // namespace mk::test
