#include "game/game.h"

namespace mk::game {

// Registers the utility components with the data registry.
void registerUtility() {}

}  // namespace mk::game
