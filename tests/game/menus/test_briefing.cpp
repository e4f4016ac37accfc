// The mission briefing on the real menu scene: all 72 texts as the players read them, the
// typing pace in game time with its sound, Next at the end, a restart from the first character
// after a deactivation, a mission number outside 1 to 36, and the two reusable typewriters.

#include "engine/audio/audio_source.h"
#include "game/core/ui_manager.h"
#include "game/menus/level_description.h"
#include "game/menus/selection_menu.h"
#include "game/menus/typewriter.h"
#include "tests/game/menus/menu_fixture.h"

namespace mk::test {
namespace {

// The briefings character for character (the missing spaces and the U+2019 belong to them).
const char* const kSniper[36] = {
    "Practice mode: Shoot down 5 enemy soldiers guarding their area.",
    "Find and shoot down 5 enemies hidden in the fields.",
    "Stop the enemy artillery before it leaves their base!",
    "Kill Two Walking Enemies,try to kill them with a Single Fire to improve your Shooting SKills",
    "There has been a robbery at the bank.Kill the 3 escaping robbers before they get too far!",
    "Monitor the two approaching enemy cars on the bridge and shoot their drivers using your sniper skills.",
    "Stop the enemy army before it leaves the base.Shoot down 2 cars, 2 tanks and 9 enemy guards that will appear in 3 waves!",
    "Find and snipe 11 hidden enemies, 1 tank and 1 car in the forest. Shoot them without disclosing your position!",
    "4 enemies are on a bridge on guard duty for their car to pass.Killthem and shoot the car driver before it crosses!",
    "4 enemy guards are on lookout on the city crossroads for their ammo artillery to cross.Kill them and the enemy soldiers in the car using your sniper skills.",
    "The enemy army is carrying out a military raid.Take out the battalion before they attack!",
    "3 enemy tanks are crossing the tunnels in the mountains. Kill the enemies on them.",
    "Monitor the two approaching enemy cars on the bridge and shoot their drivers using your sniper skills",
    "8 enemies are on guard duty for 2 of their cars to pass at a city crossroads.Kill them and the car drivers.",
    "You\u2019re standing on a bridge with 8 enemy cars approaching.Shoot the drivers before the cars cross you!",
    "9 prisoners have escaped from jail and are making a run for it!Kill them before they get too far.",
    "The enemies have infiltrated the tunnels in the mountains.Take out the car followed by a tank.",
    "Kill the 9 terrorists before they enter the white house using your sniper skills.",
    "9 terrorists are making an escape in 3 waves.Kill them before they cross the bridge!",
    "The enemies are spread in their forest hideout.Find and kill all 12 enemies and 2 tanks.",
    "The enemy army is leaving their military hideout for attack.Kill all 12 enemy soldiers, 3 cars and 3 tanks before they leave.",
    "The enemy army has entered the city.The enemies will come in two waves, with one car and two tanks followed by two more tanks.Take them all out.",
    "Kill the battalion of 20 enemy soldiersthat comes in waves of two.",
    "The enemy has infiltrated the mountain tunnels.They will comes in 3 strong waves; take them all out.",
    "The enemy has infiltrated the mountain tunnels. They will comes in 3 strong waves; kill them all.",
    "4 enemies are on a bridge on guard duty for their 8 of their cars to pass in 3 waves.Kill them and shoot the car drivers before they cross!",
    "The enemy is hidden in the valley.Locate and kill 12 enemy soldiers and 2 tanks using your sniper skills.",
    "The White house is under attack!Stop the 20 robbers that come in waves of 3.",
    "You\u2019re at the top of a building.Lookout for enemy troops of 10 soldiers crossing the bridge in three waves and kill them.",
    "12 waves. 3 cars. 4 enemy guards are standing at a crossroads for 12 of their cars to pass in waves of 3.Kill the guards and the car drivers before they cross.",
    "There has been a robbery at the museum.Kill the 12 escaping robbers before they get too far!",
    "8 enemy tanks and 3 enemy cars are moving across the city.Kill all the enemies.",
    "Kill 12 enemy soldiers coming in 3 waves before they cross the river to the other side.",
    "The enemies are hidden in the valley.Locate and shoot down 4 tanks and 12 enemies that appear in 3 waves.",
    "The enemies are spread out in the forest.Find and kill 4 tanks and 16 enemy soldiers in 3 heavy waves.",
    "Find and shoot down the enemy soldiers in 4 enemy tanks hidden in the fields using your sniper skills.",
};
// Mission n sits at index n - 1 in this table and in kSniper. Misspellings such as "ouut",
// "shootets" and "enem" are part of the expected text, so correcting one here makes the comparison
// with the game's data fail. The fixed size of 36 does not catch a dropped entry: the last pointer
// would silently become null.
const char* const kAssault[36] = {
    "Look out for 4 idle enemies and 2 walking enemies. Kill them on the spot.",
    "You will face 2 Hiding and 3 walking enemies shooting at you. Kill all of them to complete the mission.",
    "Watch out for 1 idle and 3 shooting enemies. Kill them to complete the level.",
    "The enemy forces have spread out! Locate and destroy 2 idle enemies, 1 moving shooting enemy, 1 rocket launcher, and 1 enemy car to complete the mission.",
    "Watch out for 5 idle and 1 walking shooting enemy, 1 rocket launcher and 1 enemy car. Annihilate them all!",
    "Prepare yourself to face 5 idle shooting and 2 walking shooting enemies.Also look ouut for an enemy rocket launcher and destroy it!",
    "The battle gets tougher!Look out for 3 enemy shooters, 1 enemy rocket launcher and 2 enemy cars.Destroy them all to complete the level.",
    "Locate and shoot down 3 idly shooting enemies, 1 enemy soldier shooting while walking, and one enemy car.",
    "Find and kill 3 idly shooting enemies, 1 enemy soldier shooting and walking and 1 enemy car.",
    "Find and shoot down 4 idle shooting enemies, 1 enemy rocket launcher and 1 enemy car to complete the mission.",
    "Watch out for 7 enemy shooters, 1 idle enemy and 1 rocket launcher.Destroy them all to complete the mission.",
    "The enemy forces have strengthened.Go and kill 4 of their soldiers, destroy 2 rocket launchers and 1 enemy car to proceed further.",
    "The enemy forces have launched a new wave of attack.Find and destroy all 11 enemy shooters, 2 rocket launchers, 1 enemy car and 1 walking shooting enemy soldier.",
    "Destroy the enemy by taking down 14 of their enemy shooters, and 1 rocket launcher.",
    "Prepare yourself to face 7 enemy shooters, 2 enemy rocket launchers and 1 enemy car.Destroy them all to complete the level.",
    "Find and kill 5 idle shooting enemies, 2 enemy cars and 1 enemy soldier shooting and walking.",
    "Watch out for 6 attacking enemy soldiers, 2 enemy cars and 1 shooting and walking soldier and annihilate them all to complete the mission.",
    "Locate and shoot down 2 idle and 2 shooting enemies, 2 rocket launchers and 2 enemy cars to complete the mission.",
    "Destroy the enemy by taking down 9 of their enemy shooters, 2 idle soldiers and 2 rocket launchers.",
    "A new wave of enemy attack has launched.Find and destroy 14 shooting enemy soldiers, 4 rocket launchers, 1 enemy car and 1 walking shooting enemy soldier.",
    "Prepare yourself to face 8 enemy shooters, 2 walking shootets, 2 rocket launchers and 2 enemy cars.Annihilate them all to complete the mission.",
    "The battle is getting intense.Target and destroy 2 idle enemy soldiers, 6 shooting soldiers, 2 rocket launchers and 3 enemy cars to complete the level.",
    "Watch out for 14 enemy shooters, 4 rocket launchers and 2 walking and shooting enemies.Shoot them all to complete the mission.",
    "Find and kill 7 enemy shooters.Destroy 3 enemy rocket launchers and 3 enemy cars to complete the mission.",
    "Destroy the enemy by taking down 12 of their shooter soldiers and 3 enemy cars to complete the mission.",
    "Locate and shoot down 15 shooting enemy soldiers, 2 walking shooters and 1 enemy car to complete the level.",
    "Find and destroy 14 enemy shooters, 3 rocket launchers and 1 enemy car to complet the mission.",
    "The attack is getting fiercer.Target and shoot down 12 idle enemy shooters, 2 walking attackers, 3 rocket launchers and 1 enemy car to proceed to the next level.",
    "Watch out for 9 enemy shooter soldiers, 3 walking shooters and 3 enemy cars. Destroy them all.",
    "Get ready to face 5 idle enemy shooters, 2 walking attacking soldiers and 2 enemy cars to complete the level.",
    "The enemy is getting stronger.Prepare to destroy 10 idle enemy attackers, 2 idle soldiers and 4 rocket launchers to proceed further.",
    "Target and kill 6 idle enemy shooters, 2 walking shooters and 2 enemy cars to complete this mission.",
    "Shoot down 14 idle enemy shooters and 2 walking shooters. Stay very vigilant as the enmey is fierce.",
    "Find and destroy 9 idle enemy shooter soldiers, 2 walking shooters and 1 enemy car.",
    "Watch out for 7 idle enemy shooter soldiers, 1 walking shooter soldier and 1 enemy car.Destroy them all to complete the level.",
    "Target and shoot down 11 idle enem shooters, 2 idle soldiers and 3 enemy rocket launchers to complete the mission.",
};

// Ends in a slash so that child paths can be appended. The same string is also used to look up the
// panel itself, so the lookup has to accept a trailing slash.
const std::string kBriefing = "Canvas/SelectionMenu/Briefing/";
// Built from kBriefing while statics are initialised, which works because constants in one source
// file are initialised in the order they are written. Keep kBriefing first.
const std::string kStory = kBriefing + "Card/Story";
const std::string kNext = kBriefing + "Card/Next";

// Drives the briefing through the shop once with openBriefing(); after that reopen() switches
// mission by toggling the panel, which avoids a new menu load per case. The reading helpers look
// the panel or its text up afresh at each call and hold no state of their own.
class Briefing : public MenuScene {
protected:
    /// The shop of mode and mission, then its start: the briefing opens and starts typing.
    void openBriefing(GAME_MODE mode, int mission) {
        // The menu has to be open before mode and mission are written: loading it can put GameMode
        // back to Sniper, as the menu flow tests check, and an Assault request would then be lost.
        openMenu();
        gm().GameMode = mode;
        gm().currentLevel = mission;
        GameManager::UI->Show(SCREEN_NAME::SELECTION_MENU);
        // The shop's start spends one play-health point, so the stored value is set to leave
        // enough for it whatever was there before.
        engine.prefs().setInt("GamePlayHealth", 3);
        ok({"press start"});
        ASSERT_TRUE(active(kBriefing));
    }
    /// Activates the briefing again for another mode and mission (the shop stays).
    void reopen(GAME_MODE mode, int mission) {
        // Mode and mission must be in place before the activation below, because the first
        // character is typed during setActive(true), without waiting for a frame. Switching off
        // first is what makes the second call a real activation, and so a restart.
        gm().GameMode = mode;
        gm().currentLevel = mission;
        briefing().setActive(false);
        briefing().setActive(true);
    }
    // Dereferences the lookup unchecked, so the menu scene must be loaded. reopen() calls it again
    // just after deactivating the panel, which means the lookup also has to find inactive objects.
    GameObject& briefing() { return *engine.findByPath(kBriefing); }
    std::string story() { return text(kStory); }
    // Counts characters and not bytes: the U+2019 in Sniper missions 15 and 29 is three bytes long
    // but is typed as one character.
    int typedCharacters() { return static_cast<int>(utf8Characters(story()).size()); }
    // The count runs on from the start of the source's life, so a test takes a reading first and
    // compares the difference.
    int clicks() { return briefing().getComponent<AudioSource>()->playCount(); }
    /// Types to the end (the longest briefing takes about 3.2 s).
    void typeAll() { frames(4 * 60); }
};

TEST_F(Briefing, EveryMissionOfBothModesHasItsTextExactly) {
    openBriefing(GAME_MODE::Sniper, 1);
    const auto* t = engine.findByPath(kStory)->getComponent<LevelDesText>();
    // The sizes are asserted, not just expected, because the loop below indexes both lists up to
    // 35 and would read past the end of a shorter one.
    ASSERT_EQ(t->SniperTexts.size(), 36u);
    ASSERT_EQ(t->AssaultTexts.size(), 36u);
    for (int n = 1; n <= 36; ++n) {
        EXPECT_EQ(t->SniperTexts[n - 1], kSniper[n - 1]) << "Sniper " << n;
        EXPECT_EQ(t->AssaultTexts[n - 1], kAssault[n - 1]) << "Assault " << n;
    }
    // Typed to the end, a few that differ by a character or a space read exactly so.
    const std::pair<GAME_MODE, int> typed[] = {{GAME_MODE::Sniper, 15}, {GAME_MODE::Sniper, 6},  {GAME_MODE::Sniper, 13},
                                               {GAME_MODE::Sniper, 24}, {GAME_MODE::Sniper, 25}, {GAME_MODE::Assault, 1},
                                               {GAME_MODE::Assault, 36}, {static_cast<GAME_MODE>(7), 29}};
    // The chosen missions are near twins or hold special characters: 6 and 13 differ only in the
    // final full stop, 24 and 25 in a space after "tunnels." and in their last words, and 15 and
    // 29 contain U+2019.
    for (auto [mode, n] : typed) {
        reopen(mode, n);
        typeAll();
        // A mode that is not Assault reads the Sniper table. The value 7 matches neither mode and
        // must therefore type Sniper mission 29.
        EXPECT_EQ(story(), mode == GAME_MODE::Assault ? kAssault[n - 1] : kSniper[n - 1]) << n;
    }
    // These four checks look only at the expected table, so that tidying it together with the
    // game's data still fails. Here 9 bytes cover "You", three bytes of U+2019, and "re" with its
    // space.
    EXPECT_EQ(std::string(kSniper[14]).substr(0, 9), "You\xE2\x80\x99re ");
    EXPECT_EQ(std::string(kSniper[23]).find("tunnels.They"), 39u);
    EXPECT_EQ(std::string(kSniper[24]).find("tunnels. They"), 39u);
    // Mission 6 ends in "skills." and mission 13 in "skills", so adding one full stop to the first
    // and two to the second gives equal strings only if nothing else differs.
    EXPECT_EQ(std::string(kSniper[5]) + ".", kSniper[12] + std::string(".."));
}

TEST_F(Briefing, TypingRunsAtItsPaceInGameTimeWithAClickPerCharacterThenShowsNext) {
    openBriefing(GAME_MODE::Sniper, 1);
    // Read after the first character has already been typed, so the difference at the end covers
    // the other 62 characters only.
    const int clicksAtStart = clicks();
    EXPECT_EQ(typedCharacters(), 1) << "the first character at once";
    EXPECT_FALSE(active(kNext));
    frames(30);  // 0.5 s: a character every 0.02 s
    // 0.5 s / 0.02 s gives 25 characters on top of the first, hence 26. The tolerance of one
    // absorbs a character falling due right on a frame boundary.
    EXPECT_NEAR(typedCharacters(), 26, 1);
    EXPECT_FALSE(active(kNext));
    // What is typed so far must be a prefix of the text. Cutting by byte size is fine because this
    // briefing is plain ASCII.
    EXPECT_EQ(std::string(kSniper[0]).substr(0, story().size()), story());

    engine.setTimeScale(0.f);
    const int held = typedCharacters();
    frames(120);
    EXPECT_EQ(typedCharacters(), held) << "time scale 0 stops the typing";
    engine.setTimeScale(1.f);

    // 30 + 44 frames are 74 / 60 = 1.233 s, which holds 61 whole steps of 0.02 s, so 62 characters
    // stand. The 120 frames at time scale 0 add nothing to this sum.
    frames(44);  // 1.23 s of game time in all: the 63rd character is due at 1.24 s
    EXPECT_EQ(typedCharacters(), 62);
    EXPECT_FALSE(active(kNext));
    // Now 76 / 60 = 1.267 s have passed. The last character came at 62 x 0.02 = 1.24 s and its own
    // pause ended at 1.26 s, which is when Next appears.
    frames(2);  // 1.26 s: the last character and its pause
    EXPECT_EQ(story(), kSniper[0]);
    EXPECT_TRUE(active(kNext));
    EXPECT_EQ(clicks() - clicksAtStart, 63 - 1) << "one click per character after the first";
    frames(60);
    EXPECT_TRUE(active(kNext)) << "Next stays";
}

TEST_F(Briefing, ADeactivationHalfWayRestartsFromTheFirstCharacterWithNextHidden) {
    openBriefing(GAME_MODE::Assault, 4);
    typeAll();
    ASSERT_TRUE(active(kNext));
    // Next is visible at this point, so the later check that it is hidden fails if a new
    // activation leaves it as it was.
    reopen(GAME_MODE::Assault, 2);
    frames(20);
    // 20 frames are a third of a second, roughly 17 characters of a text well over 60 long. The
    // guard proves that the next reopen really interrupts the typing.
    ASSERT_GT(typedCharacters(), 5);
    reopen(GAME_MODE::Assault, 2);
    // No frame runs between the reopen and this check, so the old fragment must be replaced by the
    // first character within the activation itself.
    EXPECT_EQ(story(), "Y");
    EXPECT_FALSE(active(kNext));
    typeAll();
    EXPECT_EQ(story(), kAssault[1]);
}

TEST_F(Briefing, AMissionOutsideTheTableTypesThePresentTextAgain) {
    openBriefing(GAME_MODE::Sniper, 2);
    frames(10);  // interrupted: the whole previous briefing is what the element holds
    // 0 and 37 lie just outside the two ends of the table, and -1 lies further out. Only the first
    // pass meets an interrupted text; the later ones start from a briefing typed to its end. Both
    // must give mission 2's text in full, not the fragment on screen.
    for (int bad : {0, 37, -1}) {
        SCOPED_TRACE(bad);
        reopen(GAME_MODE::Sniper, bad);
        EXPECT_EQ(story(), "F");
        typeAll();
        EXPECT_EQ(story(), kSniper[1]);
        EXPECT_TRUE(active(kNext));
    }
}

TEST_F(Briefing, TheBriefingsStartOpensTheLoadingScreenAndItsFirstShowingAsksForAnInterstitial) {
    openMenu(true);
    ok({"adctl video interstitial ready"});
    gm().currentLevel = 1;
    GameManager::UI->Show(SCREEN_NAME::SELECTION_MENU);
    // The first start opens the briefing and brings up the interstitial, which has to be finished
    // before the second start, the briefing's own, can be pressed. Sniper mission 1 needs 1.26 s
    // to type, so waiting 2 s lets that button appear.
    ok({"press start", "expect ads showing.kind == interstitial", "expect ads showing.network == video",
        "adctl finish", "wait 2", "press start", "expect screen == [\"LOADING\"]"});
}

TEST_F(Briefing, TextWritingScriptTypesWhatItsElementHoldsAndAfterAnInterruptionAllOfItAgain) {
    openBriefing(GAME_MODE::Assault, 3);
    const std::string title = kBriefing + "Card/Title";
    EXPECT_EQ(text(title), "A") << "the heading the screen wrote, typed";
    // Three frames leave the heading partly typed when the reopen comes. A typewriter that took
    // the visible fragment as its message would then fail the comparison with the full heading.
    frames(3);
    reopen(GAME_MODE::Assault, 3);
    typeAll();
    EXPECT_EQ(text(title), "ASSAULT  \xC2\xB7  MISSION 3");
}

TEST_F(Briefing, AutoTypeBlinksTypesHoldsAndStartsOver) {
    openMenu();
    // The empty message checks that the cycle still blinks, holds and restarts when there is no
    // letter to type.
    for (const char* message : {"GO", ""}) {
        SCOPED_TRACE(std::string("message '") + message + "'");
        GameObject* g = engine.createObject("Typer");
        auto* t = g->addComponent<Text>();
        t->text = message;
        auto* a = g->addComponent<AutoType>();
        // The fields are set before the first frame runs, since that frame copies the element's
        // text into message and starts the blinking.
        a->Typer = Ref<Text>(t);
        a->letterPause = 0.1f;
        a->AutoPlay = true;
        frames(1);  // the first run takes the message and starts
        EXPECT_EQ(a->message, message);
        // What the element shows, each time it changes, with the game time.
        std::vector<std::pair<double, std::string>> shown{{engine.time().time, t->text}};
        // 540 frames are 9 s. One cycle takes 1.8 s of blinking, up to about 0.2 s of letters and
        // a 5 s hold, so the start of the second cycle is recorded too.
        for (int f = 0; f < 60 * 9; ++f) {
            frames(1);
            // Only changes are stored, so each entry's time is when that text appeared, and the
            // gap to the next entry is how long it stayed.
            if (t->text != shown.back().second) shown.push_back({engine.time().time, t->text});
        }
        std::vector<std::string> texts;
        for (auto& s : shown) texts.push_back(s.second);
        // Cursor on and off four times and on a fifth time; then the letters (or nothing).
        const std::vector<std::string> blink = {"_", "", "_", "", "_", "", "_", "", "_"};
        // The checks below read up to index 11, so twelve entries are required: nine for the
        // blinking, then "G", "GO" and the cursor of the next cycle.
        ASSERT_GE(texts.size(), blink.size() + 3);
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 9), blink);
        const double t0 = shown[0].first;
        EXPECT_NEAR(shown[9].first - t0, 1.8, 0.1) << "nine waits of 0.2 s";
        size_t held = 9;
        if (*message) {
            EXPECT_EQ(texts[9], "G");
            EXPECT_EQ(texts[10], "GO");
            EXPECT_NEAR(shown[10].first - shown[9].first, 0.1 + 1 / 60.0, 0.03) << "a frame and letterPause";
            // Index of the finished message: 10 for "GO", while for the empty message it stays at
            // 9, the entry where the cursor disappears.
            held = 10;
        } else {
            EXPECT_EQ(texts[9], "");
        }
        EXPECT_EQ(texts[held + 1], "_") << "and again";
        // After its last letter "GO" waits one more letterPause and a frame before the 5 s begin,
        // about 5.117 s in all. Without letters the hold is 5 s alone.
        EXPECT_NEAR(shown[held + 1].first - shown[held].first, 5.0 + (*message ? 0.1 + 1 / 60.0 : 0), 0.05)
            << "the message holds 5 s";
        a->StopTyping();
        EXPECT_FALSE(g->activeSelf());
        // The object is removed and a frame is run before the next message creates its own
        // "Typer".
        engine.destroy(g);
        frames(1);
    }
}

}  // namespace
}  // namespace mk::test
