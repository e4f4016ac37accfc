#pragma once
// The real game for a fuzz target: headless, silent, progress in memory, every game component
// registered and the content of content/ in use. Made once per fuzz process.

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_system.h"
#include "game/assets/assets.h"
#include "game/game.h"

namespace mk::fuzz {

inline Engine* newHeadlessGame() {
    Log::setEcho(false);
    AudioSystem::setForceSilent(true);
    // libFuzzer's comparison tables are shared by every thread, so makers running side by side
    // fight over them: eight threads took 10-12 s where one takes 1 s, past the unit timeout.
    game::setAssetMakerThreads(1);
    auto* e = new Engine();
    e->addSystem(std::make_unique<HeadlessPlatform>(1280, 720));
    UiSystem::of(*e);
    e->prefs().openInMemory();
    game::setUpGame(*e, MK_CONTENT_DIR);
    return e;
}

}  // namespace mk::fuzz
