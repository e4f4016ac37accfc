#include "game/core/canvas_popup.h"

#include "engine/core/engine.h"
#include "engine/data/templates.h"

namespace mk {

GameObject* instantiateOnCanvas(Engine& engine, const TemplateRef& popup) {
    if (popup.empty()) return nullptr;
    GameObject* g = Templates::instantiate(engine, popup.name, Vec3{}, Quat{});
    if (!g) return nullptr;
    if (GameObject* canvas = engine.findWithTag("Canvas")) g->setParent(canvas, true);
    return g;
}

}  // namespace mk
