// First-run defaults, the one-time update step and the boolean reading rule, on a store in
// memory.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/app_constants.h"
#include "game/core/init_preferences.h"
#include "game/core/stored_sum.h"

using namespace mk;

namespace {

// Checks how stored preferences are set up at start and brought up to date, with a fresh engine
// and store for each test. Most tests seed keys, call InitPreferences::run and read the result
// back through get. Two markers steer that run: IS_FIRST_TIME other than 1 writes the first-run
// defaults, and a missing IS_UPDATED_1_4 triggers the update step, while GamePlayHealth goes back
// to 3 regardless. The log is emptied before each test because its lines show which of the steps
// ran.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        engine.prefs().openInMemory();
        Log::clear();
    }
    Preferences& store() { return engine.prefs(); }
    // The fallback of -999 is a value no test stores or expects, so a missing key fails a
    // comparison instead of passing as 0.
    int get(std::string_view k) { return store().getInt(k, -999); }
    Engine engine;
};

TEST_F(Prefs, BooleansAreTrueOnlyWhenExactlyOne) {
    struct Case {
        const char* what;
        int stored;  // -1000: missing
        bool expected;
        bool expectedWithDefaultTrue;
    };
    // The default counts only for a missing key. A stored 0, 2 or -1 reads as false even when the
    // caller's default is true.
    const Case cases[] = {{"missing", -1000, false, true}, {"zero", 0, false, false},
                          {"one", 1, true, true},          {"two", 2, false, false},
                          {"seven", 7, false, false},      {"minus one", -1, false, false}};
    for (const Case& c : cases) {
        // Without this the key would keep the previous row's value, and a missing row could not be
        // told from a stored one.
        store().deleteAll();
        if (c.stored != -1000) store().setInt("k", c.stored);
        EXPECT_EQ(BoolPrefs::GetBool("k"), c.expected) << c.what;
        EXPECT_EQ(BoolPrefs::GetBool("k", true), c.expectedWithDefaultTrue) << c.what;
    }
    store().setFloat("f", 1.f);  // another type reads as missing, not as a rounded 1
    EXPECT_FALSE(BoolPrefs::GetBool("f"));
    EXPECT_TRUE(BoolPrefs::SetBool("b", true));
    EXPECT_EQ(get("b"), 1);
    BoolPrefs::SetBool("b", false);
    EXPECT_EQ(get("b"), 0);
}

TEST_F(Prefs, BuiltKeysAreTheConstantFollowedByTheNumber) {
    EXPECT_EQ(AppConstants::key(AppConstants::LEVEL_STARS, 12), "LEVEL_STARS12");
    EXPECT_EQ(AppConstants::key(AppConstants::ASSAULT_IS_LOCKED_GUN, 3), AppConstants::ASSAULT_IS_LOCKED_GUN3);
    EXPECT_EQ(AppConstants::key(AppConstants::IS_LOCKED_GUN, 5), AppConstants::IS_LOCKED_GUN5);
    // The stored text begins with mixed case, unlike the constant's name. Saved values are found
    // by this exact text, so changing it would cut players off from them.
    EXPECT_EQ(AppConstants::ASSAULT_IS_LOCKED_GUN1, "Assault_IS_LOCKED_GUN1");
}

TEST_F(Prefs, AFreshStoreGetsTheFirstRunDefaults) {
    InitPreferences::run(store());
    EXPECT_EQ(get("LEVEL_Sniper"), 1);
    EXPECT_EQ(get("LEVEL_Assault"), 1);
    EXPECT_EQ(get("TOTAL_STARS"), 0);
    EXPECT_EQ(get("SCORES"), 0);
    EXPECT_EQ(get("GamePlayHealth"), 3);
    EXPECT_EQ(get("IS_FIRST_TIME"), 1);
    EXPECT_EQ(get("IS_UPDATED_1_4"), 1);
    EXPECT_EQ(get("INTERSTITIAL_AD"), 0);
    for (int g = 1; g <= 5; ++g) {
        // Despite the key's name, 1 means the gun is owned. A first run gives the player gun 1 of
        // each set and nothing else.
        EXPECT_EQ(get("IS_LOCKED_GUN" + std::to_string(g)), g == 1 ? 1 : 0) << g;
        EXPECT_EQ(get("Assault_IS_LOCKED_GUN" + std::to_string(g)), g == 1 ? 1 : 0) << g;
    }
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(get("LEVEL_STARS" + std::to_string(n)), 0) << n;
        EXPECT_EQ(get("LEVEL_REMAINING_TIME" + std::to_string(n)), 0) << n;
    }
    // Level keys are written for 1 to 10 only, so the next one must not exist.
    EXPECT_FALSE(store().hasKey("LEVEL_STARS11"));
    EXPECT_FALSE(store().hasKey("IS_LOCKED_GUN"));  // the prefixes are never keys
    EXPECT_TRUE(Log::contains("Init Prefs"));
    // On a fresh store both steps run, and gun 1 is still owned after the second.
    EXPECT_TRUE(Log::contains("Update Prefs"));
}

