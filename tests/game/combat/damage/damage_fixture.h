#pragma once
// The mission scene of the mission tests plus what damage needs: the game's registrations, a
// template library with small dead bodies, a score counter and soldiers with damage components.

#include "engine/audio/audio_system.h"
#include "engine/data/components.h"
#include "engine/data/templates.h"
#include "game/assets/assets.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/damage/score_manager.h"
#include "game/assets/assets.h"
#include "game/game.h"
#include "tests/game/mission/mission_fixture.h"

namespace mk::test {

class Damage : public Mission {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            AudioSystem::setForceSilent(true);  // no sound card needed
            registerEngineComponents();
            game::registerAll();
            game::registerAssets(engine);  // the shipped pop-ups name the kit's sprites and sounds
            registered = true;
        }
        Mission::SetUp();
        game::registerAssets(engine);  // the shipped soldier carries a rifle and sounds of the kit
        lib = &TemplateLibrary::of(engine);
        lib->setContentDir(MK_CONTENT_DIR);
        // A two-bone stand-in: enough to see the pose copy and which body was chosen.
        for (const char* n : {"Body0", "Body1", "Body2"})
            lib->addSource(n, std::string(R"({"name": ")") + n +
                                  R"(", "children": [{"name": "Hips", "children": [{"name": "Spine"}]}, {"name": "Extra"}]})");
    }

    /// Builds the mission (one level of n soldiers) with damage components and a score counter.
    void buildSoldiers(int n, std::vector<std::string> bodies = {"Body0", "Body1", "Body2"}) {
        build({{120, n}});
        score = engine.createObject("Score")->addComponent<ScoreManager>();
        GameObject* enemies = levels[0]->gameObject().findChild("Enemies");
        for (int i = 0; i < enemies->childCount(); ++i) {
            GameObject* s = enemies->child(i);
            GameObject* hips = engine.createObject("Hips", s);
            hips->transform().setLocalPosition({0, 1, 0});
            engine.createObject("Spine", hips)->transform().setLocalEulerAngles({30, 0, 0});
            auto* dm = s->addComponent<DamageManager>();
            for (auto& b : bodies) dm->deadbody.push_back({b});
            soldiers.push_back(dm);
        }
        frames(2);
    }

    TemplateLibrary* lib = nullptr;
    ScoreManager* score = nullptr;
    std::vector<DamageManager*> soldiers;
};

}  // namespace mk::test
