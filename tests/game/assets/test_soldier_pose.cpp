// The posed soldier: every bone's local placement is what its clip says at that moment, and every
// world matrix below a soldier equals one made afresh from the locals up the tree, whatever was
// read in between (the hit zones alone, everything, nothing), after the soldier is moved, while
// another soldier cross-fades beside it, and after one of its bones is destroyed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/assets/soldier_model.h"

namespace mk::game {
namespace {

// The world matrix of t made from the local placements alone.
Mat4 fresh(const Transform& t) {
    const Mat4 local = Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? fresh(*t.parent()) * local : local;
}

void expectWorldMatricesFresh(GameObject& root, const std::string& when) {
    std::vector<GameObject*> all{&root};
    root.forEachDescendant([&](GameObject& g) { all.push_back(&g); });
    for (GameObject* g : all) {
        const Mat4 want = fresh(g->transform());
        const Mat4& got = g->transform().localToWorld();
        for (int i = 0; i < 16; ++i)
            ASSERT_NEAR(got.m[i], want.m[i], 2e-4f) << g->path() << " " << when << " element " << i;
    }
}

struct Posed {
    GameObject* root;
    Animation* anim;
    GameObject* zone;  // below the head, as the hit zones are
};

Posed makeSoldier(Engine& engine, Vec3 at) {
    GameObject* root = engine.createObject("Enemy");
    root->transform().setPosition(at);
    auto* anim = root->addComponent<Animation>();
    anim->playAutomatically = false;
    anim->cullingType = AnimationCullingType::AlwaysAnimate;
    GameObject* model = buildSoldierModel(engine, root);
    while (model->childCount() > 0) model->child(0)->setParent(root, false);
    engine.destroy(model);
    for (const char* clip : {"Idle", "Walk"}) anim->addClip(soldierClip(clip));
    GameObject* zone = engine.createObject("HeadZone", root->find(bonePath("Head")));
    zone->transform().setLocalPosition({0, 0.11f, 0.02f});
    return {root, anim, zone};
}

TEST(SoldierPose, BonesFollowTheirClipAndEveryWorldMatrixIsFresh) {
    Engine engine;
    Posed a = makeSoldier(engine, {0, 0, 0});
    Posed b = makeSoldier(engine, {3, 0, 0});
    a.anim->play("Idle");
    b.anim->play("Idle");
    const ClipPtr idle = soldierClip("Idle");
    const float dt = 1.f / 60.f;
    for (int f = 0; f < 120; ++f) {
        if (f == 10) b.anim->crossFade("Walk", 0.3f);
        if (f == 60) engine.destroy(a.root->find(bonePath("LeftLowerArm")));  // and its hand
        engine.frame(dt);
        const std::string when = "frame " + std::to_string(f);
        // A plays one clip: each bone it names holds exactly the clip's sample.
        const float t = std::fmod(a.anim->state("Idle")->time, idle->length());
        for (const BoneTrack& tr : idle->tracks()) {
            const Transform* bone = a.root->transform().find(tr.path);
            if (f >= 60 && tr.path.find("LeftLowerArm") != std::string::npos) {
                EXPECT_EQ(bone, nullptr) << when;
                continue;
            }
            ASSERT_NE(bone, nullptr) << tr.path;
            const Quat want = AnimationClip::sample(tr.rotation, t).normalized();
            const Quat got = bone->localRotation();
            const float sign = dot(got, want) < 0.f ? -1.f : 1.f;  // q and -q turn alike
            EXPECT_NEAR(got.x * sign, want.x, 1e-5f) << tr.path << " " << when;
            EXPECT_NEAR(got.y * sign, want.y, 1e-5f) << tr.path << " " << when;
            EXPECT_NEAR(got.z * sign, want.z, 1e-5f) << tr.path << " " << when;
            EXPECT_NEAR(got.w * sign, want.w, 1e-5f) << tr.path << " " << when;
        }
        // What is read between frames varies, as physics reads the zones and the renderer reads
        // every part: the stale marks must reach whatever was left clean.
        switch (f % 4) {
        case 0: expectWorldMatricesFresh(*a.root, when); expectWorldMatricesFresh(*b.root, when); break;
        case 1: (void)a.zone->transform().position(); (void)b.zone->transform().position(); break;
        case 2: break;
        case 3:  // the soldiers move after posing (the character controller's place)
            a.root->transform().setPosition({0.01f * static_cast<float>(f), 0, 0});
            b.root->transform().setRotation(Quat::euler(0, static_cast<float>(f), 0));
            expectWorldMatricesFresh(*a.root, when + " moved");
            expectWorldMatricesFresh(*b.root, when + " moved");
            break;
        }
    }
    EXPECT_FALSE(b.anim->isPlaying("Idle"));  // faded out and stopped
    EXPECT_TRUE(b.anim->isPlaying("Walk"));
}

}  // namespace
}  // namespace mk::game
