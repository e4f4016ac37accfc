/*
 * Turns the world position of a shooter into a bar on the screen's edge and fades it. Show
 * projects the direction onto the view's right and up axes, finds the spot on an inner rectangle,
 * slides it off panels and restarts the clock. update then lowers the alpha from that clock until
 * the bar is hidden. There is one bar, so a new hit replaces the mark of the last one.
 */
#include "game/combat/damage/hit_direction_marker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace mk {

namespace {
constexpr float kPiF = 3.14159265f;
}

Transform* HitDirectionMarker::view() const {
    if (Transform* v = View.get()) return v;
    GameObject* cam = gameObject().engine().findWithTag("MainCamera");
    return cam ? &cam->transform() : nullptr;
}

void HitDirectionMarker::start() {
    if (Image* img = Arrow.get()) {
        // The scene's own alpha becomes the fade's starting value; a fully transparent image would
        // never show, so the default is kept for it.
        alpha_ = img->color.a > 0.f ? img->color.a : alpha_;
        img->gameObject().setActive(false);
    }
}

bool HitDirectionMarker::showing() const {
    return gameObject().engine().time().unscaledTime - shownAt_ < showTime;
}

void HitDirectionMarker::Show(Vec3 source) {
    Image* img = Arrow.get();
    Transform* v = view();
    if (!img || !v) return;
    const Vec3 d = source - v->position();
    // Depth along the view is dropped. A shooter 10 to the right and 10 below gives atan2(-10, 10)
    // = -45, stored as 315.
    const float x = dot(d, v->right()), y = dot(d, v->up());
    // Straight ahead has no side: mark the top edge.
    angle_ = (std::fabs(x) + std::fabs(y) < 1e-4f * std::max(d.length(), 1e-3f)) ? 90.f
                                                                                  : std::atan2(y, x) * 180.f / kPiF;
    if (angle_ < 0.f) angle_ += 360.f;

    auto* rt = img->gameObject().getComponent<RectTransform>();
    auto* area = gameObject().getComponent<RectTransform>();
    if (rt && area) {
        const Vec2 half = area->size() * 0.5f;
        // Half the thickness is taken off because the position is the bar's centre. A 1920 x 1080
        // area with the default margin and thickness gives rx 928 and ry 508; at 45 degrees the
        // top edge is met first, at (508, 508).
        const float rx = std::max(half.x - margin - thickness * 0.5f, 1.f);
        const float ry = std::max(half.y - margin - thickness * 0.5f, 1.f);
        const float c = std::cos(angle_ * kPiF / 180.f), s = std::sin(angle_ * kPiF / 180.f);
        // Out from the centre along the angle until the first edge of the inner rectangle.
        const float reach = std::min(std::fabs(c) > 1e-6f ? rx / std::fabs(c) : 1e9f,
                                     std::fabs(s) > 1e-6f ? ry / std::fabs(s) : 1e9f);
        // Cross-multiplied form of |c| / rx >= |s| / ry, so it picks the edge that limited reach
        // without dividing by zero.
        const bool sideEdge = std::fabs(c) * ry >= std::fabs(s) * rx;
        const Vec2 size = sideEdge ? Vec2{thickness, length} : Vec2{length, thickness};
        Vec2 at{c * reach, s * reach};
        // Off the HUD's panels: slide along the edge toward its middle until clear.
        float& along = sideEdge ? at.y : at.x;
        const Vec2 middle = area->canvasRect().center();
        constexpr float kStep = 4.f;
        // Snapping to 0 within one step ends the loop even when the middle is covered too: 10, 6,
        // 2, 0.
        while (along != 0.f && touchesPanel(middle + at, size))
            along = std::fabs(along) <= kStep ? 0.f : along - std::copysign(kStep, along);
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(at);
    }
    shownAt_ = gameObject().engine().time().unscaledTime;
    img->color.a = alpha_;
    img->gameObject().setActive(true);
}

bool HitDirectionMarker::touchesPanel(Vec2 centre, Vec2 size) const {
    const GameObject* hud = gameObject().parent();
    if (!hud || keepClear.empty()) return false;
    // Clearance is added on every side: a 140 x 16 bar with clearance 8 is tested as 156 x 32.
    const Vec2 half = size * 0.5f + Vec2{clearance, clearance};
    const Rect bar{centre.x - half.x, centre.y - half.y, half.x * 2.f, half.y * 2.f};
    bool touches = false;
    auto check = [&](GameObject& g) {
        // Stopping once touches is set keeps a later, distant descendant from overwriting it with
        // false.
        if (touches || !g.activeInHierarchy()) return;
        if (const auto* r = g.getComponent<RectTransform>()) touches = !Rect::intersect(bar, r->canvasRect()).empty();
    };
    for (const std::string& name : keepClear) {
        GameObject* panel = hud->findChild(name);
        if (!panel || !panel->activeInHierarchy()) continue;
        check(*panel);
        panel->forEachDescendant(check);
        if (touches) return true;
    }
    return false;
}

void HitDirectionMarker::update() {
    Image* img = Arrow.get();
    if (!img || !img->gameObject().activeSelf()) return;
    const float age = static_cast<float>(gameObject().engine().time().unscaledTime - shownAt_);
    // Tested before the division, so a showTime of 0 hides the bar instead of dividing by zero.
    if (age >= showTime) {
        img->gameObject().setActive(false);
        return;
    }
    img->color.a = alpha_ * (1.f - age / showTime);
}

}  // namespace mk
