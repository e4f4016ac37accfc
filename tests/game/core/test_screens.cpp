// The screen manager: show and hide order with and without a transition, unknown names, the
// first screen of a scene, the shared buttons, and the transition's vector on the transform.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/core/game_manager.h"
#include "game/core/screen_console.h"
#include "game/core/t_basic_algo.h"
#include "game/core/ui_manager.h"

using namespace mk;

namespace {

// Drives the screen manager, its screens and their transitions one engine frame at a time, in
// scenes that load empty. The fixture hangs each screen under the manager's object and adds it to
// UI_LIST, where Show and GetUI look. Tests then call Show or a screen's button and read active
// flags, positions and the time scale. The manager's own first run also picks a screen during the
// first frame, so a test either acts before any frame or counts on that choice. Activations are
// counted here because showing a screen twice must sometimes run its activation twice and
// sometimes must not.
struct CountingScreen : UIScreen {
    int enables = 0;
    void onEnable() override {
        UIScreen::onEnable();
        ++enables;
    }
};

class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        // A loader that adds nothing and reports success; the tests build the objects themselves.
        auto empty = [](Engine&, Scene&, const std::shared_ptr<void>&) { return true; };
        for (const char* n : {"Splash", "Menu", "GameSniper"}) engine.scenes().addScene(n, empty);
        // Indices follow the order of adding from 0, so 1 is Menu and 2 is GameSniper.
        engine.scenes().loadNow(1);
        gm = engine.createObject("GameManager")->addComponent<GameManager>();
        uiObj = engine.createObject("UI");
        ui = uiObj->addComponent<UIManager>();
    }
    /// A screen under the manager; inactive unless active is set. withTween adds a transition
    /// (before the screen, as the data lists it, so the screen finds it at creation).
    CountingScreen* screen(const char* name, SCREEN_NAME n, bool active = false, bool withTween = false) {
        GameObject* g = engine.createObject(name, uiObj);
        // The object stays inactive while it is put together. Otherwise onEnable would run before
        // the screen has its name and its place in the list.
        g->setActive(false);
        if (withTween) g->addComponent<t_BasicAlgo>();
        auto* s = g->addComponent<CountingScreen>();
        s->Name = n;
        ui->UI_LIST.emplace_back(s);
        g->setActive(active);
        return s;
    }
    // At the default step, frames(8) is 0.8 seconds of game time, enough for a default transition
    // to finish.
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Looks at the object's own flag only, so a screen under an inactive parent still counts as on
    // here, unlike in shownScreens.
    static bool on(const UIScreen* s) { return s->gameObject().activeSelf(); }

    Engine engine;
    GameManager* gm = nullptr;
    GameObject* uiObj = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(Screens, ShowHidesThePreviousAndActivatesTheTarget) {
    auto* menu = screen("Menu", SCREEN_NAME::MAIN_MENU, true);
    auto* levels = screen("Levels", SCREEN_NAME::LEVEL_SELECTION);
    EXPECT_EQ(GameManager::UI.get(), ui);
    // Neither screen has a transition, so the whole switch happens inside the call and no frame is
    // needed.
    ui->Show(SCREEN_NAME::LEVEL_SELECTION);
    EXPECT_FALSE(on(menu));
    EXPECT_TRUE(on(levels));
    EXPECT_EQ(ui->CurrentScreen, SCREEN_NAME::LEVEL_SELECTION);
    EXPECT_EQ(ui->LastScreen, SCREEN_NAME::MAIN_MENU);

    ui->Show(SCREEN_NAME::SETTINGS);  // nobody registered: only the last screen moves
    EXPECT_TRUE(on(levels));
    EXPECT_EQ(ui->CurrentScreen, SCREEN_NAME::LEVEL_SELECTION);
    // Show moves LastScreen before it knows whether the target exists, so last and current now
    // name the same screen.
    EXPECT_EQ(ui->LastScreen, SCREEN_NAME::LEVEL_SELECTION);
    EXPECT_EQ(ui->GetUI(SCREEN_NAME::SETTINGS), nullptr);

    ui->CurrentScreen = static_cast<SCREEN_NAME>(99);  // out of range: nothing to hide, no crash
    ui->Show(SCREEN_NAME::MAIN_MENU);
    EXPECT_TRUE(on(menu));
    // Levels stays on because the current name matched no screen, so there was nothing to hide.
    EXPECT_TRUE(on(levels));
}

