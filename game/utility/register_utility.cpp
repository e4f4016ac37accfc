#include "game/game.h"

namespace mk::game {

// Registers the utility components with the data registry (filled as they are written).
void registerUtility() {}

}  // namespace mk::game
