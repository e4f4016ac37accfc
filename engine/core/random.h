#pragma once
/// Seedable pseudo-random numbers for gameplay (spread, spawn points, debris).
///
/// xoshiro256** with its state filled by splitmix64 from a 64-bit seed. The sequence for a seed
/// is fixed: the same seed gives the same numbers on every run and every machine (the geometric
/// helpers use only rejection sampling and sqrt, no libm trigonometry), which the headless
/// replays rely on. Changing the generator or any helper's draw pattern changes saved replays.
///
/// An instance is not thread-safe; give each thread its own.

#include <cstdint>

#include "engine/core/math.h"

namespace mk {

/// A small, fast, deterministic random generator. Copying it copies the state, so a copy
/// repeats the original's future numbers.
class Random {
public:
    /// Default seed used when none is given.
    static constexpr uint64_t kDefaultSeed = 0x5eed;

    explicit Random(uint64_t seed = kDefaultSeed) { this->seed(seed); }

    /// Restarts the sequence for seed.
    void seed(uint64_t seed);

    /// Next raw 64-bit number.
    uint64_t next();

    /// Integer in [lo, hiExclusive). Returns lo when hiExclusive <= lo. Unbiased.
    int range(int lo, int hiExclusive);
    /// Float in [lo, hi], both ends included. If hi < lo the result lies in [hi, lo].
    float range(float lo, float hi);
    /// Float in [0, 1], both ends included (steps of 1 / (2^24 - 1)).
    float value();
    /// Uniform point inside (or on) the unit sphere.
    Vec3 insideUnitSphere();
    /// Uniform direction: a point on the unit sphere (length 1 within float rounding).
    Vec3 onUnitSphere();
    /// Uniform point inside (or on) the unit circle.
    Vec2 insideUnitCircle();

private:
    uint64_t s_[4];
};

}  // namespace mk
