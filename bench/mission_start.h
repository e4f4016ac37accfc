#pragma once
// What the mission benches share: a quiet process (no log echo, no sound device) and the real
// mission scene started directly, as `--scene ... --level N` starts it.

#include <cstdio>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/game.h"
#include "game/mission/direct_start.h"

namespace bench {

inline void quiet() {
    mk::Log::setEcho(false);
    mk::AudioSystem::setForceSilent(true);
}

/// Sets the game up in `engine` (preferences in memory) and loads the scene of `start` with its
/// mission chosen. False, with a line on stderr naming `bench`, when the mission cannot start.
inline bool startMission(mk::Engine& engine, const mk::game::DirectStart& start, const char* bench) {
    engine.prefs().openInMemory();
    mk::game::setUpGame(engine, MK_CONTENT_DIR);
    std::string why;
    if (!mk::game::prepareDirectStart(engine, start, why)) {
        std::fprintf(stderr, "%s: %s\n", bench, why.c_str());
        return false;
    }
    engine.scenes().loadNow(engine.scenes().buildIndexOf(start.scene));
    return true;
}

}  // namespace bench
