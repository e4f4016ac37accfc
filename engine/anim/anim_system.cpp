#include "engine/anim/anim_system.h"

namespace mk {

AnimSystem& AnimSystem::of(Engine& e) {
    return *e.systemOr<AnimSystem>([] { return std::make_unique<AnimSystem>(); });
}

AnimSystem::AnimSystem()
    : animations_(&Animation::animSlot_),
      animators_(&Animator::animSlot_),
      particles_(&ParticleSystem::animSlot_) {
    animations_.reserve(128);
    particles_.reserve(64);
}

void AnimSystem::lateUpdate(Engine& e) {
    const float dt = e.time().frameDelta;
    // A thousand soldiers do not fit the cache: each one's data is asked for three soldiers
    // ahead, in the order the reads depend on one another.
    animations_.forEachAhead(3, [&](Animation& a) { a.advance(dt); },
                             [](const Animation& a, size_t ahead) { a.warm(static_cast<int>(ahead)); });
    animators_.forEach([&](Animator& a) { a.advance(dt); });
    particles_.forEach([&](ParticleSystem& p) { p.simulate(dt); });
}

}  // namespace mk
