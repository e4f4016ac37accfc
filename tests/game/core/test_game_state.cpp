// The game state manager: one GameManager survives scene loads with its fields, later copies
// remove themselves, static references read empty once their scene is gone, and rewards go to
// the screen the status names.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/methods.h"
#include "game/core/game_manager.h"
#include "game/core/player.h"
#include "game/core/ui_manager.h"

using namespace mk;

namespace {

// Counts how often the shop's reward method is called. The method is registered under its name in
// SetUp, so the tests can see which screen a reward reached by comparing this counter with the one
// in GameOverScreen.
struct ShopScreen : UIScreen {
    int paid = 0;
    void OnRewardedVideoCompletedShop() { ++paid; }
};
// The counterpart for the revive reward, with a method name of its own, so a reward sent to the
// wrong screen leaves this counter unchanged.
struct GameOverScreen : UIScreen {
    int revived = 0;
    void OnRewardedVideoAdCompletedGameOverStop() { ++revived; }
};

// Starts each test in a menu scene whose builder makes a GameManager, as the tests of surviving
// and duplicate managers need. The scenes are bare builders holding only the objects the tests
// look at.
class GameState : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is global and not part of the engine, so the entries outlive a single test
        // and are added again for each one.
        MethodRegistry::global().add<ShopScreen>("OnRewardedVideoCompletedShop",
                                                 &ShopScreen::OnRewardedVideoCompletedShop);
        MethodRegistry::global().add<GameOverScreen>("OnRewardedVideoAdCompletedGameOverStop",
                                                     &GameOverScreen::OnRewardedVideoAdCompletedGameOverStop);
        auto empty = [](Engine&, Scene&, const std::shared_ptr<void>&) { return true; };
        // The order of adding gives the scene numbers: Splash is 0, Menu 1 and GameSniper 2, so
        // loadNow(1) below opens the menu.
        engine.scenes().addScene("Splash", empty);
        engine.scenes().addScene("Menu", [](Engine& e, Scene&, const std::shared_ptr<void>&) {
            // Runs on every load of the menu, so a second visit makes a second manager beside the
            // one that survived.
            e.createObject("GameManager")->addComponent<GameManager>();
            return true;
        });
        engine.scenes().addScene("GameSniper", [](Engine& e, Scene&, const std::shared_ptr<void>&) {
            e.createObject("Player")->addComponent<Player>();
            return true;
        });
        engine.scenes().loadNow(1);
    }
    // The load is only requested by the first call; the frame after it carries it out.
    void load(const char* name) {
        engine.scenes().loadScene(name);
        engine.frame(1.f / 60.f);
    }
    Engine engine;
};

TEST_F(GameState, FreshDefaults) {
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->currentLevel, 1);
    EXPECT_EQ(gm->selectedGun, 1);
    EXPECT_EQ(gm->mode, 1);
    EXPECT_EQ(gm->GameMode, GAME_MODE::Sniper);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::BEGIN);
    EXPECT_TRUE(gm->isSound);
}

TEST_F(GameState, TheFirstManagerSurvivesASecondMenuLoadWithItsFields) {
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    // Every value here differs from the fresh defaults, so a manager that was reset or replaced
    // could not pass the checks below.
    gm->currentLevel = 7;
    gm->GameMode = GAME_MODE::Assault;
    gm->selectedGun = 4;
    gm->mode = 3;
    gm->gameStatus = GAME_STATUS::SELECTION;
    load("GameSniper");
    load("Menu");
    engine.frame(1.f / 60.f);  // the copy's removal runs at the end of the frame it woke in
    auto all = engine.findObjectsOfType<GameManager>();
    ASSERT_EQ(all.size(), 1u) << "the menu's new copy removed itself";
    EXPECT_EQ(all[0], gm);
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(gm->currentLevel, 7);
    EXPECT_EQ(gm->GameMode, GAME_MODE::Assault);
    EXPECT_EQ(gm->selectedGun, 4);
    EXPECT_EQ(gm->mode, 3);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SELECTION);
}

TEST_F(GameState, ALaterCopyOnTheSameObjectGoesAloneAndTheSurvivorStays) {
    GameManager* gm = GameManager::Instance();
    auto* copy = gm->gameObject().addComponent<GameManager>();
    // The copy knows at once that it is one, but it is removed only with the next frame.
    EXPECT_TRUE(copy->isDuplicate());
    engine.frame(1.f / 60.f);
    // Both managers sit on one object, so the copy may take away only its own component;
    // destroying the object would take the survivor too.
    EXPECT_EQ(engine.findObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(GameManager::Instance(), gm);
}

TEST_F(GameState, SceneReferencesReadEmptyOnceTheirSceneIsGone) {
    load("GameSniper");
    // The reference is static and is filled by the Player of the mission scene, so it could
    // outlast the object it points to.
    EXPECT_TRUE(GameManager::player);
    load("Menu");
    EXPECT_FALSE(GameManager::player) << "the mission scene's player is gone, not dangling";
}

TEST_F(GameState, RewardsGoToTheScreenTheStatusNames) {
    GameObject* uiObj = engine.createObject("UI");
    auto* ui = uiObj->addComponent<UIManager>();
    auto* shop = engine.createObject("Shop", uiObj)->addComponent<ShopScreen>();
    shop->Name = SCREEN_NAME::SELECTION_MENU;
    auto* over = engine.createObject("Over", uiObj)->addComponent<GameOverScreen>();
    over->Name = SCREEN_NAME::GAME_OVER;
    // The manager finds the screens through this list and their Name, so both have to be set
    // before a reward is sent.
    ui->UI_LIST = {Ref<UIScreen>(shop), Ref<UIScreen>(over)};
    shop->gameObject().setActive(false);  // not on display: still paid
    GameManager* gm = GameManager::Instance();

    gm->gameStatus = GAME_STATUS::SELECTION;
    gm->OnRewardedVideoAdCompleted();
    EXPECT_EQ(shop->paid, 1);
    EXPECT_EQ(over->revived, 0);
    // Of the statuses tried here only SELECTION pays the shop; these three all go to the game over
    // screen, one call each, which makes 3.
    for (GAME_STATUS s : {GAME_STATUS::GAME_OVER, GAME_STATUS::BEGIN, GAME_STATUS::GAME_PLAY}) {
        gm->gameStatus = s;
        gm->OnRewardedVideoAdCompleted();
    }
    EXPECT_EQ(shop->paid, 1);
    EXPECT_EQ(over->revived, 3);

    ui->UI_LIST.clear();  // a scene without those screens pays nothing, and nothing breaks
    gm->OnRewardedVideoAdCompleted();
    // The status is still GAME_PLAY from the loop, so with the screen in the list this call would
    // have made it 4.
    EXPECT_EQ(over->revived, 3);
}

TEST_F(GameState, AStatusStoredOutOfRangeReadsAsUnknownAndActsAsNoStatus) {
    GameManager* gm = GameManager::Instance();
    // No status has the value 42, so this stands for a damaged or outdated stored number.
    gm->gameStatus = static_cast<GAME_STATUS>(42);
    EXPECT_EQ(statusName(gm->gameStatus), "?");
    EXPECT_EQ(modeName(static_cast<GAME_MODE>(-3)), "?");
    gm->OnRewardedVideoAdCompleted();  // no screen manager: nothing to pay, no crash
}

}  // namespace
