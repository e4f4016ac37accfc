/*
 * Turns a progress value into a point between a start and an end along one of 33 curves, and
 * translates curves to and from their names and codes. ease() clamps the progress, forms the
 * change c once and picks the formula by switch; the bounce cases share two helpers, the second
 * built on the first. The lookups rely on kNames following the order of EaseType, since an enum
 * value serves as both index and stored code. Nothing here keeps state between calls.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cctype>
#include <cmath>

#include "engine/core/math.h"

namespace mk {
namespace {

// All curves are written for progress t in [0, 1] and change c = end - start; b is the start.
float bounceOut(float b, float c, float t) {
    // Four parabolas joined where they touch the end value. 2.75 squared is 7.5625, so the first
    // reaches c + b at t = 1 / 2.75; the later ones dip to 0.75, 0.9375 and 0.984375 of c at their
    // centres and climb back to c at their edges.
    if (t < 1.f / 2.75f) return c * (7.5625f * t * t) + b;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}
float bounceIn(float b, float c, float t) { return c - bounceOut(0.f, c, 1.f - t) + b; }

// Sets how far the back curves swing out: with this value easeInBack dips to about -0.1 c near t =
// 0.42 before it heads for the end.
constexpr float kBack = 1.70158f;
constexpr float kTwoPi = 2.f * kPi;

// Indexed by EaseType value: a new curve needs its name at the matching position, or names and
// codes would pick different curves.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "easeInQuad",   "easeOutQuad",    "easeInOutQuad",   "easeInCubic",    "easeOutCubic",
    "easeInOutCubic", "easeInQuart",  "easeOutQuart",    "easeInOutQuart", "easeInQuint",
    "easeOutQuint", "easeInOutQuint", "easeInSine",      "easeOutSine",    "easeInOutSine",
    "easeInExpo",   "easeOutExpo",    "easeInOutExpo",   "easeInCirc",     "easeOutCirc",
    "easeInOutCirc", "linear",        "spring",          "easeInBounce",   "easeOutBounce",
    "easeInOutBounce", "easeInBack",  "easeOutBack",     "easeInOutBack",  "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch",
};

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative arguments other than EOF, and a plain char may be
    // negative, hence the casts.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

float ease(EaseType e, float b, float end, float t) {
    t = clamp01(t);
    const float c = end - b;
    switch (e) {
        case EaseType::easeInQuad: return c * t * t + b;
        case EaseType::easeOutQuad: return -c * t * (t - 2.f) + b;
        case EaseType::easeInOutQuad:
            // This and the in-out power, expo and circ curves below double t, run the "in" half up
            // to 1, then a shifted "out" half. Here t = 0.25 becomes 0.5 and gives 0.125 c; t =
            // 0.75 becomes 1.5, is shifted to 0.5 and gives 0.875 c.
            t *= 2.f;
            if (t < 1.f) return c / 2.f * t * t + b;
            t -= 1.f;
            return -c / 2.f * (t * (t - 2.f) - 1.f) + b;
        case EaseType::easeInCubic: return c * t * t * t + b;
        case EaseType::easeOutCubic: t -= 1.f; return c * (t * t * t + 1.f) + b;
        case EaseType::easeInOutCubic:
            t *= 2.f;
            if (t < 1.f) return c / 2.f * t * t * t + b;
            t -= 2.f;
            return c / 2.f * (t * t * t + 2.f) + b;
        case EaseType::easeInQuart: return c * t * t * t * t + b;
        case EaseType::easeOutQuart: t -= 1.f; return -c * (t * t * t * t - 1.f) + b;
        case EaseType::easeInOutQuart:
            t *= 2.f;
            if (t < 1.f) return c / 2.f * t * t * t * t + b;
            t -= 2.f;
            return -c / 2.f * (t * t * t * t - 2.f) + b;
        case EaseType::easeInQuint: return c * t * t * t * t * t + b;
        case EaseType::easeOutQuint: t -= 1.f; return c * (t * t * t * t * t + 1.f) + b;
        case EaseType::easeInOutQuint:
            t *= 2.f;
            if (t < 1.f) return c / 2.f * t * t * t * t * t + b;
            t -= 2.f;
            return c / 2.f * (t * t * t * t * t + 2.f) + b;
        case EaseType::easeInSine: return -c * std::cos(t * kPi / 2.f) + c + b;
        case EaseType::easeOutSine: return c * std::sin(t * kPi / 2.f) + b;
        case EaseType::easeInOutSine: return -c / 2.f * (std::cos(kPi * t) - 1.f) + b;
        // The exponential curves are pinned at their ends: 2^-10 would otherwise leave a
        // visible 0.1 % gap at the start or the end.
        case EaseType::easeInExpo:
            return t <= 0.f ? b : c * std::pow(2.f, 10.f * (t - 1.f)) + b;
        case EaseType::easeOutExpo:
            return t >= 1.f ? end : c * (-std::pow(2.f, -10.f * t) + 1.f) + b;
        case EaseType::easeInOutExpo:
            if (t <= 0.f) return b;
            if (t >= 1.f) return end;
            t *= 2.f;
            if (t < 1.f) return c / 2.f * std::pow(2.f, 10.f * (t - 1.f)) + b;
            t -= 1.f;
            return c / 2.f * (-std::pow(2.f, -10.f * t) + 2.f) + b;
        // The clamp at the top keeps t * t at or below 1; a larger t would make the root NaN.
        case EaseType::easeInCirc: return -c * (std::sqrt(1.f - t * t) - 1.f) + b;
        case EaseType::easeOutCirc: t -= 1.f; return c * std::sqrt(1.f - t * t) + b;
        case EaseType::easeInOutCirc:
            t *= 2.f;
            if (t < 1.f) return -c / 2.f * (std::sqrt(1.f - t * t) - 1.f) + b;
            t -= 2.f;
            return c / 2.f * (std::sqrt(1.f - t * t) + 1.f) + b;
        case EaseType::linear: return b + c * t;
        case EaseType::spring: {
            // A damped sine added to t, then scaled up while t is small. At t = 0 both summands
            // are 0; at t = 1 the damping is 0 and the last factor 1, so s runs from 0 to 1 and
            // may pass 1 in between.
            const float s = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) *
                                 std::pow(1.f - t, 2.2f) +
                             t) *
                            (1.f + 1.2f * (1.f - t));
            return b + c * s;
        }
        case EaseType::easeInBounce: return bounceIn(b, c, t);
        case EaseType::easeOutBounce: return bounceOut(b, c, t);
        case EaseType::easeInOutBounce:
            if (t < 0.5f) return bounceIn(0.f, c, t * 2.f) * 0.5f + b;
            return bounceOut(0.f, c, t * 2.f - 1.f) * 0.5f + c * 0.5f + b;
        case EaseType::easeInBack: return c * t * t * ((kBack + 1.f) * t - kBack) + b;
        case EaseType::easeOutBack:
            t -= 1.f;
            return c * (t * t * ((kBack + 1.f) * t + kBack) + 1.f) + b;
        case EaseType::easeInOutBack: {
            // Each half covers only c / 2, so the swing constant is raised to about 2.59: the dip
            // within the half is then about 0.2, which halved is again roughly 0.1 c.
            const float s = kBack * 1.525f;
            t *= 2.f;
            if (t < 1.f) return c / 2.f * (t * t * ((s + 1.f) * t - s)) + b;
            t -= 2.f;
            return c / 2.f * (t * t * ((s + 1.f) * t + s) + 2.f) + b;
        }
        case EaseType::easeInElastic: {
            if (t <= 0.f) return b;
            if (t >= 1.f) return end;
            // p is the period and s a quarter of it, so the sine is -1 where the shifted t is 0.
            // That makes the formula meet the end at t = 1; the tiny remainder at t = 0 is cut off
            // by the early return.
            const float p = 0.3f, s = p / 4.f;
            t -= 1.f;
            return -(c * std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / p)) + b;
        }
        case EaseType::easeOutElastic: {
            if (t <= 0.f) return b;
            if (t >= 1.f) return end;
            const float p = 0.3f, s = p / 4.f;
            return c * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / p) + c + b;
        }
        case EaseType::easeInOutElastic: {
            if (t <= 0.f) return b;
            if (t >= 1.f) return end;
            const float p = 0.3f * 1.5f, s = p / 4.f;
            // Maps progress to -1..1 with the middle at 0, where the sine is -1 and both branches
            // give c / 2, so they join without a jump.
            t = t * 2.f - 1.f;
            if (t < 0.f)
                return -0.5f * (c * std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / p)) + b;
            return c * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + c + b;
        }
        case EaseType::punch: {
            // A knock towards end that rings out and settles back at start.
            if (t <= 0.f || t >= 1.f) return b;
            // At t = 0.075 the sine is 1 and the decay 2^-0.75, about 0.59 of c. The decay is
            // below 1 for t above 0, so the knock stays short of end.
            return b + c * std::pow(2.f, -10.f * t) * std::sin(t * kTwoPi / 0.3f);
        }
    }
    // Reached only with a value outside the enum, such as an unchecked cast from an int; it then
    // moves linearly.
    return b + c * t;
}

std::string_view easeName(EaseType e) {
    const int i = static_cast<int>(e);
    return i >= 0 && i < kEaseCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<EaseType> easeFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (equalsNoCase(kNames[static_cast<size_t>(i)], name)) return static_cast<EaseType>(i);
    return std::nullopt;
}

std::optional<EaseType> easeFromCode(int code) {
    if (code < 0 || code >= kEaseCount) return std::nullopt;
    return static_cast<EaseType>(code);
}

}  // namespace mk
