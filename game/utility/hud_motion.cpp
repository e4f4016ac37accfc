/*
 * Animates HUD objects in lateUpdate, working out each pose from the unscaled time since a stored
 * start, so a long frame causes no drift. A PopBanner alternates between running and resting:
 * reused wakes it, lateUpdate restarts its clock on a later frame and finally releases the object
 * to the ReusePool.
 */
#include "game/utility/hud_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"

namespace mk {

void PopBanner::awake() {
    // Taken before lateUpdate starts overwriting scale and alpha, so that reused can restore them.
    scale_ = transform().localScale();
    if (CanvasGroup* g = gameObject().getComponent<CanvasGroup>()) alpha_ = g->alpha;
}

void PopBanner::start() {
    if (!resting_) born_ = gameObject().engine().time().unscaledTime;
}

void PopBanner::reused() {
    // A new banner shows its first frame as the template made it and starts the next frame.
    resting_ = false;
    shownIn_ = gameObject().engine().time().frameCount;
    transform().setLocalScale(scale_);
    if (CanvasGroup* g = gameObject().getComponent<CanvasGroup>()) g->alpha = alpha_;
}

void PopBanner::lateUpdate() {
    if (resting_) return;
    Engine& e = gameObject().engine();
    if (shownIn_ >= 0) {
        if (e.time().frameCount == shownIn_) return;
        shownIn_ = -1;
        born_ = e.time().unscaledTime;
    }
    const float age = static_cast<float>(e.time().unscaledTime - born_);
    if (age >= lifetime) {
        // Set before the release, so a further lateUpdate returns early instead of releasing
        // twice.
        resting_ = true;  // until it is shown again (destroyed, when not the pool's)
        ReusePool::of(e).release(&gameObject());
        return;
    }
    // With grow at 0.25, an age of 0.125 s gives scale 0.75; a grow of 0 skips the division and
    // shows full size.
    const float s = grow > 0.f ? 0.5f + 0.5f * std::min(age / grow, 1.f) : 1.f;
    transform().setLocalScale({s, s, 1.f});
    if (CanvasGroup* g = gameObject().getComponent<CanvasGroup>())
        g->alpha = fade > 0.f ? std::clamp((lifetime - age) / fade, 0.f, 1.f) : 1.f;
}

void HintBob::onEnable() {
    // Home is stored only once, because a later activation may find the object in mid-nudge and
    // would shift the resting point.
    if (!haveHome_) {
        home_ = transform().localPosition();
        haveHome_ = true;
    }
    since_ = gameObject().engine().time().unscaledTime;
}

void HintBob::lateUpdate() {
    const float t = static_cast<float>(gameObject().engine().time().unscaledTime - since_);
    // The factor runs from 0 to amplitude and never goes negative. At speed 1.5 it starts at 0 and
    // peaks after a third of a second.
    const float k = amplitude * 0.5f * (1.f - std::cos(t * speed * 6.2831853f));
    transform().setLocalPosition(home_ + Vec3{direction.x * k, direction.y * k, 0.f});
}

}  // namespace mk
