#include "game/game.h"

namespace mk::game {

// Registers the mission components with the data registry (filled as they are written).
void registerMission() {}

}  // namespace mk::game
