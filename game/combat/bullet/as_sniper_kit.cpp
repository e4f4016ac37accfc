/*
 * Fetches the kit from the engine, creating it only when absent, and overwrites its environment
 * each time a manager awakes.
 */
#include "game/combat/bullet/as_sniper_kit.h"

#include "engine/core/engine.h"

namespace mk {

AS_SniperKit& AS_SniperKit::of(Engine& engine) {
    return *engine.systemOr<AS_SniperKit>([] { return std::make_unique<AS_SniperKit>(); });
}

void AS_SniperManager::awake() {
    Engine& engine = gameObject().engine();
    AS_SniperKit::of(engine).Environment = Ref<AS_Environment>(engine.findObjectOfType<AS_Environment>());
}

}  // namespace mk
