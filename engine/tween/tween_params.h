#pragma once
/// The named-parameter table of a value, scale, move, rotate or shake tween (see ParamTween).
///
///   ParamTween::valueTo(obj, TweenParams()
///       .set("from", Vec3{-2500, 0, 0}).set("to", Vec3{}).set("time", 0.5f)
///       .set("easetype", "linear").set("onUpdate", "UpdateToValue")
///       .set("oncomplete", "CallBack_Show").set("oncompletetarget", &obj));
///
/// Keys are matched without regard to case. Known keys:
///   "from", "to"          start and end value (float, Vec2, Vec3 or Color) of a value tween
///   "scale", "position", "rotation"   end value (Vec3; rotation in Euler degrees) of scale, move
///                         and rotate tweens; "amount" (Vec3) of shake tweens
///   "islocal"             move / rotate local instead of world values (default false)
///   "time"                seconds of one run (default 1)
///   "delay"               seconds before the start (default 0)
///   "easetype"            curve name ("easeOutExpo") or code 0..32 (default easeOutExpo)
///   "looptype"            "none" / "loop" / "pingPong" or 0 / 1 / 2 (default none)
///   "ignoretimescale"     true: count real time (default false: game time)
///   "onstart", "onupdate", "oncomplete"  names of the messages sent at the start (after the
///                         delay), with each frame's value (value tweens), and at the end of each
///                         run; "onstarttarget", "onupdatetarget", "oncompletetarget" (a GameObject*)
///                         receive them, the tween's own object by default.
/// C++ callers may also give callbacks directly with onUpdate(fn) / onComplete(fn).
/// The first kInline entries with keys up to kInlineKey characters (every known key) are kept
/// in the table itself, so filling one in allocates nothing beyond the values' own text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/value.h"

namespace mk {

class TweenParams {
public:
    /// Sets key to v (replacing an earlier value of the same key).
    TweenParams& set(std::string_view key, Value v);
    /// The value of key, or nullptr when it was not given.
    const Value* get(std::string_view key) const;
    bool has(std::string_view key) const { return get(key) != nullptr; }

    /// Called with each frame's value (after the "onupdate" message).
    TweenParams& onUpdate(std::function<void(const Value&)> fn) {
        updateFn = std::move(fn);
        return *this;
    }
    /// Called at the end of each run (after the "oncomplete" message).
    TweenParams& onComplete(std::function<void()> fn) {
        completeFn = std::move(fn);
        return *this;
    }

    std::function<void(const Value&)> updateFn;
    std::function<void()> completeFn;

    static constexpr size_t kInline = 16;
    static constexpr size_t kInlineKey = 23;

private:
    struct Entry {
        char key[kInlineKey + 1] = {};  // lower-case, NUL-terminated
        uint8_t length = 0;
        Value value;
    };
    Value* find(std::string_view key);

    Entry inline_[kInline];
    size_t inlineCount_ = 0;
    std::vector<std::pair<std::string, Value>> more_;  // the rest; keys lower-case
};

}  // namespace mk
