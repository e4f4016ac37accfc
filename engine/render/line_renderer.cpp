/*
 * Keeps the line registered with its engine's render world while it is enabled, and converts its
 * points to world space on request.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/render_world.h"

namespace mk {

// No range check: i must be below positionCount().
Vec3 LineRenderer::worldPoint(size_t i) const {
    return useWorldSpace ? positions[i] : transform().transformPoint(positions[i]);
}

void LineRenderer::onEnable() { RenderWorld::of(gameObject().engine()).add(*this); }
void LineRenderer::onDisable() { RenderWorld::of(gameObject().engine()).remove(*this); }

}  // namespace mk
