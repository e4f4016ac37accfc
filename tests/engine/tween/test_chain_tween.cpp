// The chained tween descriptors as the widget actor and the coin counter use them: loop kinds
// and counts, delay and on-start, colour and canvas alpha through the target interfaces, and
// cancelling every tween of a transform.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tween_targets.h"
#include "engine/tween/chain_tween.h"
#include "engine/tween/tween_system.h"

using namespace mk;

namespace {

// A minimal colour target: the tween reads its start through tweenColor() and writes each step
// through setTweenColor(). It starts out red, which the tests use as the start value and as proof
// that nothing was written.
struct Tint : Component, ColorTarget {
    Color c{1, 0, 0, 1};
    Color tweenColor() const override { return c; }
    void setTweenColor(Color v) override { c = v; }
};
struct Group : Component, AlphaTarget {
    float a = 1;
    float tweenAlpha() const override { return a; }
    void setTweenAlpha(float v) override { a = v; }
};

// The members depend on their order: obj is created from engine and tr is taken from obj, and C++
// initialises them in the order they are declared.
class ChainTweensTest : public ::testing::Test {
protected:
    // Advances the engine in fixed steps. A step of 0.125 is exact in binary, and the small margin
    // keeps rounding from adding a frame, so run(0.375f) is exactly 3 frames. A time that is not a
    // multiple of the step is rounded up.
    void run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds - 1e-6f; t += step) engine.frame(step);
    }
    Engine engine;
    GameObject* obj = engine.createObject("Button");
    Transform& tr = obj->transform();
};

}  // namespace

