/*
 * Turns touches into a slider value and the value into handle and fill anchors. A press or drag
 * goes through dragTo to a 0..1 position, then to setNormalizedValue and setValue, which limits
 * the value and, if it changed, refreshes the look and tells the listeners. refresh() goes the
 * other way, from the value back to a 0..1 position. It moves the parts through their anchors, so
 * they follow when the slider is resized. makeSliderHierarchy builds a standard set of child
 * objects for these steps to work on.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace mk {

float Slider::constrain(float v) const {
    // The limits may be given in either order; std::clamp needs them sorted.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp unchanged, so it is replaced first.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::nearbyint(v);  // half to even, as the zoom levels expect
        // Rounding can leave the range again. For 1.2..1.4, the value 1.2 rounds to 1, goes up to
        // 2, then down to 1, and finally falls back to 1.2.
        if (v < lo) v = std::ceil(lo);
        if (v > hi) v = std::floor(hi);
        if (v < lo || v > hi) v = lo;  // no whole number inside the range
    }
    return v;
}

void Slider::setValue(float v) {
    const float before = value();
    value_ = constrain(v);
    // Compares after limiting, so pushing a slider past its end fires nothing once it is there.
    // The look is refreshed before the callback, so listeners see the parts in their new place.
    if (value_ != before) {
        refresh();
        onValueChanged.invoke(value_);
    }
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Swapped ones work: from 10 to 0, the value 8 gives -2 /
    // -10 = 0.2.
    if (minValue == maxValue) return 0.f;
    return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n) { setValue(lerpUnclamped(minValue, maxValue, clamp01(n))); }

// The handle's anchors are fractions of its parent, so measuring the finger against that same
// rectangle keeps the handle under it.
Rect Slider::dragArea() const {
    // Handle Slide Area first, else Fill Area, else the slider itself.
    if (RectTransform* h = handleRect.get())
        if (GameObject* p = h->gameObject().parent())
            if (auto* rt = p->getComponent<RectTransform>()) return rt->screenRect();
    if (RectTransform* f = fillRect.get())
        if (GameObject* p = f->gameObject().parent())
            if (auto* rt = p->getComponent<RectTransform>()) return rt->screenRect();
    if (auto* rt = gameObject().getComponent<RectTransform>()) return rt->screenRect();
    return {};
}

void Slider::dragTo(Vec2 p) {
    const Rect area = dragArea();
    const int axis = horizontal() ? 0 : 1;
    const float len = axis == 0 ? area.width : area.height;
    if (len <= 0) return;
    const float start = axis == 0 ? area.x : area.y;
    const float at = (axis == 0 ? p.x : p.y) - grabOffset_;
    // With the area starting at 100, a length of 200, the finger at 160 and a grab offset of 10, n
    // is (150 - 100) / 200 = 0.25, or 0.75 when reversed.
    float n = clamp01((at - start) / len);
    if (reversed()) n = 1.f - n;
    setNormalizedValue(n);
}

void Slider::onPointerDown(const PointerEvent& e) {
    // Cleared at each press, or the offset of an earlier grab would shift this one.
    grabOffset_ = 0.f;
    if (RectTransform* h = handleRect.get()) {
        const Rect hr = h->screenRect();
        if (hr.contains(e.position)) {
            const Vec2 c = hr.center();
            // Remembers how far from the handle's centre it was caught, so it does not jump to
            // centre itself on the finger. A press elsewhere keeps 0 and brings the handle to the
            // finger.
            grabOffset_ = horizontal() ? e.position.x - c.x : e.position.y - c.y;
        }
    }
    dragTo(e.position);
}

void Slider::onDrag(const PointerEvent& e) { dragTo(e.position); }

void Slider::refresh() {
    Selectable::refresh();
    const float n = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* f = fillRect.get()) {
        Vec2 a0{0, 0}, a1{1, 1};
        auto* img = f->gameObject().getComponent<Image>();
        // A Filled image keeps its full rectangle and shows the value by its fill amount; other
        // fills change size. At n = 0.3 they span 0..0.3, or 0.7..1 when reversed.
        if (img && img->type == Image::Type::Filled) img->setFillAmount(n);
        else if (reversed()) setAxis(a0, 1.f - n);
        else setAxis(a1, n);
        f->setAnchors(a0, a1);
    }
    if (RectTransform* h = handleRect.get()) {
        Vec2 a0{0, 0}, a1{1, 1};
        const float at = reversed() ? 1.f - n : n;
        // Equal anchors along the axis pin the handle to a point, where sizeDelta alone gives its
        // length; across the axis it stretches over the parent.
        setAxis(a0, at);
        setAxis(a1, at);
        h->setAnchors(a0, a1);
    }
}

// Expects to be attached to an object with an engine, and adds new children at every call.
Text* Slider::makeSliderHierarchy() {
    Engine& e = gameObject().engine();
    auto make = [&](const char* name, GameObject* parent) {
        GameObject* g = e.createObject(name, parent);
        g->addComponent<RectTransform>();
        return g;
    };
    GameObject* bg = make("Background", &gameObject());
    bg->getComponent<RectTransform>()->stretch();
    bg->addComponent<Image>()->color = Color(0.3f, 0.3f, 0.3f, 1);

    GameObject* fillArea = make("Fill Area", &gameObject());
    auto* far = fillArea->getComponent<RectTransform>();
    far->setAnchors({0, 0.25f}, {1, 0.75f});
    // Takes 10 units off both ends, as the slide area below does, so a 20 wide handle centred on
    // an end stays inside the slider.
    far->setSizeDelta({-20, 0});
    GameObject* fill = make("Fill", fillArea);
    fill->getComponent<RectTransform>()->setSizeDelta({10, 0});
    fill->addComponent<Image>()->color = Color(0.6f, 0.8f, 1.f, 1);

    GameObject* slideArea = make("Handle Slide Area", &gameObject());
    auto* sar = slideArea->getComponent<RectTransform>();
    sar->stretch();
    sar->setSizeDelta({-20, 0});
    GameObject* handle = make("Handle", slideArea);
    handle->getComponent<RectTransform>()->setSizeDelta({20, 0});
    handle->addComponent<Image>();
    GameObject* label = make("Text", handle);
    label->getComponent<RectTransform>()->stretch();
    auto* text = label->addComponent<Text>();
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::black();

    // The references must be set before refresh(), which skips missing parts and would leave the
    // default anchors.
    fillRect = fill->getComponent<RectTransform>();
    handleRect = handle->getComponent<RectTransform>();
    refresh();
    return text;
}

}  // namespace mk
