#pragma once
// Sums kept in the progress file (coins, play health, unlocks, scores) stop at the ends of the
// 32-bit range instead of wrapping: a player who piles up coins never sees them turn negative.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/core/preferences.h"

namespace mk {

/// a + b, held at the int32 limits.
inline int32_t saturatingAdd(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

/// Adds delta to the stored int under key (held at the limits), stores and returns the result.
inline int32_t addStored(Preferences& p, std::string_view key, int64_t delta) {
    const int32_t v = saturatingAdd(p.getInt(key), delta);
    p.setInt(key, v);
    return v;
}

}  // namespace mk