// The timeline is 0.5 s of delay followed by a 1 s run. At 0.375 s nothing has started, at 1.0 s
// the run is halfway, and at 1.5 s it is complete.
TEST_F(ChainTweensTest, OneRunWithDelayOnStartAndOnComplete) {
    int started = 0, completed = 0;
    ChainTween h = ChainTweens::scale(tr, {3, 3, 3}, 1.f)
                       .setDelay(0.5f)
                       .setOnStart([&] {
                           ++started;
                           // The start value must be read after this callback: from 2 to 3,
                           // halfway gives 2.5, whereas the old scale of 1 would give 2.
                           tr.setLocalScale({2, 2, 2});  // the actor places its start here
                       })
                       .setOnComplete([&] { ++completed; });
    run(0.375f);
    EXPECT_EQ(started, 0);
    EXPECT_FLOAT_EQ(tr.localScale().x, 1.f);
    run(0.625f);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(tr.localScale().x, 2.5f, 1e-4f);  // from the on-start scale
    run(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(tr.localScale().x, 3.f);
    EXPECT_FALSE(h.valid());
    h.setDelay(3).setEase(EaseType::spring);  // a stale handle does nothing
    EXPECT_EQ(TweenSystem::of(engine).chainCount(), 0u);
}

// For clamp and repeat a count is one run of 1 s, while for ping-pong it is a trip out and back, 2
// s in all. So ping-pong 1 at 1.25 s is a quarter of the way back, at 8 - 2 = 6, and the endless
// one at 10.5 s is half a second into its sixth trip, at 4.
TEST_F(ChainTweensTest, LoopKindsAndCounts) {
    struct Case {
        const char* what;
        int kind;  // 0 clamp, 1 ping-pong, 2 repeat on a one-run tween
        int count;
        float after;
        float x;       // local x position (0 -> 8 over 1 s, linear)
        bool running;
    };
    const Case cases[] = {
        {"clamp 2, second run", 0, 2, 1.5f, 4.f, true},
        {"clamp 2, done", 0, 2, 2.5f, 8.f, false},
        {"ping-pong 1, coming back", 1, 1, 1.25f, 6.f, true},
        {"ping-pong 1, done at the start", 1, 1, 2.5f, 0.f, false},
        {"ping-pong forever", 1, -1, 10.5f, 4.f, true},
        {"repeat 3, third run", 2, 3, 2.5f, 4.f, true},
        {"repeat 3, done", 2, 3, 3.5f, 8.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tween starts from the current position, so each case needs the object back at the
        // origin.
        tr.setLocalPosition({});
        int done = 0;
        ChainTween h = ChainTweens::moveLocal(tr, {8, 0, 0}, 1.f).setOnComplete([&] { ++done; });
        if (c.kind == 0) h.setLoopClamp(c.count);
        if (c.kind == 1) h.setLoopPingPong(c.count);
        if (c.kind == 2) h.setRepeat(c.count);
        run(c.after);
        EXPECT_NEAR(tr.localPosition().x, c.x, 1e-3f);
        EXPECT_EQ(h.valid(), c.running);
        // On-complete fires once for the whole tween, not once per run.
        EXPECT_EQ(done, c.running ? 0 : 1);
        // Ends the cases that are still running, so they cannot move tr in the next case or call
        // back into this iteration's done counter after it is gone.
        h.cancel();
    }
}

TEST_F(ChainTweensTest, RotateAroundLocalAxisRepeatsWholeTurns) {
    ChainTweens::rotateAroundLocal(tr, Vec3::forward(), -360.f, 1.f).setRepeat(-1);
    // Two of the 2.25 turns cancel out, which leaves -90 degrees.
    run(2.25f);
    // A quarter turn clockwise about +Z: right points down.
    Vec3 r = tr.right();
    EXPECT_NEAR(r.x, 0.f, 1e-3f);
    EXPECT_NEAR(r.y, -1.f, 1e-3f);
}

TEST_F(ChainTweensTest, ColourAndCanvasAlphaThroughTheirTargets) {
    auto* tint = obj->addComponent<Tint>();
    auto* group = obj->addComponent<Group>();
    ChainTweens::color(*obj, Color{0, 0, 1, 0}, 1.f);
    // The rejected code must leave easeInQuad in force: halfway it yields 0.25, so alpha is 1 -
    // 0.25 = 0.75, where a linear curve would give 0.5.
    ChainTweens::alphaCanvas(*obj, 0.f, 1.f).setEase(EaseType::easeInQuad).setEase(77);  // 77: ignored
    run(0.5f);
    EXPECT_NEAR(tint->c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(tint->c.b, 0.5f, 1e-4f);
    EXPECT_NEAR(group->a, 0.75f, 1e-4f);
    EXPECT_TRUE(Log::contains("Unknown ease code 77"));
    // Without a target there is nothing to tween.
    GameObject* bare = engine.createObject("Bare");
    EXPECT_FALSE(ChainTweens::color(*bare, Color{}, 1.f).valid());
}

TEST_F(ChainTweensTest, GameTimeByDefaultRealTimeOnRequest) {
    GameObject* other = engine.createObject("Other");
    ChainTweens::moveLocal(tr, {4, 0, 0}, 1.f);
    ChainTweens::moveLocal(other->transform(), {4, 0, 0}, 1.f).setIgnoreTimeScale();
    // Both tweens are already under way in the list when the clock stops, so the scale has to be
    // consulted per frame and not just at creation.
    engine.setTimeScale(0.f);
    run(0.5f);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.f);
    EXPECT_NEAR(other->transform().localPosition().x, 2.f, 1e-4f);
}

TEST_F(ChainTweensTest, CancelAllOfATransformAndDeadTargets) {
    auto* tint = obj->addComponent<Tint>();
    int completed = 0;
    ChainTweens::scale(tr, {2, 2, 2}, 1.f).setOnComplete([&] { ++completed; });
    ChainTweens::moveLocal(tr, {1, 0, 0}, 1.f);
    ChainTweens::color(*obj, Color{0, 0, 0, 1}, 1.f);
    GameObject* other = engine.createObject("Other");
    ChainTween kept = ChainTweens::scale(other->transform(), {2, 2, 2}, 1.f);
    // The colour tween was started on the object but still counts for its transform, so cancelling
    // by transform reaches it too.
    EXPECT_EQ(ChainTweens::countOf(tr), 3);
    ChainTweens::cancel(tr);
    EXPECT_EQ(ChainTweens::countOf(tr), 0);
    run(1.5f);
    // Cancelling is silent: on-complete belongs to a normal finish only.
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tint->c, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(kept.valid());  // it finished normally

    ChainTween doomed = ChainTweens::scale(other->transform(), {5, 5, 5}, 1.f);
    // A tween must not outlive its target; the handle turns invalid even though only a quarter of
    // the run has passed.
    engine.destroy(other);
    run(0.25f);
    EXPECT_FALSE(doomed.valid());
}

TEST_F(ChainTweensTest, CallbacksMayStartAndCancelTweens) {
    // The actor's start-over position loop starts its next run from the on-complete callback.
    int runs = 0;
    // The lambda captures the function by reference so that it can hand itself on, which means
    // again must stay alive while such a tween can still finish. Runs end at 0.5, 1.0 and 1.5 s,
    // and the third starts no other.
    std::function<void()> again = [&] {
        ++runs;
        tr.setLocalPosition({});
        if (runs < 3) ChainTweens::moveLocal(tr, {1, 0, 0}, 0.5f).setOnComplete(again);
    };
    ChainTweens::moveLocal(tr, {1, 0, 0}, 0.5f).setOnComplete(again);
    run(2.f);
    EXPECT_EQ(runs, 3);
    // Declared before the assignment because the callback captures it and needs the finished
    // handle when it fires.
    ChainTween self;
    self = ChainTweens::scale(tr, {2, 2, 2}, 1.f).setOnStart([&] { self.cancel(); });
    run(0.5f);
    EXPECT_FALSE(self.valid());
    // Cancelling in on-start must take effect before the first value is written, so the scale is
    // still 1.
    EXPECT_FLOAT_EQ(tr.localScale().x, 1.f);
}
