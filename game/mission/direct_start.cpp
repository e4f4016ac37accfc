/*
 * Checks the command line's mission options and puts the game into the state a mission scene
 * expects. All option checks come before the first change, so a refusal leaves the engine
 * untouched. The mission's upper limit depends on the scene's level list, so a second function
 * tests it once the scene has loaded.
 */
#include "game/mission/direct_start.h"

#include "engine/core/engine.h"
#include "engine/data/templates.h"
#include "game/core/game_manager.h"
#include "game/core/init_preferences.h"
#include "game/mission/game_controller.h"

namespace mk::game {

bool prepareDirectStart(Engine& engine, const DirectStart& s, std::string& message) {
    const bool missionOptions = !s.mode.empty() || s.level != 0 || s.gun != 0;
    GAME_MODE sceneMode;
    if (s.scene == "GameSniper") {
        sceneMode = GAME_MODE::Sniper;
    } else if (s.scene == "GameAssault") {
        sceneMode = GAME_MODE::Assault;
    } else {
        if (missionOptions) {
            message = "--mode, --level and --gun start a mission: use them with --scene GameSniper or "
                      "--scene GameAssault";
            return false;
        }
        return true;
    }
    if (!s.mode.empty()) {
        const bool sniper = s.mode == "sniper";
        // The first half catches "sniper" with GameAssault, and any other word with GameSniper. An
        // unknown word with GameAssault passes it, as both sides are false, and is caught by the
        // second half.
        if (sniper != (sceneMode == GAME_MODE::Sniper) || (!sniper && s.mode != "assault")) {
            message = "--mode " + s.mode + " does not match the scene " + s.scene + " (use --mode " +
                      (sceneMode == GAME_MODE::Sniper ? "sniper" : "assault") + ")";
            return false;
        }
    }
    if (s.level < 0) {
        message = "--level " + std::to_string(s.level) + " is not a mission: missions count from 1";
        return false;
    }
    // 0 means not given and becomes gun 1 below, so only values such as -1 or 6 are refused.
    if (s.gun != 0 && (s.gun < 1 || s.gun > 5)) {
        message = "--gun " + std::to_string(s.gun) + " is not a gun: use 1 to 5";
        return false;
    }

    InitPreferences::run(engine.prefs());
    GameManager* gm = GameManager::Instance();
    // A manager that already exists is reused and its fields are overwritten below.
    if (!gm) gm = engine.createObject("GameManager")->addComponent<GameManager>();
    // The ad manager the menu scene would have brought (a later copy removes itself).
    Templates::instantiate(engine, "AdsManager");
    gm->GameMode = sceneMode;
    gm->currentLevel = s.level != 0 ? s.level : 1;
    gm->selectedGun = s.gun != 0 ? s.gun : 1;
    // Must be set before the scene loads: GameController::start sets no mission up under another
    // status.
    gm->gameStatus = GAME_STATUS::GAME_PLAY;
    return true;
}

bool checkDirectStartLevel(Engine&, const DirectStart& s, std::string& message) {
    // With no level given, or outside the two mission scenes, there is nothing to check.
    if (s.level == 0 || (s.scene != "GameSniper" && s.scene != "GameAssault")) return true;
    const GameController* c = GameController::current();
    // A scene without a controller counts as having no missions, so the request is refused.
    const size_t count = c ? c->levels.size() : 0;
    if (s.level >= 1 && static_cast<size_t>(s.level) <= count) return true;
    message = "--level " + std::to_string(s.level) + " is not a mission of " + s.scene + " (it has " +
              (count ? "missions 1 to " + std::to_string(count) : std::string("no missions")) + ")";
    return false;
}

}  // namespace mk::game
