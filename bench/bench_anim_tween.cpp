// Late-phase cost of a busy menu and a busy mission: 2,000 running tweens (named-parameter
// value and scale tweens, chained move and rotate tweens, all looping) and 50 animated
// characters of 20 bones cross-fading between two clips. Figures are per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/chain_tween.h"
#include "engine/tween/param_tween.h"

using namespace mk;

namespace {

// Takes the per-frame value of a value tween, as UpdateToValue would.
struct Sink : Component {
    float sum = 0;
    bool onMessage(std::string_view, const Value& v) override {
        sum += v.toVec3().x;
        return true;
    }
};

constexpr int kBones = 20;

// A skeleton of 20 bones: a hips bone with a spine of 7 and three limbs of 4.
std::vector<std::string> bonePaths() {
    std::vector<std::string> paths{"Hips"};
    std::string spine = "Hips";
    for (int i = 0; i < 7; ++i) paths.push_back(spine += "/S" + std::to_string(i));
    for (int limb = 0; limb < 3; ++limb) {
        std::string p = "Hips/S0";
        for (int i = 0; i < 4; ++i) paths.push_back(p += "/L" + std::to_string(limb) + std::to_string(i));
    }
    paths.resize(kBones);
    return paths;
}

std::shared_ptr<AnimationClip> makeClip(const char* name, float amp, const std::vector<std::string>& paths) {
    auto c = std::make_shared<AnimationClip>(name, WrapMode::Loop);
    for (size_t b = 0; b < paths.size(); ++b)
        for (int k = 0; k <= 8; ++k) {
            const float t = static_cast<float>(k) * 0.125f;
            c->addEulerKey(paths[b], t, {amp * std::sin(t * 6.283f + static_cast<float>(b)), 0, 0});
            if (b == 0) c->addPositionKey(paths[b], t, {0, 1 + 0.05f * std::sin(t * 12.56f), 0});
        }
    return c;
}

void buildTweens(Engine& e, int count) {
    for (int i = 0; i < count; ++i) {
        std::string name = "Tween";  // (not "T" + to_string: GCC 12 warns falsely about that)
        name += std::to_string(i);
        GameObject* g = e.createObject(std::move(name));
        switch (i % 4) {
            case 0:
                g->addComponent<Sink>();
                ParamTween::valueTo(*g, TweenParams().set("from", Vec3{}).set("to", Vec3{1, 2, 3})
                                            .set("time", 0.7f).set("easetype", "easeInOutQuad")
                                            .set("onupdate", "UpdateToValue").set("looptype", "pingPong"));
                break;
            case 1:
                ParamTween::scaleTo(*g, TweenParams().set("scale", Vec3{2, 2, 2}).set("time", 0.9f)
                                            .set("easetype", "spring").set("looptype", "loop"));
                break;
            case 2: ChainTweens::move(g->transform(), {5, 0, 1}, 1.1f).setLoopPingPong(-1)
                        .setEase(EaseType::easeOutBack); break;
            default: ChainTweens::rotateAroundLocal(g->transform(), Vec3::forward(), 360, 1.3f).setRepeat(-1);
        }
    }
}

void buildCharacters(Engine& e, int count) {
    const auto paths = bonePaths();
    auto run = makeClip("Run", 40, paths);
    auto idle = makeClip("Idle", 5, paths);
    for (int i = 0; i < count; ++i) {
        GameObject* root = e.createObject("Soldier" + std::to_string(i));
        for (const std::string& p : paths) {
            const auto slash = p.rfind('/');
            GameObject* parent = slash == std::string::npos ? root : root->find(p.substr(0, slash));
            e.createObject(p.substr(slash == std::string::npos ? 0 : slash + 1), parent);
        }
        auto* a = root->addComponent<Animation>();
        a->cullingType = AnimationCullingType::AlwaysAnimate;
        a->addClip(run);
        a->addClip(idle);
        a->setClip(i % 2 ? "Run" : "Idle");
    }
}

// Soldiers switch pose now and then, cross-fading over 0.3 s (asked every frame).
struct Director {
    std::vector<Animation*> anims;
    int frame = 0;
    void tick() {
        ++frame;
        for (size_t i = 0; i < anims.size(); ++i)
            anims[i]->crossFade(((frame / 40 + static_cast<int>(i)) % 2) ? "Run" : "Idle", 0.3f);
    }
};

void runFrames(benchmark::State& state, int tweens, int characters) {
    Log::setEcho(false);
    Engine e;
    buildTweens(e, tweens);
    buildCharacters(e, characters);
    Director d;
    d.anims = e.findObjectsOfType<Animation>();
    for (int i = 0; i < 120; ++i) {  // warm up: bindings made, lists at size
        d.tick();
        e.frame(1.f / 60.f);
    }
    for (auto _ : state) {
        d.tick();
        e.frame(1.f / 60.f);
    }
    // The reported time per iteration is the time per frame.
}

void BM_Tweens2000(benchmark::State& s) { runFrames(s, 2000, 0); }
void BM_Characters50x20(benchmark::State& s) { runFrames(s, 0, 50); }
void BM_Tweens2000AndCharacters50(benchmark::State& s) { runFrames(s, 2000, 50); }

}  // namespace

BENCHMARK(BM_Tweens2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Characters50x20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tweens2000AndCharacters50)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
