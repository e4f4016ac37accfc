#include "game/game.h"

#include "engine/data/components.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "engine/tween/tween_system.h"
#include "game/assets/assets.h"

namespace mk::game {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    registerCore();
    registerMission();
    registerCombat();
    registerMenus();
    registerResults();
    registerPresentation();
    registerUtility();
}

void setUpGame(Engine& engine, const std::string& contentDir, bool assetsBehindSplash) {
    if (!assetsBehindSplash) startAssetKit();  // on worker threads while the rest is set up
    registerEngineComponents();
    registerAll();
    TemplateLibrary::of(engine).setContentDir(contentDir);
    TweenSystem::of(engine);  // made now, not by the first tween (a result screen opening)
    for (const char* name : {"Splash", "Menu", "GameSniper", "GameAssault", "Widgets"}) addDataScene(engine, name);
    if (assetsBehindSplash)
        registerAssetsBehindSplash(engine);
    else
        registerAssets(engine);
}

}  // namespace mk::game
