/*
 * Turns a bar toward the last camera every late update, then resizes, shifts and recolours its
 * fill only when the slider's normalized value has changed.
 */
#include "game/utility/world_bar.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/ui/slider.h"

namespace mk {

void WorldBar::lateUpdate() {
    // Face the camera that is drawn last (the bullet camera while it flies, else the scope).
    const auto& cams = RenderWorld::of(gameObject().engine()).cameras();
    if (!cams.empty()) {
        const Vec3 to = transform().position() - cams.back()->transform().position();
        // A camera at the bar's own position gives no direction to look along, so the old rotation
        // stays.
        if (to.lengthSq() > 1e-6f) transform().setRotation(Quat::lookRotation(to, Vec3::up()));
    }
    const Slider* s = bar.get();
    Transform* f = fill.get();
    if (!s || !f) return;
    const float n = s->normalizedValue();
    // shown_ starts at -1, outside the normalized range, so the first value gets drawn.
    if (n == shown_) return;
    shown_ = n;
    Vec3 scale = f->localScale();
    scale.x = width * n > 1e-4f ? width * n : 1e-4f;
    f->setLocalScale(scale);
    Vec3 p = f->localPosition();
    // With width 2 and n 0.25, the fill is 0.5 long and centred at -0.75, which keeps its left end
    // at -1.
    p.x = -0.5f * width * (1.f - n);
    f->setLocalPosition(p);
    if (!fillRenderer_) fillRenderer_ = Ref<MeshRenderer>(f->gameObject().getComponent<MeshRenderer>());
    if (MeshRenderer* r = fillRenderer_.get()) r->setColor(Color{1.f - n, 0.25f + 0.6f * n, 0.1f, 1.f});
}

}  // namespace mk
