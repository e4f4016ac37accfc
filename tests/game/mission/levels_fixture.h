#pragma once
// A mode's levels template as the mission scene builds it (every level inactive under
// "Levels"), on an engine with the game's components and asset kit and a physics world, for the
// tests that compare the shipped missions with their briefings.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/data/templates.h"
#include "engine/physics/physics_world.h"
#include "game/assets/assets.h"
#include "game/game.h"

namespace mk::test {

class MissionLevels : public ::testing::Test {
protected:
    explicit MissionLevels(std::string levelsTemplate) : template_(std::move(levelsTemplate)) {}
    Engine engine;
    void SetUp() override {
        Log::clear();
        Log::setEcho(false);
        AudioSystem::setForceSilent(true);
        registerEngineComponents();
        game::registerAll();
        TemplateLibrary::of(engine).setContentDir(MK_CONTENT_DIR);
        game::registerAssets(engine);
        PhysicsWorld::of(engine);
    }
    void TearDown() override { Log::resetEcho(); }

    /// The levels object, built on first use (nullptr, with the load's errors as failures, when
    /// the template does not load).
    GameObject* levels() {
        if (!levels_) {
            levels_ = Templates::instantiate(engine, template_);
            if (!levels_)
                for (const std::string& line : Log::last(3)) ADD_FAILURE() << line;
        }
        return levels_;
    }

private:
    std::string template_;
    GameObject* levels_ = nullptr;
};

}  // namespace mk::test
