#pragma once
/// The menu scene's loading screen, registered as SCREEN_NAME::LOADING: loads the mission scene
/// of the chosen mode in the background and shows the progress ("10 %" at the start, "110 %"
/// once done). Showing it sets GAME_PLAY, which the mission's level controller relies on.
/// Main thread only.

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"
#include "game/core/game_status.h"
#include "game/core/ui_screen.h"

namespace mk {

class Text;

class LoadingScreen : public UIScreen {
public:
    std::string_view typeName() const override { return "LoadingScreen"; }

    // --- fields ---
    Ref<Text> loadingPercentageText;         ///< the progress text (scene data)
    std::shared_ptr<AsyncOperation> async;   ///< the running load, once started
    std::string sceneName;                   ///< the scene being loaded

    void onEnable() override;
    void start() override;
    void update() override;
    Routine load();

    /// "GameSniper", "GameAssault", or "Menu" for any other mode value.
    static std::string sceneFor(GAME_MODE mode);
};

}  // namespace mk
