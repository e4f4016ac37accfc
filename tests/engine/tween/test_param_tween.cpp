// The named-parameter tweens as the screens and tween components drive them: values by message,
// completion to a target, loops, game time vs real time, stopping by destroying the tween.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/param_tween.h"
#include "engine/tween/tween_system.h"

using namespace mk;

namespace {

// Records every message it receives, as a screen's UpdateToValue / CallBack would.
struct Receiver : Component {
    std::vector<Value> values;
    std::vector<std::string> calls;
    // Splits the traffic in two: update values are kept in arrival order, and any other message is
    // recorded by name only, which is enough to count completions.
    bool onMessage(std::string_view name, const Value& v) override {
        if (name == "UpdateToValue") values.push_back(v);
        else calls.emplace_back(name);
        return true;
    }
};

class ParamTweens : public ::testing::Test {
protected:
    void SetUp() override {
        // The log outlives a single test, so it is emptied here; otherwise lines from an earlier
        // test could upset the checks that count or search for messages.
        Log::clear();
        obj = engine.createObject("Screen");
        rx = obj->addComponent<Receiver>();
    }
    void run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds - 1e-6f; t += step) engine.frame(step);
    }
    // The -1 for "nothing received" lies outside the 0 to 10 range of slide(), so it cannot pass
    // for a real value.
    float lastX() const { return rx->values.empty() ? -1.f : rx->values.back().toVec3().x; }
    // A linear slide whose x is 10 times the progress, so expected positions can be read straight
    // off the elapsed time. Tests adjust it by chaining further set() calls, where a later value
    // replaces the one given here.
    TweenParams slide(float time, const char* loop = "none") {
        return TweenParams()
            .set("from", Vec3{0, 0, 0})
            .set("to", Vec3{10, 0, 0})
            .set("time", time)
            .set("easetype", "linear")
            .set("onUpdate", "UpdateToValue")
            .set("looptype", loop)
            .set("oncomplete", "CallBack_Show")
            .set("oncompletetarget", obj);
    }
    Engine engine;
    GameObject* obj = nullptr;
    Receiver* rx = nullptr;
};

}  // namespace

TEST_F(ParamTweens, ValueTweenSendsEachFrameAndCompletesOnce) {
    Ref<ParamTween> tw = ParamTween::valueTo(*obj, slide(1.f));
    EXPECT_FLOAT_EQ(lastX(), 0.f);  // the start shows at once
    run(0.5f);
    EXPECT_NEAR(lastX(), 5.f, 1e-4f);
    EXPECT_TRUE(rx->calls.empty());
    run(0.5f);
    EXPECT_FLOAT_EQ(lastX(), 10.f);
    EXPECT_EQ(rx->calls, std::vector<std::string>{"CallBack_Show"});
    // The Ref goes empty once the tween component is gone, so it can be tested after the run
    // without touching a dead object.
    EXPECT_FALSE(tw);  // removed at the end of the frame it finished in
    run(0.5f);
    EXPECT_EQ(rx->calls.size(), 1u);
}

TEST_F(ParamTweens, CompletionGoesToTheGivenTarget) {
    GameObject* other = engine.createObject("Other");
    auto* orx = other->addComponent<Receiver>();
    // Updates still go to obj; only the completion message is redirected.
    ParamTween::valueTo(*obj, slide(0.25f).set("oncompletetarget", other));
    run(0.5f);
    EXPECT_TRUE(rx->calls.empty());
    EXPECT_EQ(orx->calls, std::vector<std::string>{"CallBack_Show"});
}

TEST_F(ParamTweens, StandsStillAtTimeScaleZeroUnlessRealTime) {
    ParamTween::valueTo(*obj, slide(1.f));
    run(0.25f);
    engine.setTimeScale(0.f);
    run(2.f);
    // 0.25 s of game time gives 2.5, and the 2 s at scale zero add nothing. The next 0.25 s
    // continues from there to 5 instead of jumping ahead.
    EXPECT_NEAR(lastX(), 2.5f, 1e-4f);
    EXPECT_TRUE(rx->calls.empty());
    engine.setTimeScale(1.f);
    run(0.25f);
    EXPECT_NEAR(lastX(), 5.f, 1e-4f);

    // The same tween in real time ignores the paused game clock.
    GameObject* g = engine.createObject("Real");
    auto* r2 = g->addComponent<Receiver>();
    ParamTween::valueTo(*g, slide(1.f).set("ignoretimescale", true).set("oncompletetarget", g));
    engine.setTimeScale(0.f);
    run(1.f);
    EXPECT_EQ(r2->calls, std::vector<std::string>{"CallBack_Show"});
}

