#include "game/game.h"

namespace mk::game {

// Registers the results components with the data registry (filled as they are written).
void registerResults() {}

}  // namespace mk::game
