#include "engine/data/type_builder.h"
#include "engine/ui/slider.h"
#include "game/game.h"
#include "game/utility/world_bar.h"

namespace mk::game {

// Registers the utility components with the data registry.
void registerUtility() {
    registerType<WorldBar>("WorldBar")
        .field("bar", &WorldBar::bar)
        .field("fill", &WorldBar::fill)
        .field("width", &WorldBar::width);
}

}  // namespace mk::game
