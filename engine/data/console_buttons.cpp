// The console's tester commands: `buttons` lists what a player could press now, `press TEXT`
// presses the one such button whose label reads TEXT, through the same touch a finger gives.
//
// A button is "visible" when a touch at its centre would reach it (UiSystem::canClick: active,
// on a canvas, on the screen, not covered, interactable) and its canvas groups do not fade it
// out. Its label is the first non-empty text of an active Text on the button or below it
// (depth first, the button's own first); labels compare without case and with runs of
// whitespace as one space.

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/data/console.h"
#include "engine/data/console_util.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace mk {

namespace {

using Json = nlohmann::json;

/// Below this summed alpha a control is drawn too faint to count as shown.
constexpr float kFadedOut = 0.02f;

struct Candidate {
    Selectable* control = nullptr;
    std::string label;
    ClickCheck check;
};

// The label as it reads while the button's screen is open: the button's own texts first, then
// its active children's (for a shown button that is what is drawn; for a hidden one, what would
// be once its screen opens).
std::string labelOf(const GameObject& g) {
    for (Text* t : g.getComponents<Text>())
        if (t->enabled() && !t->text.empty()) return t->text;
    for (int i = 0; i < g.childCount(); ++i)
        if (const GameObject* child = g.child(i); child->activeSelf())
            if (std::string l = labelOf(*child); !l.empty()) return l;
    return {};
}

// Lower case with whitespace runs folded to one space and the ends trimmed.
std::string normalised(std::string_view s) {
    std::string out;
    bool space = false;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isspace(c)) {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// Buttons and toggles: the controls a tap presses (sliders are dragged, see `slider`).
bool isPressable(const Selectable& s) {
    return dynamic_cast<const Button*>(&s) || dynamic_cast<const Toggle*>(&s);
}

void collect(const UiSystem& ui, GameObject& g, bool activeOnly, std::vector<Candidate>& out) {
    if (g.destroyQueued() || (activeOnly && !g.activeInHierarchy())) return;
    for (Selectable* s : g.getComponents<Selectable>()) {
        if (!isPressable(*s) || (activeOnly && !s->enabled())) continue;
        Candidate c{s, labelOf(g), ui.canClick(g)};
        if (c.check.ok && groupStateOf(g).alpha < kFadedOut) {
            c.check.ok = false;
            c.check.why = "'" + g.path() + "' is faded out by a canvas group";
        }
        if (c.check.ok && !s->enabled()) {
            c.check.ok = false;
            c.check.why = "'" + g.path() + "' has its " + std::string(s->typeName()) + " disabled";
        }
        out.push_back(std::move(c));
        break;  // one entry per object
    }
    for (int i = 0; i < g.childCount(); ++i) collect(ui, *g.child(i), activeOnly, out);
}

/// Every pressable control of the loaded scenes; activeOnly skips inactive subtrees.
std::vector<Candidate> controls(Engine& e, bool activeOnly) {
    std::vector<Candidate> out;
    const UiSystem& ui = UiSystem::of(e);
    e.forEachRoot([&](GameObject& root) { collect(ui, root, activeOnly, out); });
    return out;
}

Json entry(const Candidate& c) {
    return {{"path", c.control->gameObject().path()}, {"text", c.label}};
}

Console::Outcome cmdButtons(Console& c, const Console::Args& a) {
    if (a.size() != 1) return ConsoleReply::fail("usage: buttons");
    Json list = Json::array();
    for (const Candidate& k : controls(c.engine(), true))
        if (k.check.ok) list.push_back(entry(k));
    return ConsoleReply::of(list);
}

Console::Outcome cmdPress(Console& c, const Console::Args& a) {
    if (a.size() < 2) return ConsoleReply::fail("usage: press TEXT (a visible button's label; see `buttons`)");
    // Unquoted words are joined, so `press PLAY NOW` and `press "PLAY NOW"` are the same.
    std::string wanted = a[1];
    for (size_t i = 2; i < a.size(); ++i) wanted += " " + a[i];
    const std::string key = normalised(wanted);
    if (key.empty()) return ConsoleReply::fail("press: the label to look for is empty");

    std::vector<const Candidate*> hits;
    std::vector<Candidate> shown = controls(c.engine(), true);
    for (const Candidate& k : shown)
        if (k.check.ok && normalised(k.label) == key) hits.push_back(&k);

    if (hits.size() == 1) {
        const Candidate& k = *hits.front();
        return pressAndRelease(c, k.check.point, entry(k));
    }
    const std::string quoted = "\"" + wanted + "\"";
    if (hits.size() > 1) {
        std::string paths;
        for (const Candidate* k : hits) paths += (paths.empty() ? "" : ", ") + k->control->gameObject().path();
        return ConsoleReply::fail(std::to_string(hits.size()) + " visible buttons are labelled " + quoted + ": " +
                                  paths);
    }
    // None: say why the buttons with that label cannot be pressed, then what can be.
    std::string why;
    int named = 0;
    for (const Candidate& k : controls(c.engine(), false)) {
        if (k.check.ok || normalised(k.label) != key) continue;
        if (named++ < 3) why += "; " + k.check.why;
    }
    if (named > 3) why += "; and " + std::to_string(named - 3) + " more";
    std::string visible;
    for (const Candidate& k : shown)
        if (k.check.ok) visible += (visible.empty() ? "\"" : ", \"") + k.label + "\"";
    return ConsoleReply::fail("no visible button is labelled " + quoted + why +
                              " (visible: " + (visible.empty() ? "none" : visible) + ")");
}

}  // namespace

void registerConsoleButtonCommands() {
    Console::addCommand("buttons", cmdButtons, "buttons", true);
    Console::addCommand("press", cmdPress, "press TEXT...");
}

}  // namespace mk
