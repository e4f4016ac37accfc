#include "game/core/canvas_popup.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/core/reuse_pool.h"

namespace mk {

GameObject* instantiateOnCanvas(Engine& engine, const TemplateRef& popup) {
    if (popup.empty()) return nullptr;
    // Taken as a root and then put under the canvas, exactly as a new one is placed: a pop-up
    // handed out again gets the same place, and is drawn over what the canvas holds.
    GameObject* g = ReusePool::of(engine).take(popup.name, Vec3{}, Quat{});
    if (!g) return nullptr;
    if (GameObject* canvas = engine.findWithTag("Canvas")) g->setParent(canvas, true);
    g->forEachComponent<AudioSource>([](AudioSource* s) { s->play(); });
    return g;
}

void reserveOnCanvas(Engine& engine, const TemplateRef& popup, size_t most) {
    if (popup.empty()) return;
    ReusePool& pool = ReusePool::of(engine);
    pool.reserve(popup.name, std::min(pool.count(popup.name) + 1, most));
    // Room under the canvas for the pop-ups shown at once (a few kinds, up to `most` each), so
    // that showing one does not grow the canvas's list of children.
    if (GameObject* canvas = engine.findWithTag("Canvas"))
        canvas->reserveChildren(static_cast<size_t>(canvas->childCount()) + 3 * most);
}

}  // namespace mk
