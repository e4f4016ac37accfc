#pragma once
/// The options screen: every player option of PlayerOptions::table() as a row (its name, and
/// beside it "-" value "+" for a number, or one button that steps through the choices, switches
/// on/off, or waits for the next key for a binding), with RESET KEYS, RESET ALL and BACK below.
/// A change is applied and saved at once. It covers whatever screen opened it (the main menu or
/// the pause screen) and takes every touch until BACK closes it, which leaves that screen as it
/// was. Built in code from the option table, so a new option gets its row by being listed.
/// Main thread only.

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace mk {

class Engine;
class GameObject;
class Text;

class OptionsMenu : public Component {
public:
    std::string_view typeName() const override { return "OptionsMenu"; }

    /// Opens the screen over the root canvas holding from (on top of everything in it).
    /// Returns the screen's object; an open one is returned as it is.
    static GameObject* open(Engine& engine, GameObject* from);
    /// The open screen, or nullptr.
    static OptionsMenu* current();

    void awake() override;
    void update() override;
    void onDestroy() override;

    /// The row buttons' work (public for tests and the console).
    void step(const std::string& option, int direction);
    void close();
    /// The option whose key binding waits for a key ("" when none).
    const std::string& waitingForKey() const { return waitingKey_; }

private:
    struct Row {
        std::string option;
        Text* value = nullptr;
        Text* label = nullptr;
    };
    void build();
    void refresh();
    /// Shrinks the panel to fit a canvas smaller than it (the menu's canvas on a 4:3 tablet or
    /// a wide phone), so no row is cut off at the screen's edges.
    void fitPanel();

    std::vector<Row> rows_;
    GameObject* panel_ = nullptr;  ///< the panel, a child of this screen's object
    std::string waitingKey_;
    int shownRevision_ = -1;
};

/// On a button that opens the options screen (main menu, pause screen): onClick calls Open.
class OptionsOpener : public Component {
public:
    std::string_view typeName() const override { return "OptionsOpener"; }
    void Open();
};

}  // namespace mk