TEST_F(Prefs, TheUpdateStepKeepsProgressAndCleansGunKeys) {
    // With this marker at 1 and no update marker, only the update step runs, so the seeded values
    // stand for an existing player's progress.
    store().setInt("IS_FIRST_TIME", 1);
    store().setInt("TOTAL_STARS", 12345);
    store().setInt("IS_LOCKED_GUN3", 1);
    store().setInt("IS_LOCKED_GUN4", 2);  // not exactly 1: not owned, rewritten as 0
    store().setInt("LEVEL_Sniper", 14);
    store().setInt("LEVEL_STARS7", 6);
    store().setInt("INTERSTITIAL_AD", 9);
    store().setInt("GamePlayHealth", 0);
    InitPreferences::run(store());
    EXPECT_FALSE(Log::contains("Init Prefs"));
    EXPECT_TRUE(Log::contains("Update Prefs"));
    EXPECT_EQ(get("TOTAL_STARS"), 12345);
    EXPECT_EQ(get("IS_LOCKED_GUN3"), 1);
    EXPECT_EQ(get("IS_LOCKED_GUN4"), 0);
    EXPECT_EQ(get("IS_LOCKED_GUN1"), 0) << "a missing gun key is written as not owned";
    EXPECT_EQ(get("LEVEL_Sniper"), 14);
    // This differs from a first run, which writes 1 here. The update step fills gaps with 0 and
    // grants nothing, neither a level nor gun 1.
    EXPECT_EQ(get("LEVEL_Assault"), 0) << "missing keys come into existence as 0";
    EXPECT_EQ(get("LEVEL_STARS7"), 6);
    EXPECT_EQ(get("LEVEL_REMAINING_TIME10"), 0);
    EXPECT_EQ(get("INTERSTITIAL_AD"), 0);
    EXPECT_EQ(get("IS_UPDATED_1_4"), 1);
    EXPECT_EQ(get("GamePlayHealth"), 3);
}

TEST_F(Prefs, AFirstRunMarkerOtherThanOneResetsProgress) {
    // The marker exists but is not exactly 1, which counts as a first run just as a missing marker
    // does.
    store().setInt("IS_FIRST_TIME", 2);
    // Setting this keeps the update step out, so the changes below come from the first-run step
    // alone.
    store().setInt("IS_UPDATED_1_4", 1);
    store().setInt("TOTAL_STARS", 500);
    store().setInt("LEVEL_Sniper", 9);
    InitPreferences::run(store());
    EXPECT_EQ(get("TOTAL_STARS"), 0);
    EXPECT_EQ(get("LEVEL_Sniper"), 1);
    EXPECT_EQ(get("IS_FIRST_TIME"), 1);
    EXPECT_FALSE(Log::contains("Update Prefs")) << "the update marker was already set";
}

TEST_F(Prefs, ALaterStartOnlyRefillsPlayHealth) {
    InitPreferences::run(store());
    store().setInt("GamePlayHealth", -4);
    store().setInt("TOTAL_STARS", 777);
    store().setInt("IS_LOCKED_GUN2", 1);
    store().setInt("LEVEL_STARS3", 8);
    // Copied after the edits and before the second run, so a difference found later can only come
    // from that run.
    const auto before = store().entries();
    Log::clear();
    InitPreferences::run(store());
    EXPECT_EQ(get("GamePlayHealth"), 3);
    auto after = store().entries();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].first != "GamePlayHealth") {
            EXPECT_EQ(before[i], after[i]);
        }
    }
    // Both log lines end in this word, so one search rules out both steps.
    EXPECT_FALSE(Log::contains("Prefs"));
}

TEST_F(Prefs, TheComponentRunsTheStepAtItsFirstRun) {
    GameObject* g = engine.createObject("Init");
    g->addComponent<InitPreferences>();
    EXPECT_FALSE(store().hasKey("GamePlayHealth")) << "not before the first run";
    // Adding the component writes nothing by itself; the first frame does the work.
    engine.frame(1.f / 60.f);
    EXPECT_EQ(get("GamePlayHealth"), 3);
    EXPECT_EQ(get("LEVEL_Sniper"), 1);
}

}  // namespace

TEST_F(Prefs, StoredSumsHoldAtTheInt32LimitsInsteadOfWrapping) {
    struct Case { int32_t start; int64_t delta; int32_t want; };
    // In the third row the true sum is 2647483600, beyond the largest int32, so the result stays
    // at 2147483647. The LL suffix makes the products 64-bit, and the lowest value is written as a
    // subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {5, 3, 8},
        {2147483647, 1, 2147483647},
        {2147483600, 500LL * 1000000, 2147483647},
        {-2147483647 - 1, -1, -2147483647 - 1},
        {10, -2147483647LL * 4, -2147483647 - 1},
        {0, 2147483647LL * 3, 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saturatingAdd(c.start, c.delta), c.want) << c.start << " + " << c.delta;
        store().setInt("sum", c.start);
        // addStored has to return the same clamped sum that it leaves in the store.
        EXPECT_EQ(addStored(store(), "sum", c.delta), c.want);
        EXPECT_EQ(get("sum"), c.want);
    }
}
