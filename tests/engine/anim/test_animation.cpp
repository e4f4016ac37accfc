// Clip animation as the soldiers and guns use it: play stopping others, cross-fade weights, the
// normalised time of looping and one-shot clips, culling, bone binding, bad clip names.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/anim_system.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace mk;

namespace {

// A clip that moves "Hips/Spine" along x from 0 to `to` over `len` seconds.
std::shared_ptr<AnimationClip> slide(const char* name, float to, float len, WrapMode w) {
    auto c = std::make_shared<AnimationClip>(name, w);
    c->addPositionKey("Hips/Spine", 0.f, {0, 0, 0});
    c->addPositionKey("Hips/Spine", len, {to, 0, 0});
    return c;
}

class Anim : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        root = engine.createObject("Soldier");
        hips = engine.createObject("Hips", root);
        spine = engine.createObject("Spine", hips);
        anim = root->addComponent<Animation>();
        anim->playAutomatically = false;
        anim->addClip(slide("Run", 10.f, 1.f, WrapMode::Loop));
        anim->addClip(slide("Idle", -10.f, 1.f, WrapMode::Loop));
        anim->addClip(slide("Bolt", 4.f, 0.5f, WrapMode::Once));
    }
    void run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds - 1e-6f; t += step) engine.frame(step);
    }
    float x() const { return spine->transform().localPosition().x; }
    Engine engine;
    GameObject *root, *hips, *spine;
    Animation* anim;
};

}  // namespace

