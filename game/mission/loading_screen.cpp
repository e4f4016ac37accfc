#include "game/mission/loading_screen.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/mission/splash.h"

namespace mk {

std::string LoadingScreen::sceneFor(GAME_MODE mode) {
    switch (mode) {
        case GAME_MODE::Sniper: return "GameSniper";
        case GAME_MODE::Assault: return "GameAssault";
    }
    return "Menu";
}

void LoadingScreen::onEnable() {
    UIScreen::onEnable();
    GameManager::setStatus(GAME_STATUS::GAME_PLAY);
}

void LoadingScreen::start() { startRoutine(load()); }

Routine LoadingScreen::load() {
    GameManager* gm = GameManager::Instance();
    sceneName = sceneFor(gm ? gm->GameMode : GAME_MODE::Sniper);
    SceneManager& scenes = gameObject().engine().scenes();
    async = scenes.loadSceneAsync(sceneName);
    if (!async) co_return;
    std::shared_ptr<AsyncOperation> op = async;
    // A refused or failed load never completes; it has said why in the log, so stop waiting.
    // The wait is a named local, not a temporary of the co_await: GCC 12 destroys temporaries of
    // a co_await expression twice when the routine is aborted while suspended there (the menu
    // scene going away does that), which would release the captured handle twice.
    auto loaded = waitUntil([op] { return op->isDone() || op->failed(); });
    co_await loaded;
    if (op->failed()) co_return;
    Log::info("Loading complete");
    GameManager::setStatus(GAME_STATUS::GAME_PLAY);
    scenes.loadScene(sceneName);
}

void LoadingScreen::update() {
    const float progress = async ? async->progress() : 0.f;
    if (Text* t = loadingPercentageText.get()) t->text = Splash::percentText(progress + 0.1f);
}

}  // namespace mk
