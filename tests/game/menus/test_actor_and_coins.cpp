// The Actor's actings forward and back, and the top bar's tap coins, on a small canvas.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/menus/top_bar.h"
#include "game/presentation/actor.h"

namespace mk::test {
namespace {

// Hands input to the frame after the platform started it (as the platform's own events come).
struct FrameInput : EngineSystem {
    // One past the platform's order, so this beginFrame comes after the platform's own, and events
    // fed here belong to the frame that is starting.
    int order() const override { return kPlatformOrder + 1; }
    void beginFrame(Engine& e) override {
        if (events) events(Platform::of(e).input());
        // Each callback serves one frame only. Without this the same press would be fed again on
        // every later frame.
        events = nullptr;
    }
    std::function<void(Input&)> events;
};

class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::of(engine);
        // The engine owns the system; the fixture keeps a plain pointer, which is good for as long
        // as the engine lives.
        input = static_cast<FrameInput*>(engine.addSystem(std::make_unique<FrameInput>()));
        canvas = engine.createObject("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
    }
    GameObject* element(const char* name, GameObject* parent = nullptr) {
        GameObject* g = engine.createObject(name, parent ? parent : canvas);
        g->addComponent<RectTransform>()->pin({0.5f, 0.5f}, {100, 100});
        return g;
    }
    // Scales x and y from 1 to 2 once, in half a second. The tests decide what starts it.
    Actor* scaleActor(GameObject* g) {
        auto* a = g->addComponent<Actor>();
        a->Type = ActingType::Scale;
        a->ActorData.IsActive = true;
        a->ActorData.IsOnce = true;
        a->ActorData.Time = 0.5f;
        a->ActorData.From = {1, 1, 1, 0};
        a->ActorData.To = {2, 2, 1, 0};
        return a;
    }
    void seconds(float s) {
        // Turns seconds into whole frames of 0.05, so 0.7 becomes 14. The added half rounds to the
        // nearest count, since a product just under 14 would otherwise be cut to 13.
        for (int i = 0; i < static_cast<int>(s * 20 + 0.5f); ++i) engine.frame(0.05f);
    }
    Engine engine;
    FrameInput* input = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(Widgets, AnActorPlaysForwardAndBackAndOnlyWhenActive) {
    GameObject* g = element("Switch");
    Actor* a = scaleActor(g);
    int stops = 0;
    a->OnStop.addListener([&] { ++stops; });
    a->PerformActing();
    // Longer than the 0.5 second acting, so it has ended and its stop event has fired.
    seconds(0.7f);
    EXPECT_NEAR(g->transform().localScale().x, 2.f, 1e-4f);
    EXPECT_EQ(stops, 1);
    a->PerformReverseActing();
    seconds(0.7f);
    EXPECT_NEAR(g->transform().localScale().x, 1.f, 1e-4f);
    // Playing backward fires the stop event too.
    EXPECT_EQ(stops, 2);

    // The scale is back at 1, so a forward acting that ran in spite of this flag would show as 2.
    a->ActorData.IsActive = false;
    a->PerformActing();
    seconds(0.7f);
    EXPECT_NEAR(g->transform().localScale().x, 1.f, 1e-4f) << "an inactive actor ignores both calls";
}

TEST_F(Widgets, LoopingRotationAndColourActorsPlayNothingBackward) {
    for (ActingType type : {ActingType::Rotation, ActingType::Color}) {
        GameObject* g = element("Looper");
        auto* img = g->addComponent<Image>();
        auto* a = g->addComponent<Actor>();
        a->Type = type;
        // Clears the data to its defaults first, so only the fields set below shape this actor.
        a->ActorData = {};
        a->ActorData.IsActive = a->ActorData.IsLoop = true;
        a->ActorData.Time = 0.5f;
        // One pair of values serves both types in the loop.
        a->ActorData.From = {0, 0, 0, 1};
        a->ActorData.To = {0, 0, 90, 0.5f};
        int starts = 0;
        a->OnStart.addListener([&] { ++starts; });
        a->PerformReverseActing();
        seconds(0.3f);
        EXPECT_EQ(starts, 1) << "the start fires";
        EXPECT_EQ(ChainTweens::countOf(g->transform()), 0) << "but nothing plays";
        // From is black, so a colour still white shows that not even the starting value was
        // applied.
        EXPECT_EQ(img->color, Color::white());
        a->PerformActing();
        seconds(0.3f);
        EXPECT_GT(ChainTweens::countOf(g->transform()), 0) << "forward loops without end";
        g->setActive(false);  // deactivation removes its tweens
        EXPECT_EQ(ChainTweens::countOf(g->transform()), 0);
    }
}

TEST_F(Widgets, AnAutoPlayActorActsOnItsFirstRunAndOnEveryLaterActivation) {
    GameObject* g = element("Pulse");
    Actor* a = scaleActor(g);
    a->ActorData.IsAutoPlay = true;
    // Nothing calls PerformActing in this test, so reaching 2 proves that the actor started
    // itself.
    seconds(0.7f);
    EXPECT_NEAR(g->transform().localScale().x, 2.f, 1e-4f);
    // Put back by hand. The scale would otherwise already be 2 and the second check would pass
    // without any acting.
    g->transform().setLocalScale({1, 1, 1});
    g->setActive(false);
    g->setActive(true);
    seconds(0.7f);
    EXPECT_NEAR(g->transform().localScale().x, 2.f, 1e-4f);
}

TEST_F(Widgets, EachTapFliesOneCoinToTheTargetAndCountsInBraces) {
    game::setUpGame(engine, MK_CONTENT_DIR);
    GameObject* counter = element("Counter");
    // Placed away from the centre, so a coin has to travel before it can match this position.
    counter->getComponent<RectTransform>()->pin({1, 1}, {40, 40}, {-30, -30});
    auto* score = element("Taps")->addComponent<Text>();
    score->text = "{n}";  // whatever the layout wrote, the count shows from the first frame
    auto* coins = element("Coins")->addComponent<GenerateCoin>();
    coins->Target = Ref<Transform>(&counter->transform());
    coins->Score = Ref<Text>(score);
    engine.frame(0.05f);
    // The count starts at 5, which is why the first tap below shows 6.
    EXPECT_EQ(score->text, "{5}");

    // Each pass takes two frames, one to press and one to release, so taps come 0.1 seconds apart.
    for (const char* shown : {"{6}", "{7}", "{8}"}) {
        input->events = [](Input& in) {
            in.mouseMoved({200, 200});
            in.mouseButtonChanged(0, true);
            in.touchBegan(3, {400, 300});  // a second finger in the same frame: still one tap
        };
        engine.frame(0.05f);
        EXPECT_EQ(score->text, shown);
        // Both the button and the finger are lifted, so the next pass brings a new press and not a
        // held one.
        input->events = [](Input& in) {
            in.mouseButtonChanged(0, false);
            in.touchEnded(3, {400, 300});
        };
        engine.frame(0.05f);
    }
    GameObject* parent = &coins->gameObject();
    ASSERT_EQ(parent->childCount(), 3) << "three coins under the component";
    // The taps were 0.1 s apart; 1.1 s after the last one it has landed, the first has gone.
    seconds(1.1f);
    ASSERT_EQ(parent->childCount(), 2);
    const Vec2 target = counter->getComponent<RectTransform>()->screenPosition();
    // Children keep the order in which they were made, so with the first coin gone, index 1 is the
    // last one launched.
    const Vec2 at = parent->child(1)->getComponent<RectTransform>()->screenPosition();
    EXPECT_NEAR(at.x, target.x, 0.5f);
    EXPECT_NEAR(at.y, target.y, 0.5f);
    // A coin stays at the target for a moment before it goes; this wait covers that for the last
    // two.
    seconds(0.3f);
    EXPECT_EQ(parent->childCount(), 0) << "arrived coins remove themselves";
}

}  // namespace
}  // namespace mk::test