// Every leg of 1 s sends a completion, also in ping-pong, where the way out and the way back count
// separately. At 1.25 s one leg is done and x is 10 - 2.5 = 7.5; at 3 s the third leg has just
// ended at 10 with 3 completions.
TEST_F(ParamTweens, LoopAndPingPongTiming) {
    struct Case {
        const char* loop;
        float after;
        float x;
        size_t completions;
    };
    const Case cases[] = {
        {"loop", 2.5f, 5.f, 2},      // third run, halfway
        {"loop", 1.25f, 2.5f, 1},
        {"pingPong", 1.25f, 7.5f, 1},  // on the way back
        {"pingPong", 2.25f, 2.5f, 2},  // out again
        {"pingPong", 3.f, 10.f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loop) + " after " + std::to_string(c.after));
        // The receiver is shared by all cases, so what the last one recorded has to go before
        // counting again.
        rx->values.clear();
        rx->calls.clear();
        Ref<ParamTween> tw = ParamTween::valueTo(*obj, slide(1.f, c.loop));
        run(c.after);
        EXPECT_NEAR(lastX(), c.x, 1e-3f);
        EXPECT_EQ(rx->calls.size(), c.completions);
        ASSERT_TRUE(tw);  // loops never end by themselves
        engine.destroy(tw.get());
        // A frame of zero length lets the destroy be carried out without moving time on, so the
        // old tween cannot send into the next case.
        engine.frame(0.f);
    }
}

TEST_F(ParamTweens, DestroyingTheTweenStopsIt) {
    Ref<ParamTween> tw = ParamTween::valueTo(*obj, slide(1.f));
    run(0.25f);
    engine.destroy(tw.get());
    // One frame is allowed to pass before the count is taken, so the test does not depend on
    // whether the destroy acts at once or at the end of a frame.
    run(0.125f);
    const size_t n = rx->values.size();
    run(1.f);
    EXPECT_EQ(rx->values.size(), n);
    EXPECT_TRUE(rx->calls.empty());
    EXPECT_EQ(TweenSystem::of(engine).paramCount(), 0u);
}

TEST_F(ParamTweens, DelayWaitsBeforeTheStart) {
    ParamTween::valueTo(*obj, slide(1.f).set("delay", 1.5f));
    // The delay comes on top of the tween's time: after 1.5 s the run is only beginning, and 0.5 s
    // later it is halfway.
    run(1.5f);
    EXPECT_NEAR(lastX(), 0.f, 1e-4f);
    run(0.5f);
    EXPECT_NEAR(lastX(), 5.f, 1e-4f);
}

TEST_F(ParamTweens, ColourAndFloatValues) {
    std::vector<Value> got;
    TweenParams p;
    p.set("from", Color{1, 1, 1, 1}).set("to", Color{1, 1, 1, 0}).set("time", 1.f);
    // The ease may be given as a number as well as a name; 21 is linear, so half a second takes
    // alpha from 1 to 0.5.
    p.set("easetype", 21).onUpdate([&](const Value& v) { got.push_back(v); });
    ParamTween::valueTo(*obj, p);
    run(0.5f);
    // The value keeps the type of its endpoints, so a colour tween delivers a Color and not a
    // vector.
    ASSERT_TRUE(got.back().is<Color>());
    EXPECT_NEAR(got.back().toColor().a, 0.5f, 1e-4f);

    float f = -1;
    // No ease is named here, so only the end value is checked, which does not depend on the curve.
    ParamTween::valueTo(*obj, TweenParams().set("from", 2.f).set("to", 4.f).set("time", 0.5f)
                                  .onUpdate([&](const Value& v) { f = v.toFloat(); }));
    run(1.f);
    EXPECT_FLOAT_EQ(f, 4.f);
}

