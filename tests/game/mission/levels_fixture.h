#pragma once
// A mode's levels template as the mission scene builds it (every level inactive under
// "Levels"), on an engine with the game's components and asset kit and a physics world, for the
// tests that compare the shipped missions with their briefings.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/data/templates.h"
#include "engine/physics/physics_world.h"
#include "game/assets/assets.h"
#include "game/game.h"
#include "game/mission/wave_handler.h"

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

    /// Level `mission` of the levels object, activated (its creation step counts its enemies);
    /// nullptr, with a failure naming the mission, when there is no such level.
    GameObject* activeLevel(int mission) {
        GameObject* lv = levels() ? levels()->findChild("Level " + std::to_string(mission)) : nullptr;
        if (!lv) {
            ADD_FAILURE() << "mission " << mission << " has no level object";
            return nullptr;
        }
        lv->setActive(true);
        return lv;
    }

private:
    std::string template_;
    GameObject* levels_ = nullptr;
};

/// What a level's wave handler ("Waves") releases: the groups that hold enemies (waves), the
/// latest delay and whether the third group is used. Every fault goes to `bad`: a group never
/// released, an entry that is not there, an enemy already on the field or in two groups, and an
/// enemy waiting inactive (in `waiting`) that no group releases.
struct WaveCheck {
    int waves = 0;
    float lastWave = 0;
    bool thirdGroup = false;
};

inline WaveCheck checkWaves(GameObject& lv, std::set<const GameObject*> waiting, std::ostream& bad) {
    WaveCheck w;
    if (GameObject* wv = lv.findChild("Waves"))
        if (auto* wh = wv->getComponent<WaveHandler>()) {
            const std::vector<Ref<GameObject>>* groups[] = {&wh->EnemiesGroup1, &wh->EnemiesGroup2, &wh->EnemiesGroup3};
            const float waits[] = {wh->WaitTimeGroup1, wh->WaitTimeGroup2, wh->WaitTimeGroup3};
            for (int g = 0; g < 3; ++g) {
                if (groups[g]->empty()) continue;
                if (waits[g] <= 0) bad << " group " << g + 1 << " is never released;";
                if (g == 2) w.thirdGroup = true;
                ++w.waves;
                w.lastWave = std::max(w.lastWave, waits[g]);
                for (const Ref<GameObject>& r : *groups[g]) {
                    const GameObject* o = r.get();
                    if (!o) bad << " group " << g + 1 << " names an enemy that is not there;";
                    else if (!waiting.erase(o))
                        bad << " " << o->name() << " is in group " << g + 1 << " but already on the field (or in two groups);";
                }
            }
        }
    for (const GameObject* o : waiting) bad << " " << o->name() << " waits inactive but no wave releases it;";
    return w;
}

}  // namespace mk::test
