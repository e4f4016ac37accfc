/*
 * Works out UI rectangles on demand from anchors, pivot and size, with position and scale read
 * from the Transform. childFrame does one step from parent to child, and frameOf repeats it from
 * the top-most canvas down to the object. The rectangle and position getters convert the resulting
 * frame to canvas units or pixels. No result is cached, so a change shows up in the next query, at
 * the cost of a walk along the parent chain per call.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace mk {

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    const Vec3 old = transform().localPosition();
    // Keeps the Transform's z, which the layout does not use.
    transform().setLocalPosition({p.x, p.y, old.z});
}

// Leaves the pivot and the local scale alone, so a scaled element still differs from its parent's
// rectangle.
void RectTransform::stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    setAnchoredPosition({0, 0});
}

void RectTransform::pin(Vec2 anchorAndPivot, Vec2 size, Vec2 position) {
    // Sharing one point lines the element up inside its parent: {1, 1} puts its top-right corner
    // on the parent's top-right corner when position is zero.
    anchorMin_ = anchorMax_ = pivot_ = anchorAndPivot;
    sizeDelta_ = size;
    setAnchoredPosition(position);
}

UiFrame RectTransform::childFrame(const UiFrame& parent, const GameObject& child) {
    const auto* rt = child.getComponent<RectTransform>();
    if (!rt) {
        // The plain object's own position and scale play no part in the layout.
        UiFrame f = parent;  // a plain object passes its parent's rectangle on
        return f;
    }
    const Rect& P = parent.layout;
    const Vec2 a0{P.x + P.width * rt->anchorMin_.x, P.y + P.height * rt->anchorMin_.y};
    const Vec2 a1{P.x + P.width * rt->anchorMax_.x, P.y + P.height * rt->anchorMax_.y};
    // In a parent 400 wide at x 0, anchors 0..1 with sizeDelta -20 give a width of 380. With pivot
    // 0.5 and no offset the pivot point is 200, so the rectangle starts at 200 - 190 = 10.
    const Vec2 size = (a1 - a0) + rt->sizeDelta_;
    const Vec2 pos = rt->anchoredPosition();
    const Vec2 pivotPt{a0.x + (a1.x - a0.x) * rt->pivot_.x + pos.x,
                       a0.y + (a1.y - a0.y) * rt->pivot_.y + pos.y};
    UiFrame f;
    f.canvas = parent.canvas;
    f.layout = {pivotPt.x - size.x * rt->pivot_.x, pivotPt.y - size.y * rt->pivot_.y, size.x, size.y};
    // Scale about the pivot: canvas = parent(pivot + (p - pivot) * s).
    const Vec3 ls = child.transform().localScale();
    const Vec2 s{ls.x, ls.y};
    // Sizes stay unscaled in layout and the scale travels in the frame, so children inherit it.
    // Under an unscaled parent, a pivot at 100 with s = 0.5 gives offset 50, and the pivot still
    // maps to 50 + 0.5 * 100 = 100.
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    f.offset = {parent.offset.x + parent.scale.x * pivotPt.x * (1 - s.x),
                parent.offset.y + parent.scale.y * pivotPt.y * (1 - s.y)};
    return f;
}

namespace {

// The frame of g, laid out down the chain from the root canvas object (an ancestor of g or g).
UiFrame frameBelow(const GameObject& root, const Canvas& canvas, const GameObject& g) {
    // The recursion ends here. The root's rectangle is the canvas size, whatever RectTransform
    // that object carries.
    if (&g == &root) {
        UiFrame f;
        const Vec2 cs = canvas.size();
        f.canvas = const_cast<Canvas*>(&canvas);
        f.layout = {0, 0, cs.x, cs.y};
        return f;
    }
    // The parent is not tested for null: root must be g or an ancestor of it, or the walk would
    // run off the top of the tree.
    return RectTransform::childFrame(frameBelow(root, canvas, *g.parent()), g);
}

}  // namespace

UiFrame RectTransform::frameOf(const GameObject& obj) {
    // Find the top-most canvas, then lay out back down the chain (recursively: no list to build,
    // and UI trees are shallow).
    const GameObject* rootCanvasObj = nullptr;
    Canvas* canvas = nullptr;
    // Goes on to the top without stopping at a match, so the highest canvas wins and nested ones
    // are laid out like ordinary objects.
    for (const GameObject* g = &obj; g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>()) {
            rootCanvasObj = g;
            canvas = c;
        }
    if (!rootCanvasObj) return UiFrame{};
    return frameBelow(*rootCanvasObj, *canvas, obj);
}

Rect RectTransform::canvasRect() const { return frameOf(gameObject()).canvasRect(); }

Rect RectTransform::screenRect() const {
    const UiFrame f = frameOf(gameObject());
    if (!f.canvas) return {};
    const float k = f.canvas->scaleFactor();
    const Rect r = f.canvasRect();
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

// Local scales are left out, so this can differ from the size canvasRect() gives.
Vec2 RectTransform::size() const {
    const UiFrame f = frameOf(gameObject());
    return {f.layout.width, f.layout.height};
}

Vec2 RectTransform::screenPosition() const {
    const UiFrame f = frameOf(gameObject());
    if (!f.canvas) return {};
    const Rect& L = f.layout;
    const Vec2 p{L.x + L.width * pivot_.x, L.y + L.height * pivot_.y};
    const float k = f.canvas->scaleFactor();
    return {(f.offset.x + f.scale.x * p.x) * k, (f.offset.y + f.scale.y * p.y) * k};
}

// Moves by the difference between the wanted and the current pivot position, which spares working
// the anchor point out again. Does nothing when there is no canvas.
void RectTransform::setScreenPosition(Vec2 screenPixels) {
    const UiFrame f = frameOf(gameObject());
    if (!f.canvas) return;
    const float k = f.canvas->scaleFactor();
    // The pivot point maps through the parent's frame only (the own scale keeps it fixed).
    UiFrame parent;
    if (const GameObject* p = gameObject().parent()) parent = frameOf(*p);
    const Vec2 now = screenPosition();
    // A parent scale of zero would divide by zero below, so 1 stands in for it.
    const float sx = parent.scale.x != 0 ? parent.scale.x : 1, sy = parent.scale.y != 0 ? parent.scale.y : 1;
    // Pixels become layout units through both scales: 30 pixels at scale factor 2 under a parent
    // scaled 0.5 is 30 / (2 * 0.5) = 30 units.
    const Vec2 deltaLayout{(screenPixels.x - now.x) / (k * sx), (screenPixels.y - now.y) / (k * sy)};
    setAnchoredPosition(anchoredPosition() + deltaLayout);
}

Canvas* RectTransform::canvas() const { return frameOf(gameObject()).canvas; }

}  // namespace mk
