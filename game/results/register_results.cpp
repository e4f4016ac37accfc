#include "game/game.h"

namespace mk::game {

// Registers the results components with the data registry.
void registerResults() {}

}  // namespace mk::game
