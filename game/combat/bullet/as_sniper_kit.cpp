#include "game/combat/bullet/as_sniper_kit.h"

#include "engine/core/engine.h"

namespace mk {

void AS_SniperManager::awake() {
    AS_SniperKit::Environment = Ref<AS_Environment>(gameObject().engine().findObjectOfType<AS_Environment>());
}

}  // namespace mk
