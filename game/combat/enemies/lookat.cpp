#include "game/combat/enemies/lookat.h"

namespace mk {

void lookat::update() {
    Transform* t = Target.get();
    if (!t) return;
    // A target standing exactly on the object has no direction to face: keep the last one.
    if ((t->position() - transform().position()).lengthSq() < 1e-12f) return;
    transform().lookAt(*t);
}

}  // namespace mk
