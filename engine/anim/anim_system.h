#pragma once
/// The late-phase sampler of the anim module: advances and samples every live Animation and
/// Animator, then steps every live ParticleSystem, once per frame in game time (so all of it
/// stands still at time scale 0). Created on demand by the first component that needs it.

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/engine.h"
#include "engine/core/slot_list.h"

namespace mk {

class AnimSystem : public EngineSystem {
public:
    static AnimSystem& of(Engine& e);

    AnimSystem();
    void lateUpdate(Engine& e) override;
    int order() const override { return 10; }  // before tweens (20) and audio (50)

    size_t animationCount() const { return animations_.size(); }
    size_t animatorCount() const { return animators_.size(); }
    size_t particleSystemCount() const { return particles_.size(); }
    /// Calls f(ParticleSystem&) for every live particle system (the renderer draws them).
    template <class F>
    void forEachParticleSystem(F&& f) {
        particles_.forEach(f);
    }

    // --- used by the components ---
    void add(Animation& a) { animations_.add(&a); }
    void remove(Animation& a) { animations_.remove(&a); }
    void add(Animator& a) { animators_.add(&a); }
    void remove(Animator& a) { animators_.remove(&a); }
    void add(ParticleSystem& p) { particles_.add(&p); }
    void remove(ParticleSystem& p) { particles_.remove(&p); }

private:
    SlotList<Animation> animations_;
    SlotList<Animator> animators_;
    SlotList<ParticleSystem> particles_;
};

}  // namespace mk