TEST_F(Screens, TheScreenQueryNamesEveryScreenShownNow) {
    screen("Menu", SCREEN_NAME::MAIN_MENU, true);
    screen("Levels", SCREEN_NAME::LEVEL_SELECTION);
    auto* settings = screen("Settings", SCREEN_NAME::SETTINGS, true);
    EXPECT_EQ(shownScreens(engine), nlohmann::json({"MAIN_MENU", "SETTINGS"}));
    settings->setEnabled(false);  // a switched-off screen component is not a screen shown
    // The main menu is the current screen here and is hidden by the call. Settings was never
    // current, so its object stays active and only its disabled component keeps it out of the
    // list.
    ui->Show(SCREEN_NAME::LEVEL_SELECTION);
    EXPECT_EQ(shownScreens(engine), nlohmann::json({"LEVEL_SELECTION"}));
    uiObj->setActive(false);  // under an inactive parent nothing shows
    EXPECT_EQ(shownScreens(engine), nlohmann::json::array());
}

TEST_F(Screens, ShowingTheCurrentScreenAgainRunsItsActivationOnceMore) {
    auto* hud = screen("Hud", SCREEN_NAME::GAME_PLAY);
    ui->Show(SCREEN_NAME::GAME_PLAY);
    EXPECT_EQ(hud->enables, 1);
    // The hide comes first and takes effect at once, so the object goes off and on again within
    // the call and onEnable runs a second time.
    ui->Show(SCREEN_NAME::GAME_PLAY);
    EXPECT_TRUE(on(hud));
    EXPECT_EQ(hud->enables, 2);
}

TEST_F(Screens, GetUIReturnsTheFirstOfTwoScreensWithOneName) {
    auto* a = screen("A", SCREEN_NAME::PAUSE);
    screen("B", SCREEN_NAME::PAUSE);
    EXPECT_EQ(ui->GetUI(SCREEN_NAME::PAUSE), a);
    EXPECT_EQ(ui->GetUI<CountingScreen>(SCREEN_NAME::PAUSE), a);
    // A typed lookup gives null when the screen found is not of the wanted type.
    EXPECT_EQ(ui->GetUI<t_BasicAlgo>(SCREEN_NAME::PAUSE), nullptr);
}

TEST_F(Screens, TheFirstRunPicksTheScreenBySceneAndStatus) {
    struct Case {
        int scene;
        GAME_STATUS status;
        SCREEN_NAME shown;
    };
    // Level selection opens only for scene 1 with the SELECTION status. The same status in scene 2
    // leads to the main menu.
    const Case cases[] = {{1, GAME_STATUS::SELECTION, SCREEN_NAME::LEVEL_SELECTION},
                          {1, GAME_STATUS::BEGIN, SCREEN_NAME::MAIN_MENU},
                          {1, GAME_STATUS::GAME_PLAY, SCREEN_NAME::MAIN_MENU},
                          {2, GAME_STATUS::SELECTION, SCREEN_NAME::MAIN_MENU}};
    for (const Case& c : cases) {
        // The load takes effect in the next frame. The UI is built after it so that it belongs to
        // the new scene, while the game manager carries over from scene to scene.
        engine.scenes().loadScene(c.scene);
        engine.frame(0.1f);
        gm->gameStatus = c.status;
        uiObj = engine.createObject("UI");
        ui = uiObj->addComponent<UIManager>();
        // The menu starts active, so the first row also shows that the manager hides it when level
        // selection wins.
        auto* menu = screen("Menu", SCREEN_NAME::MAIN_MENU, true);
        auto* levels = screen("Levels", SCREEN_NAME::LEVEL_SELECTION);
        engine.frame(0.1f);
        EXPECT_EQ(on(levels), c.shown == SCREEN_NAME::LEVEL_SELECTION) << c.scene;
        EXPECT_EQ(on(menu), c.shown == SCREEN_NAME::MAIN_MENU) << c.scene;
        EXPECT_EQ(ui->CurrentScreen, c.shown);
    }
}

