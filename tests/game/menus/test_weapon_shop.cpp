// The weapon shop on the real menu scene: the tier the stored keys give, buying in order, the
// price and its refusal, the start's cost and its refusal, the rewarded video through the ad
// manager, and sums that saturate instead of wrapping.

#include <climits>

#include "game/core/ui_manager.h"
#include "game/menus/selection_menu.h"
#include "tests/game/menus/menu_fixture.h"

namespace mk::test {
namespace {

const std::string kShop = "Canvas/SelectionMenu/";

class Shop : public MenuScene {
protected:
    /// The menu scene with the shop shown for mode and mission (as the level selection leaves them).
    void openShop(GAME_MODE mode = GAME_MODE::Sniper, int mission = 1) {
        // The order matters. The scene is built first, then the mode and mission are set, and only
        // then is the shop shown, because it works out its gun and recommended power when it is
        // switched on.
        openMenu();
        gm().GameMode = mode;
        gm().currentLevel = mission;
        GameManager::UI->Show(SCREEN_NAME::SELECTION_MENU);
        frames(1);
    }
    // Looked up at each call because openShop builds the menu scene again; a reference kept across
    // it would belong to the old shop.
    SelectionMenu& shop() { return *engine.findByPath(kShop)->getComponent<SelectionMenu>(); }
    // Array index 0 holds gun 1's key: the stored names count from 1.
    void setGuns(const char* prefix, std::array<int, 5> keys) {
        for (int k = 0; k < 5; ++k) engine.prefs().setInt(prefix + std::to_string(k + 1), keys[k]);
    }
    int coins() { return engine.prefs().getInt("TOTAL_STARS"); }
    int health() { return engine.prefs().getInt("GamePlayHealth"); }
    // A closed dialog gives a marker of its own, so it cannot be confused with an open one whose
    // message is empty.
    std::string dialog() { return active(kShop + "Dialogue") ? text(kShop + "Dialogue/Panel/Message") : "<closed>"; }
    bool videoOffered() { return active(kShop + "Dialogue/WatchVideo"); }
    /// Which showcase models are shown, as "S2" / "A4" words.
    std::string models() {
        // Every visible model adds a word, so comparing with a single word such as "S2" also
        // proves that the other nine are hidden.
        std::string out;
        for (const char* kind : {"Sniper", "Assault"})
            for (int t = 1; t <= 5; ++t)
                if (active("Showcase/Turntable/" + std::string(kind) + std::to_string(t)))
                    out += (out.empty() ? "" : " ") + std::string(1, kind[0]) + std::to_string(t);
        return out;
    }
};

TEST_F(Shop, AFirstRunShowsSniperGunOneWithItsPowerAndTheMissionsRecommendation) {
    openShop();
    EXPECT_EQ(screens(), nlohmann::json({"SELECTION_MENU"}));
    EXPECT_EQ(gm().gameStatus, GAME_STATUS::SELECTION);
    EXPECT_EQ(text(kShop + "GunPowerText"), "Gun Power : 20%");
    EXPECT_EQ(text(kShop + "LevelPowerText"), "Power Required : 20%");
    EXPECT_EQ(models(), "S1") << "the Assault models are hidden";
    EXPECT_EQ(gm().selectedGun, 1);
    EXPECT_TRUE(active("Showcase/Camera"));
    EXPECT_NE(engine.findByPath("Showcase/Turntable/Sniper1/Sniper1/Model/Body"), nullptr)
        << "the kit's model is built in the showcase";
    ok({"press back", "expect screen == [\"LEVEL_SELECTION\"]"});
    EXPECT_FALSE(active("Showcase")) << "the showcase is off with the shop";
}

TEST_F(Shop, TheTierIsTheRunOfOwnedGunsAndOnlyAStoredOneCountsAsOwned) {
    struct Case {
        std::array<int, 5> keys;
        int tier;
    };
    // The run ends at the first key that is not exactly 1, so {1, 1, 2, -1, 7} gives 2: neither 2,
    // -1 nor 7 counts as owned. When a 1 follows a gap, or when no gun is owned, the expected tier
    // is 5.
    const Case cases[] = {
        {{1, 0, 0, 0, 0}, 1}, {{1, 1, 0, 0, 0}, 2}, {{1, 1, 1, 0, 0}, 3}, {{1, 1, 1, 1, 0}, 4},
        {{1, 1, 1, 1, 1}, 5}, {{1, 2, 0, 0, 0}, 1}, {{1, -1, 0, 0, 0}, 1}, {{1, 1, 2, -1, 7}, 2},
        {{1, 1, 0, 1, 0}, 5},  // a gap
        {{0, 0, 0, 0, 0}, 5},  // gun 1 not owned
    };
    // The menu is opened once before any key is written, so the defaults of a first run cannot
    // overwrite the table's values when openShop opens it again.
    openMenu();
    for (GAME_MODE mode : {GAME_MODE::Sniper, GAME_MODE::Assault}) {
        const char* prefix = mode == GAME_MODE::Sniper ? "IS_LOCKED_GUN" : "Assault_IS_LOCKED_GUN";
        const char* other = mode == GAME_MODE::Sniper ? "Assault_IS_LOCKED_GUN" : "IS_LOCKED_GUN";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prefix) + " " + ::testing::PrintToString(c.keys));
            setGuns(prefix, c.keys);
            // The other mode's guns are held at tier 3, so a shop that read the wrong prefix would
            // show 3 in the cases that expect another tier.
            setGuns(other, {1, 1, 1, 0, 0});
            openShop(mode);
            EXPECT_EQ(shop().currentGun, c.tier);
            EXPECT_EQ(gm().selectedGun, c.tier);
            EXPECT_EQ(text(kShop + "GunPowerText"), SelectionMenu::powerText(c.tier));
            EXPECT_EQ(models(), std::string(1, prefix[0] == 'A' ? 'A' : 'S') + std::to_string(c.tier));
        }
    }
    // Each tier stands for 20 %, so tier 3 reads 60%, but the top tier is written as MAX instead
    // of 100%.
    EXPECT_EQ(SelectionMenu::powerText(5), "Gun Power : MAX");
    EXPECT_EQ(SelectionMenu::powerText(3), "Gun Power : 60%");
}

