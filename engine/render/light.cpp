/*
 * Keeps a light registered with its engine's render world from enable to disable.
 */
#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/render/render_world.h"

namespace mk {

void Light::onEnable() { RenderWorld::of(gameObject().engine()).add(*this); }
void Light::onDisable() { RenderWorld::of(gameObject().engine()).remove(*this); }

}  // namespace mk
