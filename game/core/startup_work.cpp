/*
 * Lets callers poll start-up work; an engine without any counts as done.
 */
#include "game/core/startup_work.h"

namespace mk {

bool startupWorkDone(Engine& engine) {
    const StartupWork* w = engine.system<StartupWork>();
    return !w || w->done();
}

}  // namespace mk
