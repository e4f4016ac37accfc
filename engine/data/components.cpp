/*
 * Calls the six module registrations in a fixed order, and does nothing from the second call on.
 */
#include "engine/data/components.h"

namespace mk {

void registerEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerPhysicsComponents();
    registerAnimComponents();
    registerAudioComponents();
    registerTweenComponents();
    registerRenderComponents();
    registerUiComponents();
}

}  // namespace mk
