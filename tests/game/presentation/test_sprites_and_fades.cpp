// Sprite sequences, the fade, and the timed animator switches, in game time.

#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "game/core/game_manager.h"
#include "game/presentation/sprite_animation.h"
#include "presentation_fixture.h"

namespace mk::test {
namespace {

// Builds small UI objects in code, runs frames of game time and checks which frame, colour or
// switch state they end in. For the sprite tests, sequence() must come first: it makes the object
// and points `img` at its Image, which shown() and then watch() read. Each sprite's uv x is its
// index, so the visible frame can be read straight from the image without a texture. The later
// tests make their own objects and share only the engine with these helpers.
class Sprites : public Presentation {
protected:
    // n frames told apart by their uv x; the image shows frame 0 already.
    SpriteAnimation* sequence(int n, float frame, LoopType loop) {
        GameObject* g = element("Hand");
        img = g->addComponent<Image>();
        auto* s = g->addComponent<SpriteAnimation>();
        for (int i = 0; i < n; ++i) s->sprites.push_back(Sprite{nullptr, Rect{float(i), 0, 1, 1}, {}});
        // With no sprites the image keeps its default sprite, so shown() means nothing for an
        // empty sequence.
        if (n) img->sprite = s->sprites[0];
        s->frameDuration = frame;
        s->loopType = loop;
        return s;
    }
    int shown() const { return static_cast<int>(img->sprite.uv.x); }
    // The frame shown after each of `steps` further periods of `period` seconds.
    std::vector<int> watch(int steps, float period) {
        std::vector<int> out;
        for (int i = 0; i < steps; ++i) {
            // The period is split into four so that a change falls inside a run of several frames,
            // not on one long frame.
            seconds(period, period / 4);
            out.push_back(shown());
        }
        return out;
    }
    Image* img = nullptr;
};

// The rows hold the frame seen after each period, starting from frame 0. A single run stays on its
// last frame, the loop row goes 1, 2, 1, 2 without showing frame 0 again, and ping-pong turns at
// both ends, showing each end frame once per turn.
TEST_F(Sprites, SequencesPlayOnceLoopAndPingPongFrameByFrame) {
    struct Case {
        int frames;
        LoopType loop;
        std::vector<int> seen;
    };
    const Case cases[] = {
        {5, LoopType::none, {1, 2, 3, 4, 4, 4}},
        {3, LoopType::loop, {1, 2, 1, 2, 1, 2}},
        {4, LoopType::pingPong, {1, 2, 3, 2, 1, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        sequence(c.frames, 0.1f, c.loop);
        // A frame of zero length lets the component start without using up any of the first
        // period, so the rows count from frame 0.
        engine.frame(0.f);  // the first run
        EXPECT_EQ(shown(), 0);
        EXPECT_EQ(watch(static_cast<int>(c.seen.size()), 0.1f), c.seen) << static_cast<int>(c.loop);
        engine.destroy(&img->gameObject());
    }
}

TEST_F(Sprites, ASequenceStandsStillAtTimeScaleZeroAndStopsWhenRemoved) {
    SpriteAnimation* s = sequence(3, 0.1f, LoopType::loop);
    s->automaticDestroy = true;
    s->destructionDelay = 5.f;
    engine.frame(0.f);
    // 0.125 s is past one frame length of 0.1 s but short of two, which leaves frame 1 showing.
    seconds(0.125f, 0.025f);
    EXPECT_EQ(shown(), 1);
    engine.setTimeScale(0.f);
    seconds(1.f);
    EXPECT_EQ(shown(), 1);
    engine.setTimeScale(1.f);
    // The Ref turns false when the component is removed; `s` itself must not be used after that.
    Ref<SpriteAnimation> ref(s);
    seconds(5.f, 0.025f);
    EXPECT_FALSE(ref) << "the component went after 5 s";
    const int last = shown();
    // Half a second is five frame lengths, so a sequence still running would have moved on.
    seconds(0.5f, 0.025f);
    EXPECT_EQ(shown(), last) << "the object keeps its last frame";
}

TEST_F(Sprites, TooFewFramesAreReportedOnceAndNothingBreaks) {
    struct Case {
        int frames;
        LoopType loop;
        const char* line;
    };
    for (const Case c : {Case{0, LoopType::loop, "has no sprites"}, Case{1, LoopType::pingPong, "single sprite"},
                         Case{0, LoopType::none, "has no sprites"}}) {
        // Clearing the log for each case makes the count below cover half a second of frames of
        // this case alone.
        Log::clear();
        sequence(c.frames, 0.f, c.loop);
        seconds(0.5f);
        EXPECT_EQ(linesWith(c.line), 1u) << c.frames;
        if (c.frames) EXPECT_EQ(shown(), 0);
        engine.destroy(&img->gameObject());
    }
}

TEST_F(Sprites, AFadeTurnsTheImageWhiteAndClearInOneSecond) {
    GameObject* g = element("Curtain");
    auto* i = g->addComponent<Image>();
    i->color = Color{0.1f, 0.2f, 0.3f, 1};
    auto* f = g->addComponent<fade>();
    f->img = Ref<Image>(i);
    engine.frame(1.f / 60.f);  // first run and the first step
    // Alpha is replaced by 1 on the left so that only red, green and blue are compared; the start
    // colour was deliberately not white.
    EXPECT_EQ((Color{i->color.r, i->color.g, i->color.b, 1}), Color::white());
    EXPECT_NEAR(i->color.a, 1.f - 1.f / 60.f, 1e-4f);
    // With the first frame this makes 60 steps of 1/60 s, one second in all. The tolerance of 0.02
    // is a little more than one step.
    for (int k = 0; k < 59; ++k) engine.frame(1.f / 60.f);
    EXPECT_NEAR(i->color.a, 0.f, 0.02f);
    EXPECT_EQ(i->color.r, 1.f);
    seconds(0.2f);
    EXPECT_EQ(i->color.a, 0.f) << "the sheet ends clear";
    // The component's own alpha runs on below zero while the image's stays at exactly 0.
    EXPECT_LT(f->alpha(), 0.f);

    // Long frames (a slow device, or the first frames after a mission loads, up to 1/3 s): the sheet
    // still ends clear instead of staying at the last frame's third over the whole mission.
    GameObject* slow = element("SlowCurtain");
    auto* j = slow->addComponent<Image>();
    slow->addComponent<fade>()->img = Ref<Image>(j);
    // Counting down from 1 in steps of 0.3 gives 0.7, 0.4, 0.1 and then -0.2, so the fourth frame
    // crosses zero and the fifth shows that it stays clear.
    for (int k = 0; k < 5; ++k) engine.frame(0.3f);
    EXPECT_EQ(j->color.a, 0.f);
}

TEST_F(Sprites, TheAnimatorWaitsTwoSecondsInPlayAndForGoodInAMenu) {
    GameManager* gm = engine.createObject("GameManager")->addComponent<GameManager>();
    for (GAME_STATUS status : {GAME_STATUS::GAME_PLAY, GAME_STATUS::BEGIN}) {
        gm->gameStatus = status;
        GameObject* g = engine.createObject("Soldier");
        auto* anim = g->addComponent<Animator>();
        g->addComponent<TurnAnimOn>();
        seconds(1.9f);
        EXPECT_FALSE(anim->enabled());
        // The total is now 2.2 s, just past the two-second wait; only the status decides whether
        // the animator comes on.
        seconds(0.3f);
        EXPECT_EQ(anim->enabled(), status == GAME_STATUS::GAME_PLAY) << static_cast<int>(status);
        engine.destroy(g);
    }
}

TEST_F(Sprites, StopAnimActsOnlyOnceItsEnemyWentInactive) {
    GameObject* enemy = engine.createObject("Enemy");
    GameObject* g = engine.createObject("Marker");
    auto* anim = g->addComponent<Animator>();
    auto* stop = g->addComponent<StopAnim>();
    GameObject* lonely = engine.createObject("Lonely");
    lonely->addComponent<Animator>();
    lonely->addComponent<StopAnim>();  // no enemy set: never acts
    Ref<GameObject> ref(g), lonelyRef(lonely);
    seconds(0.5f);
    EXPECT_TRUE(anim->enabled());
    // The enemy is set after half a second without one, so a missing enemy must leave the
    // component waiting, not finished.
    stop->Enemy = Ref<GameObject>(enemy);
    seconds(0.5f);
    EXPECT_TRUE(anim->enabled());
    enemy->setActive(false);
    seconds(0.1f);
    EXPECT_FALSE(anim->enabled());
    // 4.9 s after the enemy went inactive the object still exists; the next 0.3 s take it past 5
    // s.
    seconds(4.8f);
    EXPECT_TRUE(ref);
    seconds(0.3f);
    EXPECT_FALSE(ref) << "the object went 5 s later";
    EXPECT_TRUE(lonelyRef);
}

TEST_F(Sprites, TrunoffClosesItsPanel) {
    GameObject* panel = element("Panel");
    auto* t = element("Close")->addComponent<Trunoff>();
    t->PopUp = Ref<GameObject>(panel);
    t->pupup();
    // No frame runs between the call and this check, so the panel must close within pupup()
    // itself.
    EXPECT_FALSE(panel->activeSelf());
    Trunoff().pupup();  // no panel, no manager's sound: nothing happens
}

}  // namespace
}  // namespace mk::test
