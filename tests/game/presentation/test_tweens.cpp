// The tween components: timing and end state in game time, loops, delays, removal, callbacks.

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/presentation/basic_tween.h"
#include "presentation_fixture.h"

namespace mk::test {
namespace {

// Receives a tween's completion message.
struct Listener : Component {
    std::string_view typeName() const override { return "TweenListener"; }
    // Only "Done" is counted and answered with true. A counter, not a flag, lets the tests notice
    // a message sent twice.
    bool onMessage(std::string_view name, const Value&) override {
        if (name == "Done") ++done;
        return name == "Done";
    }
    int done = 0;
};

using Tweens = Presentation;

// The tween runs for 1 s from x = 0 to 10. At 0.55 s x is near 5.5, which the tolerance of 1
// accepts; a second at time scale zero adds nothing, and another 0.6 s brings the game time to
// 1.15 s, past the end.
TEST_F(Tweens, ATranslationEndsOnTimeAndStandsStillAtTimeScaleZero) {
    GameObject* g = engine.createObject("Crate");
    auto* t = g->addComponent<BasicTween>();
    t->fromValue = {0, 0, 0};
    t->toValue = {10, 0, 0};
    t->tweeningTime = 1.f;
    // The listener sits on an object of its own, so the count proves that the message goes to the
    // target and not merely to the tween's own object.
    auto* ear = engine.createObject("Ear")->addComponent<Listener>();
    t->callBackTargetObject = Ref<GameObject>(&ear->gameObject());
    t->callBackMessageName = "Done";
    seconds(0.55f);
    const float half = g->transform().position().x;
    EXPECT_NEAR(half, 5.f, 1.f) << "linear by default";
    engine.setTimeScale(0.f);
    seconds(1.f);
    EXPECT_FLOAT_EQ(g->transform().position().x, half) << "game time stands still";
    EXPECT_EQ(ear->done, 0);
    engine.setTimeScale(1.f);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(g->transform().position().x, 10.f);
    EXPECT_EQ(ear->done, 1) << "the completion goes on to the target";
}

// One run takes 0.5 s, so the checks fall at 0.55, 1.05 and 1.30 s. A linear scale would be about
// 1.9, 1.1 and 1.6 there, each within 0.15 of the expected value.
TEST_F(Tweens, APingPongComesBackAndKeepsGoing) {
    GameObject* g = element("Pulse");
    auto* t = g->addComponent<BasicTweenUI>();
    t->tweenType = TWEEN_TYPE::SCALE;
    t->fromValue = {1, 1, 1};
    t->toValue = {2, 2, 2};
    t->tweeningTime = 0.5f;
    t->loopType = LoopType::pingPong;
    seconds(0.55f);
    EXPECT_NEAR(g->transform().localScale().x, 2.f, 0.15f);
    seconds(0.5f);
    EXPECT_NEAR(g->transform().localScale().x, 1.f, 0.15f) << "back at the start after two runs";
    seconds(0.25f);
    EXPECT_NEAR(g->transform().localScale().x, 1.5f, 0.15f) << "and on again";
    EXPECT_TRUE(t->tweenBehaviour) << "a loop never ends by itself";
}

TEST_F(Tweens, TheUiTweenWaitsForItsDelayAndMovesOnlyTheAnchoredPosition) {
    GameObject* g = element("Title");
    // The depth of 7 differs from the 99 in both tween values, so a z taken from the tween would
    // show.
    g->transform().setLocalPosition({0, 0, 7});
    auto* t = g->addComponent<BasicTweenUI>();
    t->isLocal = true;
    t->fromValue = {0, 0, 99};
    t->toValue = {100, 50, 99};
    t->tweeningTime = 0.5f;
    t->delay = 1.5f;
    seconds(1.45f);
    EXPECT_FALSE(t->tweenBehaviour) << "not started before 1.5 s";
    // This makes 2.15 s, past the delay of 1.5 s plus the run of 0.5 s, so the end position must
    // be exact.
    seconds(0.7f);
    const Vec2 at = g->getComponent<RectTransform>()->anchoredPosition();
    EXPECT_FLOAT_EQ(at.x, 100.f);
    EXPECT_FLOAT_EQ(at.y, 50.f);
    EXPECT_FLOAT_EQ(g->transform().localPosition().z, 7.f) << "z of the value is dropped";
}

TEST_F(Tweens, AutomaticRemovalTakesTheUiObjectButOnlyTheTweenOfTheOthers) {
    GameObject* ui = element("Banner");
    auto* a = ui->addComponent<BasicTweenUI>();
    GameObject* world = engine.createObject("Flag");
    auto* b = world->addComponent<BasicTween>();
    GameObject* img = element("Glow");
    img->addComponent<Image>()->color = Color{0, 0, 0, 1};
    auto* c = img->addComponent<ColorTweenUI>();
    c->fromValue = Color{1, 0, 0, 1};
    c->toValue = Color{0, 0, 1, 1};
    // The list type is written out because the three pointers have different types and share only
    // the TweenComponent base.
    for (TweenComponent* t : std::initializer_list<TweenComponent*>{a, b, c}) {
        // Looping keeps the tweens from ending by themselves, so whatever stops after 5 s was
        // stopped by the automatic removal.
        t->loopType = LoopType::loop;
        t->tweeningTime = 1.f;
        t->destroyAutomatically = true;
        t->destructionTime = 5.f;
    }
    b->tweenType = TWEEN_TYPE::SCALE;
    b->isLocal = true;  // ignored by a scale
    b->fromValue = {1, 1, 1};
    b->toValue = {3, 3, 3};
    Ref<GameObject> uiRef(ui);
    seconds(4.9f);
    EXPECT_TRUE(uiRef);
    EXPECT_TRUE(b->tweenBehaviour && c->tweenBehaviour);
    EXPECT_GT(world->transform().localScale().x, 1.f);
    // 5.2 s have passed. `ui` and `a` may no longer be used, which is why the check goes through
    // uiRef; `b` and `c` are still read, so their components must outlive their tweens.
    seconds(0.3f);
    EXPECT_FALSE(uiRef) << "the UI tween removes its whole object";
    EXPECT_FALSE(b->tweenBehaviour);
    EXPECT_FALSE(c->tweenBehaviour);
    const float scale = world->transform().localScale().x;
    const Color colour = img->getComponent<Image>()->color;
    // Half a second is half a run, so a scale still looping between 1 and 3 would differ by about
    // 1.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(world->transform().localScale().x, scale) << "stopped where it was, object kept";
    EXPECT_EQ(img->getComponent<Image>()->color, colour);
}

TEST_F(Tweens, ANewColourTweenKeepsWhiteAndStillCompletes) {
    GameObject* g = element("Plain");
    // The image starts in another colour, so the white at the end must come from the tween's
    // default values. The default time must also fit into the 0.7 s below, without a loop, for the
    // message to arrive.
    g->addComponent<Image>()->color = Color{0.2f, 0.3f, 0.4f, 1};
    auto* ear = g->addComponent<Listener>();
    auto* c = g->addComponent<ColorTweenUI>();
    c->callBackTargetObject = Ref<GameObject>(g);
    c->callBackMessageName = "Done";
    seconds(0.7f);
    EXPECT_EQ(g->getComponent<Image>()->color, Color::white());
    EXPECT_EQ(ear->done, 1);
}

// Both zero and a negative time must put the object exactly on toValue, even with a loop asked
// for, and end the tween. The log is cleared in each pass, so the single line is counted per value
// over half a second of frames.
TEST_F(Tweens, ZeroOrNegativeTimeJumpsToTheEndWithOneLogLine) {
    for (float time : {0.f, -2.f}) {
        Log::clear();
        GameObject* g = engine.createObject("Snap");
        auto* t = g->addComponent<BasicTween>();
        t->toValue = {4, 5, 6};
        t->tweeningTime = time;
        t->loopType = LoopType::loop;
        seconds(0.5f);
        EXPECT_EQ(g->transform().position(), (Vec3{4, 5, 6})) << time;
        EXPECT_EQ(linesWith("is not above zero"), 1u) << time;
        EXPECT_FALSE(t->tweenBehaviour) << "no endless zero-length loop";
        engine.destroy(g);
    }
}

}  // namespace
}  // namespace mk::test
