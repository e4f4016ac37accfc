#pragma once
/// Samples both tweening libraries once per frame in the late phase: the named-parameter tweens
/// (ParamTween components, listed while live) and the chained tweens (records owned here, reused
/// through a free list so a steady stream of tweens allocates nothing per frame).
/// Created on demand by the first tween of an engine (TweenSystem::of).

#include <cstdint>
#include <functional>
#include <deque>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/slot_list.h"
#include "engine/tween/chain_tween.h"
#include "engine/tween/param_tween.h"

namespace mk {

class ColorTarget;
class AlphaTarget;

/// One chained tween (internal to the tween module; read through ChainTween).
struct ChainTweenRecord {
    enum class Kind : uint8_t { Scale, Rotate, RotateAround, Move, MoveLocal, Color, Alpha };
    enum class Loop : uint8_t { Once, Clamp, PingPong };
    Kind kind = Kind::Scale;
    Loop loop = Loop::Once;
    EaseType ease = EaseType::linear;
    bool alive = false;
    bool begun = false;
    bool backwards = false;
    bool realTime = false;
    uint32_t gen = 0;
    int loopsLeft = 1;  // runs (clamp) or legs (ping-pong) still to go; -1 without end
    float time = 1.f, delay = 0.f, run = 0.f;
    int64_t bornFrame = -1;
    Ref<Transform> transform;  // transform kinds
    Ref<Component> owner;      // colour / alpha kinds: the component that implements the target
    ColorTarget* colorTarget = nullptr;
    AlphaTarget* alphaTarget = nullptr;
    Vec4 from{}, to{};
    Vec3 axis{};
    Quat startRot{};
    std::function<void()> onStart, onComplete;
};

class TweenSystem : public EngineSystem {
public:
    /// The engine's tween system, created the first time it is asked for.
    static TweenSystem& of(Engine& e);

    TweenSystem();
    void lateUpdate(Engine& e) override;
    void sceneChanged(Engine&) override;
    int order() const override { return 20; }  // after animation (10): tweens may override poses

    /// Live named-parameter tweens.
    size_t paramCount() const { return params_.size(); }
    /// Chained tweens that exist (waiting or running).
    size_t chainCount() const { return activeChains_.size(); }

    // --- used by ParamTween and ChainTween ---
    void addParam(ParamTween& t) { params_.add(&t); }
    void removeParam(ParamTween& t) { params_.remove(&t); }
    ChainTween startChain(Engine& e, ChainTweenRecord::Kind kind, float time);
    ChainTweenRecord* chain(uint32_t index, uint32_t gen);
    void freeChain(uint32_t index);
    template <class F>
    void forEachChain(F&& f) {
        for (uint32_t i : activeChains_)
            if (records_[i].alive) f(i, records_[i]);
    }

private:
    void stepChain(ChainTweenRecord& r, float dt, int64_t frame, uint32_t index);
    void beginChain(ChainTweenRecord& r);
    void applyChain(ChainTweenRecord& r, float pct);
    void compactChains();

    SlotList<ParamTween> params_;
    std::deque<ChainTweenRecord> records_;  // stable addresses (callbacks may start tweens mid-walk)
    std::vector<uint32_t> free_;        // reusable record indices
    std::vector<uint32_t> activeChains_;  // indices of live records (dead ones removed after a walk)
    bool walking_ = false;
    bool dirty_ = false;
};

}  // namespace mk
