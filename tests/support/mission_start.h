#pragma once
// Starts a real mission scene in a test as the app's --scene start does: the shop's choices are
// set, the scene is loaded and runs 0.2 s (30 Hz) until the player's rig holds its gun.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/combat/rifle/gun_handdle.h"
#include "game/mission/direct_start.h"

namespace mk::test {

inline void runAt30Hz(Engine& engine, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30.f + 0.5f); ++i) engine.frame(1.f / 30.f);
}

/// False (with the reasons added as test failures) when the scene did not start.
inline bool startMission(Engine& engine, const char* scene, const char* mode, int level, int gun) {
    std::string why;
    if (!game::prepareDirectStart(engine, {scene, mode, level, gun}, why)) {
        ADD_FAILURE() << why;
        return false;
    }
    engine.scenes().loadNow(engine.scenes().buildIndexOf(scene));
    runAt30Hz(engine, 0.2f);
    if (!engine.findObjectOfType<GunHanddle>()) {
        for (auto& l : Log::last(6)) ADD_FAILURE() << l;
        return false;
    }
    return true;
}

}  // namespace mk::test