// An unusable ease, whether name or number, does not stop the tween from being created; it falls
// back to easeOutExpo. The repeated bad name is logged a single time, so a screen that keeps
// starting such tweens does not flood the log.
TEST_F(ParamTweens, UnknownEaseIsReportedOnceAndTheDefaultUsed) {
    auto* a = ParamTween::valueTo(*obj, slide(1.f).set("easetype", "easeOutWobble"));
    auto* b = ParamTween::valueTo(*obj, slide(1.f).set("easetype", "easeOutWobble"));
    auto* c = ParamTween::valueTo(*obj, slide(1.f).set("easetype", 99));
    EXPECT_EQ(a->easeType(), EaseType::easeOutExpo);
    EXPECT_EQ(b->easeType(), EaseType::easeOutExpo);
    EXPECT_EQ(c->easeType(), EaseType::easeOutExpo);
    int lines = 0;
    // The comparison adds 1 for each line that mentions the name.
    for (auto& l : Log::all()) lines += l.find("easeOutWobble") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Log::contains("99"));
}

TEST_F(ParamTweens, TransformTweensAndTheNewerOneWins) {
    obj->transform().setLocalScale({1, 1, 1});
    Ref<ParamTween> first = ParamTween::scaleTo(
        *obj, TweenParams().set("scale", Vec3{3, 3, 3}).set("time", 1.f).set("easetype", "linear"));
    run(0.5f);
    EXPECT_NEAR(obj->transform().localScale().x, 2.f, 1e-4f);
    // The level selection retargets a button while it is still growing.
    ParamTween::scaleTo(*obj, TweenParams().set("scale", Vec3{1, 1, 1}).set("time", 1.f));
    run(0.125f);
    EXPECT_FALSE(first);
    run(1.f);
    EXPECT_NEAR(obj->transform().localScale().x, 1.f, 1e-5f);

    ParamTween::moveTo(*obj, TweenParams().set("position", Vec3{0, 4, 0}).set("time", 0.5f));
    // Move and rotate act on different properties, so they run side by side on one object and
    // neither replaces the other.
    ParamTween::rotateTo(*obj, TweenParams().set("rotation", Vec3{0, 350, 0}).set("time", 0.5f)
                                   .set("easetype", "linear"));
    run(0.25f);
    // 0 -> 350 goes the short way: through -5 degrees, not +175.
    EXPECT_NEAR(deltaAngle(0.f, obj->transform().eulerAngles().y), -5.f, 0.05f);
    run(0.5f);
    EXPECT_NEAR(obj->transform().position().y, 4.f, 1e-4f);
}

TEST_F(ParamTweens, ShakeJittersAndRestores) {
    obj->transform().setEulerAngles({10, 20, 0});
    ParamTween::shakeRotation(*obj, TweenParams().set("amount", Vec3{3, 3, 0}).set("time", 0.5f));
    bool moved = false;
    // Three frames cover 0.375 s of the 0.5 s shake. An offset in any one of them is enough, so a
    // frame that happens to land near the start angle does no harm.
    for (int i = 0; i < 3; ++i) {
        engine.frame(0.125f);
        moved |= std::abs(deltaAngle(20.f, obj->transform().eulerAngles().y)) > 1e-3f;
    }
    EXPECT_TRUE(moved);
    run(0.5f);
    // The shake must end on the exact starting angles; otherwise repeated shakes would make the
    // object drift.
    EXPECT_NEAR(obj->transform().eulerAngles().x, 10.f, 1e-3f);
    EXPECT_NEAR(obj->transform().eulerAngles().y, 20.f, 1e-3f);
}

// Only active time counts: 0.25 s before and 0.25 s after the pause make 0.5 s, so x is 5. Had the
// inactive second counted, the slide would have finished at 10.
TEST_F(ParamTweens, PausedWhileTheObjectIsInactive) {
    ParamTween::valueTo(*obj, slide(1.f));
    run(0.25f);
    obj->setActive(false);
    run(1.f);
    obj->setActive(true);
    run(0.25f);
    EXPECT_NEAR(lastX(), 5.f, 1e-4f);
}
