#include "game/game.h"

namespace mk::game {

// Registers the core components with the data registry (filled as they are written).
void registerCore() {}

}  // namespace mk::game