TEST_F(Anim, PlayStopsOthersAndSamplesInTheLatePhase) {
    EXPECT_TRUE(anim->play("Run"));
    run(0.25f);
    EXPECT_NEAR(x(), 2.5f, 1e-4f);
    EXPECT_TRUE(anim->play("Idle"));
    EXPECT_FALSE(anim->isPlaying("Run"));
    EXPECT_FLOAT_EQ(anim->state("Run")->time, 0.f);  // stopped means rewound
    run(0.5f);
    EXPECT_NEAR(x(), -5.f, 1e-4f);
    EXPECT_TRUE(anim->isPlaying());
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(Anim, NormalisedTimeRunsOnAcrossLoops) {
    anim->play("Run");
    run(2.5f);
    EXPECT_NEAR(anim->state("Run")->normalizedTime(), 2.5f, 1e-4f);
    EXPECT_NEAR(x(), 5.f, 1e-4f);  // halfway through the third loop
    anim->state("Run")->speed = 2.f;
    run(0.25f);
    EXPECT_NEAR(anim->state("Run")->normalizedTime(), 3.f, 1e-4f);
}

TEST_F(Anim, OnceClipShowsItsEndThenStopsAndRewinds) {
    anim->play("Bolt");
    run(0.375f);
    EXPECT_NEAR(anim->state("Bolt")->normalizedTime(), 0.75f, 1e-4f);
    // A big frame jumps past the end: the end is still seen (the gun waits for > 0.9).
    engine.frame(0.3f);
    EXPECT_FLOAT_EQ(anim->state("Bolt")->normalizedTime(), 1.f);
    EXPECT_TRUE(anim->isPlaying("Bolt"));
    EXPECT_NEAR(x(), 4.f, 1e-4f);
    engine.frame(0.125f);
    EXPECT_FALSE(anim->isPlaying("Bolt"));
    EXPECT_FLOAT_EQ(anim->state("Bolt")->normalizedTime(), 0.f);
    EXPECT_NEAR(x(), 4.f, 1e-4f);  // the last pose stays
}

TEST_F(Anim, CrossFadeWeightsAndPose) {
    anim->play("Run");
    run(0.5f);  // Run at x = 5
    anim->crossFade("Idle", 0.5f);
    for (int i = 0; i < 2; ++i) {
        anim->crossFade("Idle", 0.5f);  // asked again every frame, as the soldier does
        engine.frame(0.125f);
    }
    EXPECT_NEAR(anim->state("Run")->weight, 0.5f, 1e-5f);
    EXPECT_NEAR(anim->state("Idle")->weight, 0.5f, 1e-5f);
    // Run at 0.75 s (x 7.5) and Idle at 0.25 s (x -2.5), half each.
    EXPECT_NEAR(x(), 2.5f, 1e-4f);
    for (int i = 0; i < 2; ++i) {
        anim->crossFade("Idle", 0.5f);
        engine.frame(0.125f);
    }
    EXPECT_FALSE(anim->isPlaying("Run"));
    EXPECT_FLOAT_EQ(anim->state("Idle")->weight, 1.f);
    EXPECT_NEAR(anim->state("Idle")->normalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(x(), -5.f, 1e-4f);
}

TEST_F(Anim, CrossFadeToAStoppedOnceClipStartsItFromTheBeginning) {
    anim->play("Bolt");
    run(1.f);  // ended and rewound
    anim->setClip("Bolt");
    anim->crossFade("Bolt", 0.25f);
    engine.frame(0.125f);
    EXPECT_NEAR(anim->state("Bolt")->normalizedTime(), 0.25f, 1e-4f);
    EXPECT_EQ(anim->clipName(), "Bolt");
}

TEST_F(Anim, UnknownClipIsReportedOnceAndChangesNothing) {
    anim->play("Run");
    run(0.25f);
    anim->crossFade("Jump", 0.3f);
    anim->crossFade("Jump", 0.3f);
    EXPECT_FALSE(anim->play("Jump"));
    run(0.25f);
    EXPECT_TRUE(anim->isPlaying("Run"));
    EXPECT_FLOAT_EQ(anim->state("Run")->weight, 1.f);
    int lines = 0;
    for (auto& l : Log::all()) lines += l.find("crossFade: no clip 'Jump'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(Anim, CullingAndTimeScale) {
    anim->play("Run");
    anim->setVisible(false);
    run(0.25f);
    EXPECT_FLOAT_EQ(x(), 0.f);  // off screen: time runs, nothing is written
    EXPECT_NEAR(anim->state("Run")->normalizedTime(), 0.25f, 1e-4f);
    anim->cullingType = AnimationCullingType::AlwaysAnimate;  // the gun's setting
    run(0.25f);
    EXPECT_NEAR(x(), 5.f, 1e-4f);
    engine.setTimeScale(0.f);
    run(1.f);
    EXPECT_NEAR(anim->state("Run")->normalizedTime(), 0.5f, 1e-4f);
}

TEST_F(Anim, BonesAreBoundOnceAndFoundAgainWhenReplaced) {
    anim->play("Run");
    run(0.25f);
    EXPECT_EQ(anim->boundBoneCount(), 1);
    engine.destroy(spine);
    engine.frame(0.125f);
    spine = engine.createObject("Spine", hips);  // a new bone under the same path
    run(0.125f);
    EXPECT_NEAR(x(), 5.f, 1e-4f);
    EXPECT_EQ(anim->boundBoneCount(), 1);
    // Gone with nothing in its place: the frames after write nowhere (the sanitizer build sees
    // a write to the dead bone), and a bone made later is bound by rebind().
    engine.destroy(spine);
    run(0.25f);
    EXPECT_EQ(anim->boundBoneCount(), 0);
    spine = engine.createObject("Spine", hips);
    run(0.125f);
    EXPECT_NEAR(x(), 0.f, 1e-4f);
    anim->rebind();
    run(0.25f);  // 1.125 s into the 1 s loop
    EXPECT_NEAR(x(), 1.25f, 1e-4f);
    EXPECT_EQ(anim->boundBoneCount(), 1);
}

// A posed tree remembers what lies below its root, to load it at once when the root moves;
// the Animation takes that back when it goes before its object, and the tree still follows.
TEST_F(Anim, TheTreeLeftByAnAnimationStillFollowsItsRoot) {
    anim->play("Run");
    run(0.25f);
    ASSERT_NE(root->transform().treeHint(), nullptr);
    engine.destroy(anim);
    engine.frame(0.125f);
    EXPECT_EQ(root->transform().treeHint(), nullptr);
    const float posedX = x();
    root->transform().setPosition({0, 0, 3});  // the sanitizer build sees a read of a freed list
    EXPECT_NEAR(spine->transform().position().z, 3.f, 1e-5f);
    EXPECT_NEAR(spine->transform().position().x, posedX, 1e-5f);
}

TEST_F(Anim, PlaysAutomaticallyAndCopiesWithItsObject) {
    anim->playAutomatically = true;
    anim->setClip("Idle");
    GameObject* copy = engine.instantiate(*root);
    run(0.25f);
    auto* a2 = copy->getComponent<Animation>();
    ASSERT_NE(a2, nullptr);
    EXPECT_TRUE(a2->isPlaying("Idle"));
    EXPECT_NEAR(copy->transform().find("Hips/Spine")->localPosition().x, -2.5f, 1e-4f);
    EXPECT_NEAR(x(), -2.5f, 1e-4f);  // the original plays too: its first run came later
}

TEST(Animator, TriggersExitTimesAndDisabling) {
    Engine engine;
    GameObject* root = engine.createObject("Door");
    GameObject* hips = engine.createObject("Hips", root);
    GameObject* spine = engine.createObject("Spine", hips);
    auto* a = root->addComponent<Animator>();
    a->addState("Idle", slide("Idle", 1.f, 1.f, WrapMode::Loop));
    a->addState("Open", slide("Open", 8.f, 1.f, WrapMode::ClampForever));
    a->addState("Shut", slide("Shut", -8.f, 1.f, WrapMode::ClampForever));
    a->addTransition({"Idle", "Open", "open", Animator::Condition::Trigger, 0, false, 1, 0.f});
    a->addTransition({"Open", "Shut", "", Animator::Condition::None, 0, true, 2.f, 0.f});
    auto run = [&](float s) {
        for (float t = 0; t < s - 1e-6f; t += 0.125f) engine.frame(0.125f);
    };
    run(0.25f);
    EXPECT_EQ(a->currentState(), "Idle");
    a->setTrigger("open");
    run(0.5f);
    EXPECT_EQ(a->currentState(), "Open");
    EXPECT_NEAR(spine->transform().localPosition().x, 4.f, 1e-4f);
    a->setEnabled(false);  // frozen where it is
    run(1.f);
    EXPECT_NEAR(spine->transform().localPosition().x, 4.f, 1e-4f);
    a->setEnabled(true);
    run(1.625f);  // exit time 2 reached (checked at the start of the next frame): shut
    EXPECT_EQ(a->currentState(), "Shut");
    a->crossFade("Nowhere", 0.2f);
    EXPECT_EQ(a->currentState(), "Shut");
    EXPECT_TRUE(Log::contains("no state 'Nowhere'"));
}
