// Start-up and loading: the splash bar and its timing, the loading screen's scene choice and
// its percentage text.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"
#include "game/mission/loading_screen.h"
#include "game/mission/splash.h"

using namespace mk;

namespace {

class Loading : public ::testing::Test {
protected:
    void SetUp() override {
        auto empty = [](Engine&, Scene&, const std::shared_ptr<void>&) { return true; };
        // The menu and mission scenes prepare in two steps the test lets through, so no load
        // can end (and take the loading screen with it) while the test still reads the screen.
        auto gated = [this](const std::function<void(float)>& progress) -> std::shared_ptr<void> {
            for (int step = 1; step <= 2; ++step) {
                while (gate.load() < step) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                progress(step * 0.5f);
            }
            return std::make_shared<int>(1);
        };
        engine.scenes().addScene("Splash", empty);
        engine.scenes().addScene("Menu", empty, gated);
        engine.scenes().addScene("GameSniper", empty, gated);
        engine.scenes().addScene("GameAssault", empty, gated);
        engine.scenes().loadNow(0);
    }
    std::string scene() { return engine.scenes().activeScene().name(); }
    /// Runs frames until done() or about two seconds of real time passed.
    template <class F>
    void frameUntil(F done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            engine.frame(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    Engine engine;
    std::atomic<int> gate{100};  // open unless a test holds a load back
};

TEST_F(Loading, PercentTextRoundsHalvesToEven) {
    struct Case {
        float fraction;
        const char* text;
    };
    const Case cases[] = {{0.f, "0 %"},       {0.005f, "0 %"},   {0.015f, "2 %"},  {0.025f, "2 %"},
                          {0.55f, "55 %"},    {1.f, "100 %"},    {1.1f, "110 %"}};
    for (const Case& c : cases) EXPECT_EQ(Splash::percentText(c.fraction), c.text) << c.fraction;
    // The loading screen adds 0.1 to the load's progress.
    EXPECT_EQ(Splash::percentText(0.45f + 0.1f), "55 %");
    EXPECT_EQ(Splash::percentText(0.9f + 0.1f), "100 %");
    EXPECT_EQ(Splash::percentText(0.f + 0.1f), "10 %");
}

TEST_F(Loading, TheSplashFillsItsBarAndLoadsTheMenuAfterThreeAndAHalfSeconds) {
    GameObject* g = engine.createObject("Splash");
    auto* bar = engine.createObject("Bar", g)->addComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->setFillAmount(0.f);
    auto* text = engine.createObject("Text", g)->addComponent<Text>();
    auto* splash = g->addComponent<Splash>();
    splash->loadingBar = bar;
    splash->loadingPercentageText = text;

    const float dt = 1.f / 64.f;  // exact in binary: 224 frames are 3.5 s
    engine.frame(dt);
    EXPECT_EQ(text->text, "0 %");
    EXPECT_NEAR(bar->fillAmount(), dt * 0.3f, 1e-6f);
    for (int i = 1; i < 110; ++i) engine.frame(dt);
    EXPECT_NEAR(bar->fillAmount(), 110 * dt * 0.3f, 1e-4f);
    for (int i = 110; i < 223; ++i) engine.frame(dt);
    EXPECT_EQ(bar->fillAmount(), 1.f) << "full after about 3.33 s, never beyond";
    EXPECT_EQ(text->text, "100 %");
    EXPECT_EQ(scene(), "Splash");
    engine.frame(dt);
    engine.frame(dt);
    EXPECT_EQ(scene(), "Menu");
}

TEST_F(Loading, TheSplashLoadsOnTimeWhateverTheBarShows) {
    auto* splash = engine.createObject("Splash")->addComponent<Splash>();  // no bar, no text
    (void)splash;
    for (int i = 0; i < 13; ++i) engine.frame(0.25f);
    EXPECT_EQ(scene(), "Splash");
    engine.frame(0.25f);
    engine.frame(0.25f);
    EXPECT_EQ(scene(), "Menu");
}

TEST_F(Loading, TheLoadingScreenLoadsTheModesSceneAndShowsProgress) {
    struct Case {
        GAME_MODE mode;
        const char* scene;
    };
    for (Case c : {Case{GAME_MODE::Sniper, "GameSniper"}, Case{GAME_MODE::Assault, "GameAssault"},
                   Case{static_cast<GAME_MODE>(5), "Menu"}}) {
        gate = 2;  // the menu's own (synchronous) load goes straight through
        engine.scenes().loadScene("Menu");
        engine.frame(0.1f);
        gate = 0;
        GameManager* gm = GameManager::Instance();
        if (!gm) gm = engine.createObject("GameManager")->addComponent<GameManager>();
        gm->GameMode = c.mode;
        gm->gameStatus = GAME_STATUS::SELECTION;
        GameObject* canvas = engine.createObject("Canvas");
        auto* ui = canvas->addComponent<UIManager>();
        GameObject* lo = engine.createObject("Loading", canvas);
        lo->setActive(false);
        auto* text = engine.createObject("Percent", lo)->addComponent<Text>();
        auto* screen = lo->addComponent<LoadingScreen>();
        screen->Name = SCREEN_NAME::LOADING;
        screen->loadingPercentageText = text;
        ui->UI_LIST.emplace_back(screen);
        engine.frame(0.1f);

        ui->Show(SCREEN_NAME::LOADING);
        EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY) << "set when shown";
        engine.frame(0.1f);
        EXPECT_EQ(screen->sceneName, c.scene);
        ASSERT_TRUE(screen->async);
        EXPECT_EQ(text->text, "10 %");
        if (c.mode != GAME_MODE::Sniper && c.mode != GAME_MODE::Assault) {
            Ref<LoadingScreen> ref(screen);
            gate = 2;
            frameUntil([&] { return !ref; });
            EXPECT_FALSE(ref) << "the menu's reload took the screen with it";
            EXPECT_EQ(scene(), "Menu");
            continue;  // the menu scene itself is reloaded
        }
        gate = 1;
        frameUntil([&] { return screen->async->progress() >= 0.45f; });
        engine.frame(0.01f);
        EXPECT_EQ(text->text, "55 %");
        Ref<LoadingScreen> ref(screen);
        gate = 2;  // from here the load may end at any frame: the screen is read through ref only
        frameUntil([&] { return scene() == c.scene; });
        EXPECT_FALSE(ref);
        EXPECT_EQ(scene(), c.scene);
        EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    }
}

}  // namespace