TEST_F(Shop, TheRecommendedPowerFollowsTheMissionAndStaysForANumberOutsideTheRange) {
    // The pairs are the first and last missions of each band. The fourth band, 22 to 29, is eight
    // missions long and the others seven, so the band cannot be had by dividing by seven.
    const std::pair<int, const char*> cases[] = {{1, "20%"},  {7, "20%"},  {8, "40%"},  {14, "40%"}, {15, "60%"},
                                                 {21, "60%"}, {22, "80%"}, {29, "80%"}, {30, "100%"}, {36, "100%"}};
    for (auto [mission, power] : cases) {
        openShop(GAME_MODE::Assault, mission);
        EXPECT_EQ(text(kShop + "LevelPowerText"), std::string("Power Required : ") + power) << mission;
    }
    // The label still reads 100% from mission 36, the last row above. Switching the shop off and
    // on repeats its opening without building the scene again, which would lose that text.
    for (int bad : {0, 37, -3}) {
        gm().currentLevel = bad;
        shop().gameObject().setActive(false);
        shop().gameObject().setActive(true);
        EXPECT_EQ(text(kShop + "LevelPowerText"), "Power Required : 100%") << "left as it was for " << bad;
    }
}

TEST_F(Shop, GunsAreBoughtInOrderUntilTheLastAndTooFewCoinsChangeNothing) {
    openShop();
    // One coin short of the first price, 10000.
    engine.prefs().setInt("TOTAL_STARS", 9999);
    ok({"press upgrade"});
    EXPECT_EQ(dialog(), "Not enough money. watch video to get some!");
    EXPECT_TRUE(videoOffered());
    EXPECT_EQ(coins(), 9999);
    EXPECT_EQ(engine.prefs().getInt("IS_LOCKED_GUN2"), 0);
    ok({"press close"});

    // Enough for the whole line and one purchase at the top: 10000 + 20000 + 30000 + 40000 + 50000.
    engine.prefs().setInt("TOTAL_STARS", 150000 + 7);
    // The fifth purchase is made with gun 5 already held: it still costs 50000 and the gun stays
    // 5, but the text reads 100% until the shop is opened again, when it returns to MAX.
    const char* after[] = {"Gun Power : 40%", "Gun Power : 60%", "Gun Power : 80%", "Gun Power : MAX", "Gun Power : 100%"};
    int left = 150007;
    for (int tier = 1; tier <= 5; ++tier) {
        SCOPED_TRACE("tier " + std::to_string(tier));
        ok({"press upgrade"});
        // The price goes by the gun held before the purchase, so the balance runs 150007, 140007,
        // 120007, 90007, 50007, 7.
        left -= 10000 * tier;
        const int now = std::min(tier + 1, 5);
        EXPECT_EQ(coins(), left);
        EXPECT_EQ(text(kShop + "Header/TopBar/Coins/Value"), std::to_string(left));
        EXPECT_EQ(dialog(), "Upgrade Successful");
        EXPECT_FALSE(videoOffered());
        EXPECT_EQ(text(kShop + "GunPowerText"), after[tier - 1]);
        EXPECT_EQ(gm().selectedGun, now);
        EXPECT_EQ(models(), "S" + std::to_string(now));
        // Checks all five keys after each purchase: those up to the new gun are 1 and the later
        // ones still 0, so one purchase never unlocks two guns.
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(engine.prefs().getInt("IS_LOCKED_GUN" + std::to_string(k)), k <= now ? 1 : 0);
        EXPECT_EQ(engine.prefs().getInt("Assault_IS_LOCKED_GUN2"), 0) << "the other mode's line is its own";
        // Closed each time, so the message read in the next round comes from that round's
        // purchase.
        ok({"press close"});
    }
    EXPECT_EQ(coins(), 7);
    shop().gameObject().setActive(false);
    shop().gameObject().setActive(true);
    EXPECT_EQ(text(kShop + "GunPowerText"), "Gun Power : MAX") << "the next opening shows MAX again";
}

