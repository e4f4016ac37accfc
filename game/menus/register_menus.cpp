#include "game/game.h"

namespace mk::game {

// Registers the menus components with the data registry.
void registerMenus() {}

}  // namespace mk::game
