#pragma once
/// Events of UI elements: a button's click (UiEvent<>), a slider's value (UiEvent<float>), a
/// toggle's state (UiEvent<bool>).
///
/// An event holds two kinds of receivers, called in this order when it fires:
///  - persistent calls: a target (a component, or a scene object) + a method name + an optional
///    constant argument, resolved by name through MethodRegistry at call time. Scene data fills
///    them (a mission button bound to `OnLevelButton(5)`). When no constant is given, a method
///    that takes an argument receives the event's own value (the slider's value, the toggle's
///    state). A destroyed target is skipped; a method that cannot be found is logged once.
///  - runtime listeners: std::function callbacks added by code.
/// Receivers added or removed while the event fires take effect from the next firing.
/// Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace mk {

/// One bound handler of scene data.
struct PersistentCall {
    /// The component whose method is called (looked up by its dynamic type).
    Ref<Component> target;
    /// Alternative target: a scene object. "SetActive" is built in (argument bool); any other
    /// name is sent to the object's components as a message (GameObject::sendMessage).
    Ref<GameObject> targetObject;
    /// Method name as registered in MethodRegistry ("OnLevelButton").
    std::string method;
    /// Constant argument; empty means "pass the event's value" (or nothing for a click).
    Value argument;
};

/// Calls one persistent call with the event's value (empty for clicks). Returns false when the
/// target is gone or has no such method (the latter is logged once per target type and name).
bool invokePersistentCall(const PersistentCall& call, const Value& dynamicValue);

template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "UI events carry at most one value");

public:
    using Listener = std::function<void(Args...)>;

    /// Adds a runtime listener; returns an id for removeListener.
    int addListener(Listener f) {
        listeners_.push_back({nextId_, std::move(f)});
        return nextId_++;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    /// Removes the runtime listeners (the persistent calls stay, as scene data set them).
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    /// Persistent calls, in call order (the data loader appends to this).
    std::vector<PersistentCall>& persistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    void addPersistentCall(Ref<Component> target, std::string method, Value argument = {}) {
        persistent_.push_back({std::move(target), {}, std::move(method), std::move(argument)});
    }

    /// Fires the event: persistent calls first, then runtime listeners.
    void invoke(Args... args) {
        if (!persistent_.empty()) {
            const Value dyn = toValue(args...);
            // A handler may rebind the event: the calls made are a copy. The copy is kept for
            // the next firing, so a click builds nothing; a firing inside a handler makes its own.
            if (firing_) {
                const auto calls = persistent_;
                for (const auto& c : calls) invokePersistentCall(c, dyn);
            } else {
                firing_ = true;
                struct Done {
                    bool& firing;
                    ~Done() { firing = false; }
                } done{firing_};
                calls_.assign(persistent_.begin(), persistent_.end());
                for (const auto& c : calls_) invokePersistentCall(c, dyn);
            }
        }
        if (!listeners_.empty()) {
            const auto ls = listeners_;
            for (const auto& e : ls)
                if (e.fn) e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    static Value toValue() { return {}; }
    template <class A>
    static Value toValue(const A& a) {
        return Value(a);
    }
    std::vector<Entry> listeners_;
    std::vector<PersistentCall> persistent_;
    std::vector<PersistentCall> calls_;  // the persistent calls of the firing under way
    bool firing_ = false;
    int nextId_ = 1;
};

}  // namespace mk
