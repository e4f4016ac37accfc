/*
 * Multiplies alpha and ANDs the flags from the object up towards the root, so two groups at 0.5
 * leave 0.25.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace mk {

GroupState groupStateOf(const GameObject& obj) {
    GroupState s;
    for (const GameObject* g = &obj; g; g = g->parent()) {
        bool stop = false;
        g->forEachComponent<CanvasGroup>([&](CanvasGroup* cg) {
            if (!cg->enabled()) return;
            s.alpha *= clamp01(cg->alpha);
            s.interactable = s.interactable && cg->interactable;
            s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
            stop = stop || cg->ignoreParentGroups;
        });
        // Tested after the object's own groups, so all its enabled ones count.
        if (stop) break;
    }
    return s;
}

}  // namespace mk
