#include "game/game.h"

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

}  // namespace mk::game
