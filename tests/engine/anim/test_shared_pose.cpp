// A crowd posed from shared samples: bodies that play the same clip at the same time take the
// local values the first of them made, and every body must still hold, to the bit, what its own
// clips at its own time and weight make: bodies at other times, weights, bone orders and with a
// bone missing, side by side, and a clip given a new key while frozen at one time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"

using namespace mk;

namespace {

std::shared_ptr<AnimationClip> sway() {
    auto c = std::make_shared<AnimationClip>("Sway", WrapMode::Loop);
    for (int i = 0; i <= 4; ++i) {
        const float t = 0.25f * static_cast<float>(i), s = static_cast<float>(i % 3) - 1.f;
        c->addPositionKey("Hips", t, {0.1f * s, 0.97f + 0.013f * s, 0.3f});
        c->addEulerKey("Hips", t, {3.f * s, 7.f, -2.f * s});
        c->addEulerKey("Hips/Spine", t, {11.f * s + 1.f, -4.f * s, 0.7f});
        c->addScaleKey("Hips/Spine/Head", t, {1.f + 0.1f * s, 1.f, 0.9f});
    }
    return c;
}

std::shared_ptr<AnimationClip> lean() {
    auto c = std::make_shared<AnimationClip>("Lean", WrapMode::Loop);
    c->addEulerKey("Hips/Spine", 0.f, {20.f, 0, 0});
    c->addEulerKey("Hips/Spine", 0.6f, {-20.f, 10.f, 0});
    c->addPositionKey("Hips/Spine/Head", 0.f, {0, 0.2f, 0.05f});
    c->addPositionKey("Hips/Spine/Head", 0.6f, {0, 0.3f, 0.f});
    return c;
}

struct Body {
    GameObject* root;
    Animation* anim;
};

// A body of three bones (or two, without a head), its clips added in the given order.
Body makeBody(Engine& e, const std::vector<ClipPtr>& clips, bool head = true) {
    GameObject* root = e.createObject("Body");
    GameObject* hips = e.createObject("Hips", root);
    GameObject* spine = e.createObject("Spine", hips);
    if (head) e.createObject("Head", spine);
    auto* anim = root->addComponent<Animation>();
    anim->playAutomatically = false;
    anim->cullingType = AnimationCullingType::AlwaysAnimate;
    for (const ClipPtr& c : clips) anim->addClip(c);
    return {root, anim};
}

// What one clip alone at `weight` makes of a bone's local values, worked out as a blend of one.
void expectPosedBy(const Body& b, const AnimationClip& clip, float time, float weight, const std::string& when) {
    const float t = clip.wrapTime(time);
    for (const BoneTrack& tr : clip.tracks()) {
        const Transform* bone = b.root->transform().find(tr.path);
        if (!bone) continue;
        const std::string what = when + " " + tr.path;
        if (!tr.position.empty())
            EXPECT_EQ(bone->localPosition(), (Vec3{} + AnimationClip::sample(tr.position, t) * weight) / weight) << what;
        if (!tr.rotation.empty()) {
            const Quat q = AnimationClip::sample(tr.rotation, t);
            const Quat sum{q.x * weight, q.y * weight, q.z * weight, q.w * weight};
            EXPECT_EQ(bone->localRotation(), sum.normalized().normalized()) << what;
        }
        if (!tr.scale.empty())
            EXPECT_EQ(bone->localScale(), (Vec3{} + AnimationClip::sample(tr.scale, t) * weight) / weight) << what;
    }
}

}  // namespace

TEST(SharedPose, EveryBodyOfACrowdHoldsWhatItsOwnClipMakes) {
    Engine engine;
    const ClipPtr swayClip = sway(), leanClip = lean();
    struct Case {
        const char* name;
        std::vector<ClipPtr> clips;
        const char* plays;
        float start, weight;
        bool head;
    };
    const std::vector<Case> cases = {
        {"in step 1", {swayClip, leanClip}, "Sway", 0.f, 1.f, true},
        {"in step 2", {swayClip, leanClip}, "Sway", 0.f, 1.f, true},
        {"bones bound in the other order", {leanClip, swayClip}, "Sway", 0.f, 1.f, true},
        {"no head", {swayClip}, "Sway", 0.f, 1.f, false},
        {"later in the clip", {swayClip, leanClip}, "Sway", 0.3f, 1.f, true},
        {"lighter", {swayClip, leanClip}, "Sway", 0.f, 0.37f, true},
        {"another clip", {swayClip, leanClip}, "Lean", 0.f, 1.f, true},
        {"in step 3", {leanClip, swayClip}, "Sway", 0.f, 1.f, true},
    };
    std::vector<Body> bodies;
    for (const Case& c : cases) {
        bodies.push_back(makeBody(engine, c.clips, c.head));
        bodies.back().anim->play(c.plays);
        AnimationState* s = bodies.back().anim->state(c.plays);
        s->time = c.start;
        s->weight = c.weight;
    }
    // One more that cross-fades among them: a blend of two is summed, never shared.
    Body fading = makeBody(engine, {swayClip, leanClip});
    fading.anim->play("Sway");
    for (int f = 0; f < 40; ++f) {
        if (f == 5) fading.anim->crossFade("Lean", 0.25f);
        engine.frame(1.f / 60.f);
        for (size_t i = 0; i < cases.size(); ++i) {
            const AnimationState* s = bodies[i].anim->state(cases[i].plays);
            expectPosedBy(bodies[i], s->clip(), s->time, s->weight, std::string(cases[i].name) + " frame " + std::to_string(f));
        }
    }
    // The fade is over: its body plays Lean alone now.
    ASSERT_FALSE(fading.anim->isPlaying("Sway"));
    expectPosedBy(fading, *leanClip, fading.anim->state("Lean")->time, 1.f, "after the fade");
}

TEST(SharedPose, AKeyAddedToAClipShowsAtTheSameTime) {
    Engine engine;
    auto clip = sway();
    Body a = makeBody(engine, {clip});
    Body b = makeBody(engine, {clip});
    for (Body* body : {&a, &b}) {
        body->anim->play("Sway");
        body->anim->state("Sway")->speed = 0;  // held at one time
        body->anim->state("Sway")->time = 0.4f;
    }
    engine.frame(1.f / 60.f);
    expectPosedBy(b, *clip, 0.4f, 1.f, "before the key");
    clip->addPositionKey("Hips", 0.4f, {5, 5, 5});
    engine.frame(1.f / 60.f);
    EXPECT_EQ(a.root->find("Hips")->transform().localPosition(), (Vec3{5, 5, 5}));
    EXPECT_EQ(b.root->find("Hips")->transform().localPosition(), (Vec3{5, 5, 5}));
}