TEST_F(Shop, TheAssaultFourthGunHasItsOwnSuccessMessage) {
    for (GAME_MODE mode : {GAME_MODE::Assault, GAME_MODE::Sniper}) {
        openMenu();
        setGuns(mode == GAME_MODE::Assault ? "Assault_IS_LOCKED_GUN" : "IS_LOCKED_GUN", {1, 1, 1, 0, 0});
        // Exactly the price at tier 3, three times 10000, so this also shows that a balance equal
        // to the price is enough.
        engine.prefs().setInt("TOTAL_STARS", 30000);
        openShop(mode);
        ok({"press upgrade"});
        EXPECT_EQ(dialog(), mode == GAME_MODE::Assault ? "Upgrade Successfuld" : "Upgrade Successful");
        EXPECT_EQ(models(), mode == GAME_MODE::Assault ? "A4" : "S4");
    }
}

TEST_F(Shop, TwoBuysInOneFrameTakeOnePrice) {
    openShop();
    engine.prefs().setInt("TOTAL_STARS", 100000);
    // Called directly, with no frame between the two calls. Only the first one pays: 100000 -
    // 10000 = 90000. After a frame the next purchase costs 20000, which leaves 70000.
    shop().OnBuyButton();
    shop().OnBuyButton();  // the same frame
    EXPECT_EQ(coins(), 90000);
    EXPECT_EQ(shop().currentGun, 2);
    frames(1);
    shop().OnBuyButton();
    EXPECT_EQ(coins(), 70000) << "a press in a later frame buys the next gun";
    EXPECT_EQ(shop().currentGun, 3);
}

TEST_F(Shop, EachStartSpendsOnePointAndAtZeroTheStartIsRefusedWithTheReason) {
    openShop();
    // The first run begins with three points, so the third start is still allowed and leaves 0.
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ok({"press start"});
        EXPECT_EQ(health(), 3 - start);
        EXPECT_EQ(text(kShop + "Header/TopBar/Health/Value"), std::to_string(3 - start));
        EXPECT_TRUE(active(kShop + "Briefing"));
        if (start == 1) {
            shop().OnStartMissionButton();  // a second start while the briefing is open
            EXPECT_EQ(health(), 2) << "spends nothing more";
        }
        // Hidden by hand because an open briefing blocks the next start, as the check above shows.
        engine.findByPath(kShop + "Briefing")->setActive(false);
    }
    // A negative count is refused just like zero, and the refusal leaves the stored number alone
    // instead of raising it to 0.
    for (int stored : {0, -4}) {
        engine.prefs().setInt("GamePlayHealth", stored);
        ok({"press start"});
        EXPECT_EQ(dialog(), "Not Enought Health watch video to get one,or come back later");
        EXPECT_TRUE(videoOffered());
        EXPECT_FALSE(active(kShop + "Briefing"));
        EXPECT_EQ(health(), stored);
        ok({"press close"});
    }
}

TEST_F(Shop, TheVideoButtonAsksTheAdManagerAndAWatchedVideoPaysCoinsAndAPoint) {
    openShop();
    engine.prefs().setInt("GamePlayHealth", 0);
    // The refused start opens the dialog that holds the "watch now" button. The video has to be
    // ready before that button is pressed, and it is finished only after the check that it is
    // showing.
    ok({"press start", "adctl video rewarded ready", "press \"watch now\"", "expect ads showing.kind == rewarded",
        "adctl finish"});
    frames(2);
    EXPECT_EQ(coins(), 2000);
    EXPECT_EQ(health(), 1);
    EXPECT_EQ(text(kShop + "Header/TopBar/Coins/Value"), "2000");
    EXPECT_EQ(text(kShop + "Header/TopBar/Health/Value"), "1");
    EXPECT_EQ(dialog(), "<closed>");

    // The screen's own button, and a skipped video pays nothing.
    ok({"adctl video rewarded ready", "press \"watch video\"", "adctl skip"});
    frames(2);
    EXPECT_EQ(coins(), 2000);
}

TEST_F(Shop, ARewardNearTheTopOfTheRangeStopsThere) {
    openShop();
    // Only 500 below the limit, so the 2000 coins of a watched video would pass it, and signed
    // overflow is undefined in C++. The sum has to be limited before it is stored.
    engine.prefs().setInt("TOTAL_STARS", INT_MAX - 500);
    engine.prefs().setInt("GamePlayHealth", INT_MAX);
    shop().OnRewardedVideoCompletedShop();
    EXPECT_EQ(coins(), INT_MAX);
    EXPECT_EQ(health(), INT_MAX);
    EXPECT_EQ(text(kShop + "Header/TopBar/Coins/Value"), "2147483647");
    // A second reward at the limit must leave the balance there.
    shop().OnRewardedVideoCompletedShop();
    EXPECT_EQ(coins(), INT_MAX);
    // The whole balance still buys: the top stays sane after a purchase.
    shop().OnBuyButton();
    // Gun 1 is held, so the price is 10000 and the balance becomes 2147473647.
    EXPECT_EQ(coins(), INT_MAX - 10000);
}

}  // namespace
}  // namespace mk::test
