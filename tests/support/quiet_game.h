#pragma once
// The real game set up for a test: no log echo, no sound card, progress in memory, the game's
// components, content and asset kit (the same start-up as the app's).

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/game.h"

namespace mk::test {

inline void setUpQuietGame(Engine& engine) {
    Log::setEcho(false);
    AudioSystem::setForceSilent(true);
    engine.prefs().openInMemory();
    game::setUpGame(engine, MK_CONTENT_DIR);
}

}  // namespace mk::test
