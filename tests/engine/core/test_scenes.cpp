// Scene loads: the build list, replacement at the end of the frame, survivors, asynchronous
// progress, and refusals that change nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace mk;

namespace {

struct Marker : Component {};

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : {"Splash", "Menu", "GameSniper"}) {
            std::string name = n;
            engine.scenes().addScene(
                name,
                [name](Engine& e, Scene&, const std::shared_ptr<void>&) {
                    e.createObject(name + "Root")->addComponent<Marker>();
                    return true;
                },
                [this](const std::function<void(float)>& progress) -> std::shared_ptr<void> {
                    // A slow preparation whose steps the test controls.
                    for (int i = 1; i <= 4; ++i) {
                        while (gate.load() < i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        progress(i / 4.f);
                    }
                    return std::make_shared<int>(1);
                });
        }
        gate = 100;  // synchronous loads do not wait
        engine.scenes().loadNow(0);
    }
    void frame() { engine.frame(1.f / 60.f); }
    Engine engine;
    std::atomic<int> gate{0};
};

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    EXPECT_EQ(engine.scenes().activeScene().name(), "Splash");
    EXPECT_TRUE(engine.find("SplashRoot"));
    EXPECT_TRUE(engine.scenes().loadScene("Menu"));
    EXPECT_TRUE(engine.find("SplashRoot")) << "nothing changes before the end of the frame";
    frame();
    EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 1);
    EXPECT_FALSE(engine.find("SplashRoot"));
    EXPECT_TRUE(engine.find("MenuRoot"));
    EXPECT_TRUE(engine.scenes().loadScene(2));
    frame();
    EXPECT_EQ(engine.scenes().activeScene().name(), "GameSniper");
}

TEST_F(Scenes, SurvivorsStayAcrossLoads) {
    GameObject* keeper = engine.createObject("GameManager");
    GameObject* child = engine.createObject("child", keeper);
    engine.dontDestroyOnLoad(child);  // the root is what survives
    Ref<GameObject> ref(keeper);
    engine.scenes().loadScene("Menu");
    frame();
    engine.scenes().loadScene("Splash");
    frame();
    EXPECT_TRUE(ref);
    EXPECT_EQ(engine.find("GameManager"), keeper);
}

TEST_F(Scenes, UnknownNameOrIndexLogsAndChangesNothing) {
    Log::clear();
    EXPECT_FALSE(engine.scenes().loadScene("Nowhere"));
    EXPECT_FALSE(engine.scenes().loadScene(17));
    EXPECT_FALSE(engine.scenes().loadScene(-1));
    auto op = engine.scenes().loadSceneAsync("Nowhere");
    EXPECT_TRUE(op->failed());
    frame();
    EXPECT_EQ(engine.scenes().activeScene().name(), "Splash");
    EXPECT_TRUE(Log::contains("Nowhere"));
    EXPECT_TRUE(Log::contains("17"));
}

TEST_F(Scenes, AsyncProgressRunsToNineTenthsThenCompletes) {
    gate = 0;
    auto op = engine.scenes().loadSceneAsync("GameSniper");
    float last = -1;
    for (int step = 1; step <= 4; ++step) {
        gate = step;
        while (op->progress() < 0.9f * step / 4.f - 1e-4f)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GE(op->progress(), last);
        EXPECT_LE(op->progress(), 0.9f + 1e-6f);
        last = op->progress();
        if (step < 4) {
            frame();
            EXPECT_FALSE(op->isDone());
            EXPECT_EQ(engine.scenes().activeScene().name(), "Splash") << "the old scene runs on";
        }
    }
    // The worker's last stretch takes what it takes on a loaded machine: give it up to ten
    // seconds of frames rather than a fixed count of quick ones.
    for (int i = 0; i < 10000 && !op->isDone(); ++i) {
        frame();
        if (!op->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(engine.scenes().activeScene().name(), "GameSniper");
    EXPECT_TRUE(engine.find("GameSniperRoot"));
}

// A held load (the splash readies the menu) waits prepared at nine tenths, by the worker and by
// frame count alike, and replaces the scene at the first frame end after it is let go.
TEST_F(Scenes, AHeldLoadWaitsPreparedAndReplacesTheSceneOnceLetGo) {
    for (int frames : {0, 5}) {
        engine.scenes().setLoadFrames(frames);
        engine.scenes().loadNow(0);
        auto op = engine.scenes().loadSceneAsync("GameSniper");
        op->allowSceneActivation = false;
        for (int k = 0; k < 10000 && op->progress() < 0.9f; ++k) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int k = 0; k < 8; ++k) frame();
        EXPECT_FALSE(op->isDone()) << frames;
        EXPECT_FLOAT_EQ(op->progress(), 0.9f) << frames;
        EXPECT_EQ(engine.scenes().activeScene().name(), "Splash") << frames;
        op->allowSceneActivation = true;
        frame();
        EXPECT_TRUE(op->isDone()) << frames;
        EXPECT_EQ(engine.scenes().activeScene().name(), "GameSniper") << frames;
    }
    // Let go before its worker is through, it still ends in that frame (waiting for the worker).
    engine.scenes().setLoadFrames(0);
    engine.scenes().loadNow(0);
    gate = 0;
    auto op = engine.scenes().loadSceneAsync("GameSniper");
    op->allowSceneActivation = false;
    frame();
    op->allowSceneActivation = true;
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate = 100;
    });
    frame();
    opener.join();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine.scenes().activeScene().name(), "GameSniper");
}

