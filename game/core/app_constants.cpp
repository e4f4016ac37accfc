/*
 * Builds numbered preference keys and keeps booleans as integers; the overloads without a store
 * forward to those that take one, so the 1 or 0 rule has one home.
 */
#include "game/core/app_constants.h"

#include "engine/core/engine.h"

namespace mk {

std::string AppConstants::key(std::string_view prefix, int32_t n) {
    std::string k(prefix);
    k += std::to_string(n);
    return k;
}

bool BoolPrefs::SetBool(Preferences& store, std::string_view name, bool value) {
    store.setInt(name, value ? 1 : 0);
    return true;
}

bool BoolPrefs::GetBool(const Preferences& store, std::string_view name) {
    return store.getInt(name, 0) == 1;
}

bool BoolPrefs::GetBool(const Preferences& store, std::string_view name, bool defaultValue) {
    // The default stands in for a missing key only: a stored 7 reads false even when defaultValue
    // is true.
    return store.getInt(name, defaultValue ? 1 : 0) == 1;
}

bool BoolPrefs::SetBool(std::string_view name, bool value) {
    return SetBool(Engine::current().prefs(), name, value);
}

bool BoolPrefs::GetBool(std::string_view name) { return GetBool(Engine::current().prefs(), name); }

bool BoolPrefs::GetBool(std::string_view name, bool defaultValue) {
    return GetBool(Engine::current().prefs(), name, defaultValue);
}

}  // namespace mk
