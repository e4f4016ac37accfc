#pragma once
/// The three app-store addresses of the main menu, kept as settings in the content data
/// (settings/StoreLinks.json, which a deployment edits; see content/README.md):
///
///   {"gameStoreLink":  "https://play.google.com/store/apps/details?id=...",   Rate us
///    "developerLink":  "https://play.google.com/store/apps/developer?id=...", More games
///    "crossPromoLink": "https://play.google.com/store/apps/details?id=..."}   cross-promotion
///
/// The file is read at each press, so an edited file counts without a restart. Only https://
/// and market:// addresses are opened (the platform's open-URL); a missing file, malformed
/// JSON, a missing or empty link, a link that is not text or has another scheme gives one log
/// line naming the file and the link, and nothing opens. Main thread only.

#include <string>

namespace mk {

class Engine;

enum class StoreLink { Game, Developer, CrossPromo };

/// The key of a link in the settings file ("gameStoreLink", ...).
const char* storeLinkKey(StoreLink link);
/// The configured address, checked; empty (with one log line) when it cannot be used.
std::string storeLinkAddress(Engine& engine, StoreLink link);
/// Opens the configured address through the platform; false when there is none to open.
bool openStoreLink(Engine& engine, StoreLink link);

}  // namespace mk
