#include "game/game.h"

namespace mk::game {

// Registers the presentation components with the data registry.
void registerPresentation() {}

}  // namespace mk::game
