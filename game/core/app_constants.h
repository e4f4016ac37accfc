#pragma once
/// The preference keys of the game and the two boolean operations on the store.
///
/// All progress is stored as 32-bit integers under these keys. Per-mission and per-gun keys are a
/// constant's text followed directly by the number in decimal ("LEVEL_STARS12"). A boolean is
/// stored as 1 or 0 and reads as true only when the stored integer is exactly 1.

#include <cstdint>
#include <string>
#include <string_view>

namespace mk {

class Preferences;

/// The key texts (read-only). Main thread only, like the store itself.
struct AppConstants {
    static constexpr std::string_view IS_FIRST_TIME = "IS_FIRST_TIME";
    static constexpr std::string_view IS_UPDATED_1_4 = "IS_UPDATED_1_4";
    static constexpr std::string_view INTERSTITIAL_AD = "INTERSTITIAL_AD";
    static constexpr std::string_view LEVEL_Sniper = "LEVEL_Sniper";
    static constexpr std::string_view LEVEL_Assault = "LEVEL_Assault";
    static constexpr std::string_view GamePlayHealth = "GamePlayHealth";
    static constexpr std::string_view IS_LOCKED_GUN = "IS_LOCKED_GUN";
    static constexpr std::string_view IS_LOCKED_GUN1 = "IS_LOCKED_GUN1";
    static constexpr std::string_view IS_LOCKED_GUN2 = "IS_LOCKED_GUN2";
    static constexpr std::string_view IS_LOCKED_GUN3 = "IS_LOCKED_GUN3";
    static constexpr std::string_view IS_LOCKED_GUN4 = "IS_LOCKED_GUN4";
    static constexpr std::string_view IS_LOCKED_GUN5 = "IS_LOCKED_GUN5";
    static constexpr std::string_view ASSAULT_IS_LOCKED_GUN = "Assault_IS_LOCKED_GUN";
    static constexpr std::string_view ASSAULT_IS_LOCKED_GUN1 = "Assault_IS_LOCKED_GUN1";
    static constexpr std::string_view ASSAULT_IS_LOCKED_GUN2 = "Assault_IS_LOCKED_GUN2";
    static constexpr std::string_view ASSAULT_IS_LOCKED_GUN3 = "Assault_IS_LOCKED_GUN3";
    static constexpr std::string_view ASSAULT_IS_LOCKED_GUN4 = "Assault_IS_LOCKED_GUN4";
    static constexpr std::string_view ASSAULT_IS_LOCKED_GUN5 = "Assault_IS_LOCKED_GUN5";
    static constexpr std::string_view LEVEL_STARS = "LEVEL_STARS";
    static constexpr std::string_view LEVEL_REMAINING_TIME = "LEVEL_REMAINING_TIME";
    static constexpr std::string_view TOTAL_STARS = "TOTAL_STARS";
    static constexpr std::string_view SCORES = "SCORES";

    /// A built key: prefix followed by n in decimal ("LEVEL_STARS" + 12 -> "LEVEL_STARS12").
    /// n is a mission number (from 1) or a gun number (1 to 5); a negative n keeps its sign,
    /// so bad numbers make keys nobody wrote, which read as 0.
    static std::string key(std::string_view prefix, int32_t n);
};

/// The boolean operations on the preference store (the engine's current store by default).
struct BoolPrefs {
    /// Writes 1 for true, 0 for false under name; returns true.
    static bool SetBool(std::string_view name, bool value);
    /// True exactly when the integer stored under name is 1 (missing, 0 or 7 read false).
    static bool GetBool(std::string_view name);
    /// Reads the integer with 1 (defaultValue true) or 0 for a missing key and compares with 1.
    static bool GetBool(std::string_view name, bool defaultValue);

    static bool SetBool(Preferences& store, std::string_view name, bool value);
    static bool GetBool(const Preferences& store, std::string_view name);
    static bool GetBool(const Preferences& store, std::string_view name, bool defaultValue);
};

}  // namespace mk
