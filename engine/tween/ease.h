#pragma once
/// The ease curves both tweening libraries share, numbered as the scene data stores them
/// (easeInQuad = 0 ... linear = 21 ... punch = 32). Curves are the Penner set plus spring and
/// punch. Each maps a start value, an end value and a progress t in [0, 1] to a value; most
/// return start at t = 0 and end at t = 1, overshooting curves (back, elastic, spring) may leave
/// the range on the way, and punch returns to start at t = 1 (a knock that settles back).

#include <optional>
#include <string_view>

namespace mk {

enum class EaseType : int {
    easeInQuad = 0,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,  // 21
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,  // 32
};

/// Number of ease curves (codes 0 .. kEaseCount - 1).
inline constexpr int kEaseCount = 33;

/// The value of curve e between start and end at progress t (t is clamped to [0, 1]).
float ease(EaseType e, float start, float end, float t);
/// The curve's shape alone: ease(e, 0, 1, t).
inline float ease01(EaseType e, float t) { return ease(e, 0.f, 1.f, t); }

/// The curve's name as the data writes it ("easeOutExpo", "linear", "punch").
std::string_view easeName(EaseType e);
/// Curve by name (exact, case-insensitive). Empty for an unknown name; no logging here.
std::optional<EaseType> easeFromName(std::string_view name);
/// Curve by numeric code 0..32. Empty when out of range; no logging here.
std::optional<EaseType> easeFromCode(int code);

}  // namespace mk
