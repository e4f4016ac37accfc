#include "game/game.h"

namespace mk::game {

// Registers the menus components with the data registry (filled as they are written).
void registerMenus() {}

}  // namespace mk::game
