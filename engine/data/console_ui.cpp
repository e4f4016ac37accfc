// The console's UI commands: click PATH, slider PATH VALUE, text PATH.

#include "engine/core/engine.h"
#include "engine/data/console.h"
#include "engine/data/console_util.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace mk {

namespace {

// Presses at the element's centre through the real input path, after checking that a touch
// there would reach it (active, on a canvas, takes input, not covered).
Console::Outcome cmdClick(Console& c, const Console::Args& a) {
    if (a.size() != 2) return ConsoleReply::fail("usage: click PATH");
    ConsoleReply fail;
    GameObject* g = consoleObject(c, a[1], fail);
    if (!g) return fail;
    ClickCheck check = UiSystem::of(c.engine()).canClick(*g);
    if (!check.ok) return ConsoleReply::fail(a[1] + ": " + check.why);
    return pressAndRelease(c, check.point, nlohmann::json::array({check.point.x, check.point.y}));
}

Console::Outcome cmdSlider(Console& c, const Console::Args& a) {
    double v;
    if (a.size() != 3 || !consoleFloat(a[2], v)) return ConsoleReply::fail("usage: slider PATH VALUE");
    ConsoleReply fail;
    GameObject* g = consoleObject(c, a[1], fail);
    if (!g) return fail;
    auto* s = g->getComponent<Slider>();
    if (!s) return ConsoleReply::fail("object \"" + a[1] + "\" has no Slider");
    if (!g->activeInHierarchy()) return ConsoleReply::fail(a[1] + ": the slider is inactive");
    if (!s->isInteractable()) return ConsoleReply::fail(a[1] + ": the slider is not interactable");
    s->setValue(static_cast<float>(v));  // fires onValueChanged as a drag would
    return ConsoleReply::of(s->value());
}

Console::Outcome cmdText(Console& c, const Console::Args& a) {
    if (a.size() != 2) return ConsoleReply::fail("usage: text PATH");
    ConsoleReply fail;
    GameObject* g = consoleObject(c, a[1], fail);
    if (!g) return fail;
    // A button's label usually sits on a child: the object's own Text first, then the first below.
    Text* t = g->getComponent<Text>();
    if (!t) t = g->getComponentInChildren<Text>(true);
    if (!t) return ConsoleReply::fail("object \"" + a[1] + "\" has no Text");
    return ConsoleReply::of(t->text);
}

}  // namespace

void registerConsoleUiCommands() {
    Console::addCommand("click", cmdClick, "click PATH");
    Console::addCommand("slider", cmdSlider, "slider PATH VALUE");
    Console::addCommand("text", cmdText, "text PATH", true);
    registerConsoleButtonCommands();
}

}  // namespace mk
