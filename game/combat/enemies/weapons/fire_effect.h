#pragma once
/// The particle looks of enemy fire, set up on the object's emitter by kind:
///   "muzzle"     a large, bright flash (seen through the scope from the player's hill, well
///                before the round arrives)
///   "smoke"      the grey trail a rocket leaves while it flies (looping)
///   "fireball"   the orange burst of a blast
///   "blastsmoke" the dark cloud that rises after it
///   "wrecksmoke" the black smoke over a destroyed vehicle (looping)
///   "impact"     the dust a round throws up where it strikes
/// A pooled effect starts again from its first particle each time it is used again. Scene
/// utility placed by effect templates; main thread only.

#include <string>

#include "engine/core/component.h"
#include "game/core/reuse_pool.h"

namespace mk {

class FireEffect : public Component, public Reusable {
public:
    std::string_view typeName() const override { return "FireEffect"; }
    std::string kind = "muzzle";  ///< see the header comment
    float size = 1;               ///< scale of the particles

    void awake() override;
    void reused() override;
};

}  // namespace mk
