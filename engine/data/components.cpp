#include "engine/data/components.h"

namespace mk {

void registerEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
#ifdef MK_DATA_HAS_PHYSICS
    registerPhysicsComponents();
#endif
#ifdef MK_DATA_HAS_ANIM
    registerAnimComponents();
#endif
#ifdef MK_DATA_HAS_AUDIO
    registerAudioComponents();
#endif
#ifdef MK_DATA_HAS_TWEEN
    registerTweenComponents();
#endif
#ifdef MK_DATA_HAS_RENDER
    registerRenderComponents();
#endif
#ifdef MK_DATA_HAS_UI
    registerUiComponents();
#endif
}

}  // namespace mk