TEST_F(Screens, AMissionSceneWithoutAMainMenuOnlyMovesTheCurrentName) {
    engine.scenes().loadScene(2);
    engine.frame(0.1f);
    uiObj = engine.createObject("UI");
    ui = uiObj->addComponent<UIManager>();
    auto* hud = screen("Hud", SCREEN_NAME::GAME_PLAY, true);
    // The first run asks for the main menu, which is not in the list. The old name moves to
    // LastScreen, and the HUD stays on because nothing is registered as PAUSE.
    ui->CurrentScreen = SCREEN_NAME::PAUSE;
    engine.frame(0.1f);
    EXPECT_TRUE(on(hud));
    EXPECT_EQ(ui->LastScreen, SCREEN_NAME::PAUSE);
}

TEST_F(Screens, AHideTransitionRunsToItsEndBeforeTheScreenGoes) {
    // Screens with transitions start inactive: the manager's first run shows the main menu.
    auto* a = screen("A", SCREEN_NAME::MAIN_MENU, false, true);
    auto* b = screen("B", SCREEN_NAME::LEVEL_SELECTION, false, true);
    frames(8);  // a's show transition ends
    EXPECT_TRUE(on(a));
    auto* ta = a->gameObject().getComponent<t_BasicAlgo>();
    EXPECT_FALSE(ta->running());
    EXPECT_EQ(a->transform().localPosition(), (Vec3{0, 0, 0}));

    ui->Show(SCREEN_NAME::LEVEL_SELECTION);
    EXPECT_TRUE(on(a)) << "a hides through its transition";
    EXPECT_TRUE(on(b));
    // The start position is set inside Show, before any frame, so the screen is not seen at its
    // final place first.
    EXPECT_EQ(b->transform().localPosition(), (Vec3{-2500, 0, 0})) << "b starts left of its place";
    frames(3);
    EXPECT_TRUE(on(a));
    EXPECT_GT(a->transform().localPosition().x, 0.f) << "a leaves to the right";
    engine.setTimeScale(0.f);
    // Twenty frames would be 2 seconds at normal speed, far more than the hide still needs.
    frames(20);
    EXPECT_TRUE(on(a)) << "transitions stand still while game time does";
    engine.setTimeScale(1.f);
    // Together with the 3 frames before the stop this makes 8, the same game time that finished
    // the first show.
    frames(5);
    EXPECT_FALSE(on(a));
    EXPECT_EQ(b->transform().localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(Screens, ShowingTheCurrentScreenWithATransitionEndsWithItHidden) {
    auto* a = screen("A", SCREEN_NAME::MAIN_MENU, false, true);
    frames(8);
    EXPECT_TRUE(on(a));
    // With a transition the hide does not switch the object off at once, so the show finds it
    // still active and onEnable does not run again. When the hide ends, it switches the screen
    // off.
    ui->Show(SCREEN_NAME::MAIN_MENU);
    frames(8);
    EXPECT_FALSE(on(a));
    EXPECT_EQ(a->enables, 1);
}

TEST_F(Screens, ATimeStoppingScreenStopsTimeWhenFullyShown) {
    auto* plain = screen("Plain", SCREEN_NAME::SETTINGS);
    plain->isTimeScaleSetZero = true;
    ui->Show(SCREEN_NAME::SETTINGS);
    EXPECT_EQ(engine.timeScale(), 0.f) << "without a transition: at once";

    // The plain screen has just stopped time. Left at 0, the transition below would never advance.
    engine.setTimeScale(1.f);
    GameObject* g = engine.createObject("Tweened", uiObj);
    g->setActive(false);
    auto* t = g->addComponent<t_BasicAlgo>();
    t->tweenType = t_TYPE::SCALE;
    t->fromValue = {0, 0, 0};
    t->toValue = {1, 1, 1};
    t->time = 0.3f;
    auto* s = g->addComponent<CountingScreen>();
    s->Name = SCREEN_NAME::PAUSE;
    s->isTimeScaleSetZero = true;
    ui->UI_LIST.emplace_back(s);
    ui->Show(SCREEN_NAME::PAUSE);
    EXPECT_EQ(engine.timeScale(), 1.f);
    // The starting scale is in place as soon as Show returns.
    EXPECT_EQ(g->transform().localScale(), (Vec3{0, 0, 0}));
    // Six frames are 0.6 seconds, twice the transition's length. Stopping time any earlier would
    // freeze the transition half way.
    frames(6);
    EXPECT_EQ(engine.timeScale(), 0.f) << "with a transition: when it ends";
    EXPECT_EQ(g->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(Screens, TheRotateTransitionTurnsByEulerAngles) {
    GameObject* g = engine.createObject("R", uiObj);
    auto* t = g->addComponent<t_BasicAlgo>();
    t->tweenType = t_TYPE::ROTATE;
    // Applies a value directly, without playing the transition; the vector is read as degrees.
    t->UpdateToValue({0, 0, 90});
    EXPECT_NEAR(g->transform().localEulerAngles().z, 90.f, 1e-3f);
}

TEST_F(Screens, MenuAndRestartButtonsLoadWithTimeBackToOne) {
    auto* s = screen("Pause", SCREEN_NAME::PAUSE, true);
    // A paused game leaves time at 0. The button has to undo that, or the newly loaded scene would
    // stand still.
    engine.setTimeScale(0.f);
    gm->gameStatus = GAME_STATUS::PAUSE;
    s->OnRestartButton();
    EXPECT_EQ(engine.timeScale(), 1.f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    // The button only requests the load; status and time scale change at once, the scene in this
    // frame.
    engine.frame(0.1f);
    EXPECT_EQ(engine.scenes().activeScene().name(), "Menu") << "the current scene again";
    // The game manager outlives the reload. The UI does not, so it is built again below.
    EXPECT_EQ(GameManager::Instance(), gm);

    engine.scenes().loadScene("GameSniper");
    engine.frame(0.1f);
    uiObj = engine.createObject("UI");
    ui = uiObj->addComponent<UIManager>();
    s = screen("Pause", SCREEN_NAME::PAUSE, true);
    engine.setTimeScale(0.f);
    s->OnMenuButton();
    EXPECT_EQ(engine.timeScale(), 1.f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::BEGIN);
    engine.frame(0.1f);
    // The scene was GameSniper before, so this result tells the menu button from a restart.
    EXPECT_EQ(engine.scenes().activeScene().name(), "Menu");
}

}  // namespace

namespace {

TEST_F(Screens, AStaleHideDoesNotSwitchOffAScreenShownAgain) {
    // Hidden while inactive (the first Show of a scene hides the main menu), then shown: the
    // paused hide must neither move the screen nor switch it off when it wakes with it.
    GameObject* g = engine.createObject("Quick", uiObj);
    g->setActive(false);
    auto* t = g->addComponent<t_BasicAlgo>();
    t->time = 0.05f;  // shorter than a frame: a stale hide would end in its first step
    auto* s = g->addComponent<CountingScreen>();
    s->Name = SCREEN_NAME::MAIN_MENU;
    ui->UI_LIST.emplace_back(s);
    // Called directly, without Show, so the hide begins on an object that is already inactive.
    s->HideScreen();
    frames(2);
    g->setActive(true);
    frames(3);
    EXPECT_TRUE(on(s));
    // A hide that had woken up would have moved the screen to the right, even if it had not yet
    // switched it off.
    EXPECT_EQ(g->transform().localPosition(), (Vec3{0, 0, 0}));
}

}  // namespace
