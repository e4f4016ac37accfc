#pragma once
/// Work the game does behind the splash screen (making its assets). The splash loads the menu
/// only once every piece of it is done; a game started directly in a scene has none.

#include "engine/core/engine.h"

namespace mk {

/// One piece of start-up work, as an engine system (so it can also act at frame boundaries).
class StartupWork : public EngineSystem {
public:
    /// True once the work is finished and its results are in place. Main thread.
    virtual bool done() const = 0;
};

/// True unless the engine has a StartupWork system that is still busy.
bool startupWorkDone(Engine& engine);

}  // namespace mk
