/*
 * Hashes integer lattice points to fixed pseudo-random values and blends between them to get
 * smooth noise. Each sample finds its cell with floor, hashes the corners and mixes them by the
 * faded fraction; the fractal sums call this once per octave with doubled frequency and a shifted
 * seed. Nothing is stored between calls, so changing a constant in the hash changes everything
 * generated from it.
 */
#include "game/assets/noise.h"

#include <cmath>

namespace mk::game::noise {

namespace {

// Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells meet without visible
// creases.
float fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }
float mix(float a, float b, float t) { return a + (b - a) * t; }

int wrap(int v, int period) {
    // The % operator keeps the sign of v, so negative cells need the correction: wrap(-1, 4) gives
    // 3. The period must not be zero.
    int r = v % period;
    return r < 0 ? r + period : r;
}

}  // namespace

uint32_t hash(int x, int y, int z, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products are well
    // defined. The rotations and separate multipliers keep x, y and z from being interchangeable.
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    // Final avalanche (murmur3's fmix32) so neighbouring cells look unrelated.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

float hash01(int x, int y, int z, uint32_t seed) {
    // Keeping the top 24 bits lets a float hold the value exactly, so the result stays below 1;
    // rounding all 32 bits could reach it.
    return static_cast<float>(hash(x, y, z, seed) >> 8) * (1.f / 16777216.f);
}

float value2(float x, float y, uint32_t seed) {
    // A plain cast would round towards zero and break the cells below zero. With floor, x = -0.25
    // lies in cell -1 at fraction 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = fade(x - fx), ty = fade(y - fy);
    float a = hash01(ix, iy, 0, seed), b = hash01(ix + 1, iy, 0, seed);
    float c = hash01(ix, iy + 1, 0, seed), d = hash01(ix + 1, iy + 1, 0, seed);
    return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

float value2Tiled(float x, float y, int period, uint32_t seed) {
    if (period <= 0) return value2(x, y, seed);
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = fade(x - fx), ty = fade(y - fy);
    // Both corners are wrapped separately. With period 4, x = 3.5 blends cells 3 and 0, the same
    // value that starts the next tile.
    int x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
    int y0 = wrap(iy, period), y1 = wrap(iy + 1, period);
    float a = hash01(x0, y0, 0, seed), b = hash01(x1, y0, 0, seed);
    float c = hash01(x0, y1, 0, seed), d = hash01(x1, y1, 0, seed);
    return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

float value3(float x, float y, float z, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    float tx = fade(x - fx), ty = fade(y - fy), tz = fade(z - fz);
    auto h = [&](int dx, int dy, int dz) { return hash01(ix + dx, iy + dy, iz + dz, seed); };
    float x00 = mix(h(0, 0, 0), h(1, 0, 0), tx), x10 = mix(h(0, 1, 0), h(1, 1, 0), tx);
    float x01 = mix(h(0, 0, 1), h(1, 0, 1), tx), x11 = mix(h(0, 1, 1), h(1, 1, 1), tx);
    return mix(mix(x00, x10, ty), mix(x01, x11, ty), tz);
}

float fbm2(float x, float y, int octaves, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0, f = 1;
    for (int i = 0; i < octaves; ++i) {
        // Without the seed shift, all octaves would read the same lattice value at the origin and
        // reinforce each other there.
        sum += amp * value2(x * f, y * f, seed + static_cast<uint32_t>(i) * 101u);
        norm += amp;
        amp *= gain;
        f *= 2.f;
    }
    // Dividing by the summed amplitudes, 1.75 for three octaves at gain 0.5, keeps the result in
    // range. Zero octaves give 0.
    return norm > 0 ? sum / norm : 0.f;
}

float fbm2Tiled(float x, float y, int period, int octaves, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0, f = 1;
    for (int i = 0; i < octaves; ++i) {
        // The period grows with the frequency so that every octave still repeats at the base
        // period: with period 4, octave 2 samples at 4x and wraps at 16. The largest product must
        // fit in an int.
        sum += amp * value2Tiled(x * f, y * f, period * (1 << i), seed + static_cast<uint32_t>(i) * 101u);
        norm += amp;
        amp *= gain;
        f *= 2.f;
    }
    return norm > 0 ? sum / norm : 0.f;
}

float ridged2(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0, f = 1;
    for (int i = 0; i < octaves; ++i) {
        // The fold peaks where the noise crosses 0.5, and squaring narrows the crest: 0.5 gives 1,
        // while 0.25 gives 0.5 and then 0.25.
        float n = 1.f - std::fabs(value2(x * f, y * f, seed + static_cast<uint32_t>(i) * 77u) * 2.f - 1.f);
        sum += amp * n * n;
        norm += amp;
        amp *= 0.5f;
        f *= 2.f;
    }
    return norm > 0 ? sum / norm : 0.f;
}

}  // namespace mk::game::noise
