#include "engine/data/console.h"
#include "game/core/options.h"

namespace mk::game {

namespace {

nlohmann::json listing(const PlayerOptions& o) {
    nlohmann::json out = nlohmann::json::object();
    for (const OptionInfo& i : PlayerOptions::table()) out[std::string(i.name)] = o.display(i.name);
    return out;
}

}  // namespace

void registerOptionsConsole() {
    // option                 every option with its value
    // option NAME            one value
    // option NAME VALUE...   sets it (a key name may be two words: "left shift")
    // option reset [keys]    everything, or the key bindings, back to the defaults
    Console::addCommand("option", [](Console& c, const Console::Args& a) -> Console::Outcome {
        PlayerOptions& o = PlayerOptions::of(c.engine());
        if (a.size() == 1) return ConsoleReply::of(listing(o));
        if (a[1] == "reset") {
            if (a.size() == 2) o.resetAll();
            else if (a.size() == 3 && a[2] == "keys") o.resetKeys();
            else if (a.size() == 3 && PlayerOptions::info(a[2])) o.reset(a[2]);
            else return ConsoleReply::fail("usage: option reset [keys|NAME]");
            return ConsoleReply::of(listing(o));
        }
        if (!PlayerOptions::info(a[1])) return ConsoleReply::fail("no option named '" + a[1] + "' (option lists them)");
        if (a.size() > 2) {
            std::string value = a[2];
            for (size_t i = 3; i < a.size(); ++i) value += " " + a[i];
            if (std::string why = o.setFromText(a[1], value); !why.empty()) return ConsoleReply::fail(why);
        }
        return ConsoleReply::of(nlohmann::json{{a[1], o.display(a[1])}});
    }, "option [NAME] [VALUE] [WORD]");
}

}  // namespace mk::game
