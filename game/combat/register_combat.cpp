#include "game/combat/enemy.h"
#include "game/game.h"

namespace mk::game {

// Registers the combat components with the data registry (filled as they are written).
void registerCombat() {
    registerEnemies();
}

}  // namespace mk::game
