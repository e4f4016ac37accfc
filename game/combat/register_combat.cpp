#include "game/game.h"

namespace mk::game {

// Registers the combat components with the data registry (filled as they are written).
void registerCombat() {}

}  // namespace mk::game