// By frame count (the headless app): the load ends in its fifth frame however slow or quick its
// worker is, and the progress the game sees climbs by frame, not by the worker.
TEST_F(Scenes, ALoadByFrameCountEndsInItsFrameWhateverTheWorkerTakes) {
    engine.scenes().setLoadFrames(5);
    gate = 0;  // the worker is stuck until the fifth frame is under way
    auto op = engine.scenes().loadSceneAsync("GameSniper");
    for (int k = 1; k <= 4; ++k) {
        frame();
        EXPECT_FALSE(op->isDone()) << "frame " << k;
        EXPECT_FLOAT_EQ(op->progress(), 0.9f * k / 5.f);
        EXPECT_EQ(engine.scenes().activeScene().name(), "Splash");
    }
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate = 100;
    });
    frame();  // waits for the worker
    opener.join();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine.scenes().activeScene().name(), "GameSniper");
}

// A preparer may use the engine's systems (the template library): the engine waits for one in
// flight before any system goes.
TEST(ScenesShutdown, AnEngineGoingAwayWaitsForAPreparationInFlight) {
    struct Watched : EngineSystem {
        std::atomic<bool>* gone;
        explicit Watched(std::atomic<bool>* g) : gone(g) {}
        ~Watched() override { *gone = true; }
    };
    std::atomic<bool> started{false}, finished{false}, systemGone{false}, sawSystemGone{false};
    {
        Engine engine;
        engine.addSystem(std::make_unique<Watched>(&systemGone));
        engine.scenes().addScene(
            "Slow", [](Engine&, Scene&, const std::shared_ptr<void>&) { return true; },
            [&](const std::function<void(float)>&) -> std::shared_ptr<void> {
                started = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                sawSystemGone = systemGone.load();
                finished = true;
                return std::make_shared<int>(1);
            });
        engine.scenes().loadSceneAsync("Slow");
        while (!started) std::this_thread::yield();
    }
    EXPECT_TRUE(finished) << "the worker ran to its end before the engine was gone";
    EXPECT_FALSE(sawSystemGone) << "the systems stayed until the worker was done";
}

TEST_F(Scenes, AFailedPreparationKeepsTheCurrentScene) {
    engine.scenes().addScene(
        "Broken", [](Engine&, Scene&, const std::shared_ptr<void>&) { return true; },
        [](const std::function<void(float)>&) -> std::shared_ptr<void> {
            SceneManager::explainFailure("broken.json: /objects: expected an array");
            return nullptr;
        });
    EXPECT_EQ(engine.scenes().loadFailures(), 0);
    engine.scenes().loadScene("Broken");
    frame();
    EXPECT_EQ(engine.scenes().activeScene().name(), "Splash");
    EXPECT_TRUE(engine.find("SplashRoot"));
    // One failed load, said in the preparer's words, for the app to stop on.
    EXPECT_EQ(engine.scenes().loadFailures(), 1);
    EXPECT_EQ(engine.scenes().lastFailure(), "broken.json: /objects: expected an array");
    auto op = engine.scenes().loadSceneAsync("Broken");
    for (int i = 0; i < 2000 && !op->failed(); ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(engine.scenes().loadFailures(), 2);
    EXPECT_EQ(engine.scenes().lastFailure(), "broken.json: /objects: expected an array") << "from the worker thread";
}

TEST_F(Scenes, LoadingDestroysTheOldSceneWithItsHooks) {
    struct Watch : Component {
        bool* flag;
        explicit Watch(bool* f) : flag(f) {}
        void onDestroy() override { *flag = true; }
    };
    bool destroyed = false;
    engine.createObject("w")->addComponent<Watch>(&destroyed);
    engine.scenes().loadScene("Menu");
    frame();
    EXPECT_TRUE(destroyed);
}

}  // namespace
