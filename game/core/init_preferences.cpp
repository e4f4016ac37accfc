/*
 * Brings the preference store to a state the game can read. Two stored flags steer run(): one
 * guards the first-run defaults, the other the one-time rewrite, and each block sets its own flag,
 * so later starts only reset the health. On an empty store both blocks run, defaults first, and
 * the rewrite keeps what they wrote.
 */
#include "game/core/init_preferences.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/app_constants.h"

namespace mk {

namespace {

using K = AppConstants;

constexpr std::array<std::string_view, 5> kSniperGuns = {
    K::IS_LOCKED_GUN1, K::IS_LOCKED_GUN2, K::IS_LOCKED_GUN3, K::IS_LOCKED_GUN4, K::IS_LOCKED_GUN5};
constexpr std::array<std::string_view, 5> kAssaultGuns = {
    K::ASSAULT_IS_LOCKED_GUN1, K::ASSAULT_IS_LOCKED_GUN2, K::ASSAULT_IS_LOCKED_GUN3,
    K::ASSAULT_IS_LOCKED_GUN4, K::ASSAULT_IS_LOCKED_GUN5};

// Missions whose result keys the first run writes (later missions are never pre-written).
constexpr int kPrewrittenMissions = 10;

void firstRun(Preferences& s) {
    // The flag is true once this block has run, whatever its name suggests; run() skips the block
    // from then on.
    BoolPrefs::SetBool(s, K::IS_FIRST_TIME, true);
    // Only index 0, the first gun of each mode, gets true; the other four get false.
    for (size_t g = 0; g < kSniperGuns.size(); ++g) BoolPrefs::SetBool(s, kSniperGuns[g], g == 0);
    for (size_t g = 0; g < kAssaultGuns.size(); ++g) BoolPrefs::SetBool(s, kAssaultGuns[g], g == 0);
    s.setInt(K::INTERSTITIAL_AD, 0);
    s.setInt(K::LEVEL_Assault, 1);
    s.setInt(K::LEVEL_Sniper, 1);
    s.setInt(K::SCORES, 0);
    s.setInt(K::TOTAL_STARS, 0);
    for (int n = 1; n <= kPrewrittenMissions; ++n) {
        s.setInt(K::key(K::LEVEL_STARS, n), 0);
        s.setInt(K::key(K::LEVEL_REMAINING_TIME, n), 0);
    }
    Log::info("Init Prefs");
}

// Rewrites every key with its own value read by the game's rules: progress survives, a gun key
// that is not exactly 1 becomes 0, and missing keys come into existence as 0.
void updateStep(Preferences& s) {
    BoolPrefs::SetBool(s, K::IS_UPDATED_1_4, true);
    for (auto k : kSniperGuns) BoolPrefs::SetBool(s, k, BoolPrefs::GetBool(s, k));
    for (auto k : kAssaultGuns) BoolPrefs::SetBool(s, k, BoolPrefs::GetBool(s, k));
    // Unlike the keys after it, this one is not carried over: it restarts at 0.
    s.setInt(K::INTERSTITIAL_AD, 0);
    for (auto k : {K::LEVEL_Sniper, K::LEVEL_Assault, K::SCORES, K::TOTAL_STARS})
        s.setInt(k, s.getInt(k, 0));
    // Keys of mission 11 and later are left alone: a stored result stays and a missing one stays
    // missing.
    for (int n = 1; n <= kPrewrittenMissions; ++n) {
        for (auto prefix : {K::LEVEL_STARS, K::LEVEL_REMAINING_TIME}) {
            const std::string k = K::key(prefix, n);
            s.setInt(k, s.getInt(k, 0));
        }
    }
    Log::info("Update Prefs");
}

}  // namespace

void InitPreferences::run(Preferences& s) {
    s.setInt(K::GamePlayHealth, 3);
    if (!BoolPrefs::GetBool(s, K::IS_FIRST_TIME)) firstRun(s);
    s.setInt(K::GamePlayHealth, 3);
    if (BoolPrefs::GetBool(s, K::IS_UPDATED_1_4)) return;
    updateStep(s);
}

void InitPreferences::start() { run(gameObject().engine().prefs()); }

}  // namespace mk
