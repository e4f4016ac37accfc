#include "game/mission/hud_mirror.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/core/options.h"

namespace mk {

namespace {

bool stretchedAcross(const RectTransform& rt) { return rt.anchorMin().x != rt.anchorMax().x; }
bool onTheTopRow(const RectTransform& rt) { return rt.anchorMin().y == 1.f && rt.anchorMax().y == 1.f; }

// Mirrors the pinned elements below g; a stretched layer (the hints, the scope) is looked into.
void mirrorBelow(GameObject& g) {
    for (int i = 0; i < g.childCount(); ++i) {
        GameObject& c = *g.child(i);
        RectTransform* rt = c.getComponent<RectTransform>();
        if (!rt) continue;
        if (stretchedAcross(*rt)) mirrorBelow(c);
        else if (!onTheTopRow(*rt)) HudMirror::mirror(*rt);
    }
}

}  // namespace

void HudMirror::mirror(RectTransform& rt) {
    const Vec2 lo = rt.anchorMin(), hi = rt.anchorMax();
    if (lo.x != hi.x) return;  // stretched across
    rt.setAnchors({1.f - hi.x, lo.y}, {1.f - lo.x, hi.y});
    const Vec2 p = rt.pivot();
    rt.setPivot({1.f - p.x, p.y});
    const Vec2 at = rt.anchoredPosition();
    rt.setAnchoredPosition({-at.x, at.y});
    // A piece set off to one side of the element's centre (a hint's label beside its hand)
    // goes to the other side with it, or it would point back off the screen's edge.
    GameObject& g = rt.gameObject();
    for (int i = 0; i < g.childCount(); ++i) {
        RectTransform* c = g.child(i)->getComponent<RectTransform>();
        if (!c || c->anchorMin().x != 0.5f || c->anchorMax().x != 0.5f || c->pivot().x != 0.5f) continue;
        const Vec2 off = c->anchoredPosition();
        if (off.x != 0.f) c->setAnchoredPosition({-off.x, off.y});
    }
}

void HudMirror::update() {
    const bool want = PlayerOptions::of(gameObject().engine()).flag("leftHanded");
    if (want == mirrored_) return;
    mirrored_ = want;
    mirrorBelow(gameObject());
}

}  // namespace mk
