#include "engine/platform/input.h"

#include <algorithm>

#include "engine/platform/platform.h"

namespace mk {

Input& Input::current() { return Platform::of(Engine::current()).input(); }

Touch* Input::find(int id) {
    for (auto& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void Input::beginFrame() {
    // Touches that ended last frame were seen for exactly one frame; the rest hold still
    // until an event says they moved.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (int b = 0; b < 3; ++b) buttonsDown_[b] = buttonsUp_[b] = false;
    pointerDown_ = false;
    scroll_ = 0;
    down_.clear();
    up_.clear();
}

void Input::touchBegan(int id, Vec2 pos) {
    if (Touch* t = find(id)) {
        // A finger id reused in the frame it ended: the new press replaces the old one.
        t->position = pos;
        t->deltaPosition = {};
        t->phase = TouchPhase::Began;
    } else {
        touches_.push_back(Touch{id, pos, {}, TouchPhase::Began});
    }
    pointerDown_ = true;
}

void Input::touchMoved(int id, Vec2 pos) {
    Touch* t = find(id);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    // A touch that began this frame stays Began so the press is not missed.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::touchEnded(int id, Vec2 pos, bool canceled) {
    Touch* t = find(id);
    if (!t) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void Input::mouseMoved(Vec2 pos) {
    mouse_ = pos;
    if (buttons_[0]) touchMoved(0, pos);
}

void Input::mouseButtonChanged(int b, bool pressed) {
    if (b < 0 || b >= 3 || buttons_[b] == pressed) return;
    buttons_[b] = pressed;
    (pressed ? buttonsDown_ : buttonsUp_)[b] = true;
    if (pressed) pointerDown_ = true;
    // The left button is touch 0 on the desktop.
    if (b == 0) {
        if (pressed) touchBegan(0, mouse_);
        else touchEnded(0, mouse_);
    }
}

void Input::keyChanged(std::string_view name, bool pressed) {
    std::string k(name);
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool held = held_.count(k) > 0;
    if (pressed == held) return;  // key repeat
    if (pressed) {
        held_.insert(k);
        down_.insert(k);
    } else {
        held_.erase(k);
        up_.insert(k);
    }
}

void Input::releaseAll() {
    // Losing focus cancels: a held touch must not end as a release that clicks a button.
    for (auto& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) t.phase = TouchPhase::Canceled;
    for (int b = 0; b < 3; ++b)
        if (buttons_[b]) {
            buttons_[b] = false;
            buttonsUp_[b] = true;
        }
    for (auto& k : held_) up_.insert(k);
    held_.clear();
}

void Input::setFocus(bool focused) {
    if (!focused && focused_) releaseAll();
    focused_ = focused;
}

}  // namespace mk
