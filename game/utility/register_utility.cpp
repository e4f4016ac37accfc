/*
 * Makes the utility components and their tunable fields known to the data registry by name. No
 * methods are bound, because these components work through their overridden lifecycle calls.
 */
#include "engine/data/type_builder.h"
#include "engine/ui/slider.h"
#include "game/game.h"
#include "game/utility/hud_motion.h"
#include "game/utility/scene_helpers.h"
#include "game/utility/world_bar.h"

namespace mk::game {

// Registers the utility components with the data registry.
void registerUtility() {
    // The fill's renderer is not a field: WorldBar finds it on the fill's own object at run time.
    registerType<WorldBar>("WorldBar")
        .field("bar", &WorldBar::bar)
        .field("fill", &WorldBar::fill)
        .field("width", &WorldBar::width);
    registerType<PopBanner>("PopBanner")
        .field("lifetime", &PopBanner::lifetime)
        .field("grow", &PopBanner::grow)
        .field("fade", &PopBanner::fade);
    registerType<HintBob>("HintBob")
        .field("direction", &HintBob::direction)
        .field("amplitude", &HintBob::amplitude)
        .field("speed", &HintBob::speed);
    // It has no settings; its whole effect happens in awake.
    registerType<HideAfterCreation>("HideAfterCreation");
    registerType<CameraDrift>("CameraDrift")
        .field("yawRange", &CameraDrift::yawRange)
        .field("period", &CameraDrift::period)
        .field("bob", &CameraDrift::bob);
}

}  // namespace mk::game
