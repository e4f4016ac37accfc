#include "game/game.h"

namespace mk::game {

// Registers the presentation components with the data registry (filled as they are written).
void registerPresentation() {}

}  // namespace mk::game
