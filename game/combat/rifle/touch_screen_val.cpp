/*
 * Turns touches inside an anchored screen rectangle into drag vectors and draws a knob that
 * follows the finger. The queries share one hit test, which places the rectangle for the current
 * screen size on each call. OnDragDirection compares touches with the reference points kept from
 * its previous call, so it is meant to run once per frame; a second call with fixdrag would move
 * the references again. It also sets pressed and knob, which Draw then uses.
 */
#include "game/combat/rifle/touch_screen_val.h"

#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "engine/ui/gui.h"

namespace mk {

Rect TouchScreenVal::screenRect() const {
    const Input& in = Input::current();
    const float w = static_cast<float>(in.screenWidth());
    const float h = static_cast<float>(in.screenHeight());
    Rect r = rect;
    switch (anchor) {
        case Anchor::TopLeft: break;
        case Anchor::Top: r.x += (w - r.width) / 2.f; break;
        // On right and bottom anchors the offset counts inward from that edge. On a 1000 pixel
        // wide screen, a width of 200 and an x of 20 give 1000 - 200 - 20 = 780.
        case Anchor::TopRight: r.x = w - r.width - r.x; break;
        case Anchor::MiddleLeft: r.y += (h - r.height) / 2.f; break;
        case Anchor::Middle:
            r.x += (w - r.width) / 2.f;
            r.y += (h - r.height) / 2.f;
            break;
        case Anchor::MiddleRight:
            r.x = w - r.width - r.x;
            r.y += (h - r.height) / 2.f;
            break;
        case Anchor::BottomLeft: r.y = h - r.height - r.y; break;
        case Anchor::Bottom:
            r.x += (w - r.width) / 2.f;
            r.y = h - r.height - r.y;
            break;
        case Anchor::BottomRight:
            r.x = w - r.width - r.x;
            r.y = h - r.height - r.y;
            break;
    }
    return r;
}

bool TouchScreenVal::contains(Vec2 p) const {
    const Rect r = screenRect();
    // The left and top edges belong to the area, the right and bottom ones do not, so two areas
    // side by side never both claim a point.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

Vec2 TouchScreenVal::OnDragDirection(bool fixdrag) {
    const Input& in = Input::current();
    Vec2 result{};
    pressed = false;
    std::vector<Finger>& seen = seen_;  // kept between frames: no allocation per drag
    seen.clear();
    for (const Touch& t : in.touches()) {
        const Vec2 p = in.fromTopLeft(t.position);
        // A skipped finger is not put in the new list and is forgotten, so if it comes back it
        // starts from a fresh reference.
        if (!contains(p) || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        pressed = true;
        Finger* known = nullptr;
        for (Finger& f : fingers_)
            if (f.id == t.fingerId) known = &f;
        if (t.phase == TouchPhase::Began || !known) {
            lastPosition = p;
            result = {};
            seen.push_back({t.fingerId, p});
            continue;
        }
        // With the reference at 100 and the finger resting at 140, the result is 40. With fixdrag
        // the reference moves to 120, so the next calls give 20, then 10; without it they stay at
        // 40.
        result = p - known->reference;
        Vec2 ref = known->reference;
        if (fixdrag) ref = ref + (p - ref) * 0.5f;
        lastPosition = ref;
        seen.push_back({t.fingerId, ref});
        knob = p;
    }
    // Swapping drops fingers that were not seen this time and keeps both buffers for reuse.
    fingers_.swap(seen);
    return result;
}

Vec2 TouchScreenVal::OnTouchDirection() {
    const Input& in = Input::current();
    const Rect r = screenRect();
    const Vec2 centre{r.x + r.width / 2.f, r.y + r.height / 2.f};
    Vec2 result{};
    for (const Touch& t : in.touches()) {
        // The phase is not checked, so a touch that is just ending still counts, and the last one
        // inside wins.
        const Vec2 p = in.fromTopLeft(t.position);
        if (contains(p)) result = p - centre;
    }
    return result;
}

bool TouchScreenVal::OnTouchPress() {
    const Input& in = Input::current();
    for (const Touch& t : in.touches())
        if (contains(in.fromTopLeft(t.position)) && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return pressed = true;
    // Finding no touch leaves pressed as it was; OnTouchRelease or the next drag query clears it.
    return false;
}

bool TouchScreenVal::OnTouchRelease() {
    const Input& in = Input::current();
    for (const Touch& t : in.touches())
        if (contains(in.fromTopLeft(t.position)) && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
            pressed = false;
            return true;
        }
    return false;
}

void TouchScreenVal::Draw() {
    const Rect r = screenRect();
    const Vec2 centre{r.x + r.width / 2.f, r.y + r.height / 2.f};
    Engine* e = Engine::currentOrNull();
    const float dt = e ? e->time().deltaTime() : 0.f;
    // At 60 frames per second this covers 5% of the remaining way per call. The clamp prevents
    // overshoot on frames longer than a third of a second. The knob moves even when nothing is
    // drawn.
    knob = knob + (centre - knob) * clamp01(3.f * dt);
    if (!buttonImage || !Gui::inPass()) return;
    const float size = r.width / 2.f * (pressed ? 1.5f : 1.f);
    Gui::drawTexture(Rect{knob.x - size / 2.f, knob.y - size / 2.f, size, size}, buttonImage.get());
}

}  // namespace mk
