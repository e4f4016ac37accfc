/*
 * Turns a link kind into a checked address from the settings file and hands it to the platform. An
 * unusable entry ends in one warning and an empty string, which the opening step takes as nothing
 * to open.
 */
#include "game/menus/store_links.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/platform/platform.h"

namespace mk {

const char* storeLinkKey(StoreLink link) {
    switch (link) {
        case StoreLink::Game: return "gameStoreLink";
        case StoreLink::Developer: return "developerLink";
        case StoreLink::CrossPromo: return "crossPromoLink";
    }
    return "?";
}

std::string storeLinkAddress(Engine& engine, StoreLink link) {
    const std::filesystem::path file = TemplateLibrary::of(engine).contentDir() / "settings" / "StoreLinks.json";
    const std::string key = storeLinkKey(link);
    // Logs the reason and returns the empty address, so each failed check below is a single
    // return.
    auto refuse = [&](const std::string& why) {
        Log::warn(file.string() + ": " + key + ": " + why + "; the button does nothing");
        return std::string();
    };
    std::ifstream in(file);
    if (!in) return refuse("cannot read the settings file");
    // With exceptions switched off, malformed JSON comes back as a discarded value, tested on the
    // next line.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return refuse("the settings file is not a JSON object");
    if (!j.contains(key)) return refuse("no such setting");
    // Checked before get, which throws on a non-string. A value of 42 is reported as "got 42".
    if (!j[key].is_string()) return refuse("expected an address as text, got " + j[key].dump());
    const std::string url = j[key].get<std::string>();
    if (url.empty()) return refuse("the address is empty");
    if (!Platform::urlAllowed(url))
        return refuse("'" + url + "' is refused: only https:// and market:// addresses are opened");
    return url;
}

bool openStoreLink(Engine& engine, StoreLink link) {
    const std::string url = storeLinkAddress(engine, link);
    return !url.empty() && Platform::of(engine).openURL(url);
}

}  // namespace mk
