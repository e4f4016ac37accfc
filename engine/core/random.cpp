#include "engine/core/random.h"

#include <limits>

namespace mk {
namespace {

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(uint64_t seed) {
    // splitmix64 never yields four zero words in a row, so the state is never all zero
    // (the one state xoshiro cannot leave).
    uint64_t sm = seed;
    for (uint64_t& word : s_) word = splitmix64(sm);
}

uint64_t Random::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - lo);
    // Reject the top sliver of the 64-bit range that would make some results more likely.
    const uint64_t limit = std::numeric_limits<uint64_t>::max() -
                           std::numeric_limits<uint64_t>::max() % span;
    uint64_t r;
    do r = next();
    while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

float Random::value() {
    constexpr uint32_t kMax = (1u << 24) - 1;
    const uint32_t r = static_cast<uint32_t>(next() >> 40);  // 24 bits: exact in a float
    return static_cast<float>(r) / static_cast<float>(kMax);
}

float Random::range(float lo, float hi) {
    const float t = value();
    // The ends are returned exactly; in between, compute in double so that hi - lo cannot
    // overflow, then clamp against the last rounding step.
    if (t <= 0.f) return lo;
    if (t >= 1.f) return hi;
    const double d = static_cast<double>(lo) + (static_cast<double>(hi) - lo) * t;
    float r = static_cast<float>(d);
    const float mn = lo < hi ? lo : hi, mx = lo < hi ? hi : lo;
    return r < mn ? mn : (r > mx ? mx : r);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        if (p.lengthSq() <= 1.f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        const float l2 = p.lengthSq();
        // Points near the centre are dropped: their direction would be dominated by rounding.
        if (l2 <= 1.f && l2 > 1e-4f) return p / std::sqrt(l2);
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{range(-1.f, 1.f), range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

}  // namespace mk
