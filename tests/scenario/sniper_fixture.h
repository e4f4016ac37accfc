#pragma once
// The real GameSniper scene, headless, with its 36 missions as they ship, started directly as
// --scene GameSniper --mode sniper --level N does.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/enemies/enemy.h"
#include "game/core/game_manager.h"
#include "game/assets/assets.h"
#include "game/game.h"
#include "game/mission/direct_start.h"
#include "game/mission/level.h"
#include "tests/support/quiet_game.h"

namespace mk::test {

class SniperMission : public ::testing::Test {
protected:
    Engine engine;
    static constexpr float kDt = 1.f / 30.f;

    void SetUp() override {
        setUpQuietGame(engine);
    }

    void TearDown() override { Log::resetEcho(); }

    /// Starts mission n of Sniper mode with gun 1; false (with a failure) when it cannot.
    bool startMission(int n) {
        std::string why;
        if (!game::prepareDirectStart(engine, {"GameSniper", "sniper", n, 1}, why)) {
            ADD_FAILURE() << why;
            return false;
        }
        engine.scenes().loadNow(engine.scenes().buildIndexOf("GameSniper"));
        run(0.1f);
        if (!level()) {
            for (auto& l : Log::last(6)) ADD_FAILURE() << l;
            return false;
        }
        return true;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) engine.frame(kDt);
    }
    GameObject* level() {
        GameManager* gm = GameManager::Instance();
        if (!gm) return nullptr;
        GameObject* g = engine.findByPath("Levels/Level " + std::to_string(gm->currentLevel));
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    GameObject* soldier(const char* name) {
        GameObject* lv = level();
        return lv ? lv->find(std::string("Enemies/") + name) : nullptr;
    }
};

}  // namespace mk::test
