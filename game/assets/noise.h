#pragma once
/// Seeded value noise for the asset kit: a lattice hash, smooth 2D/3D value noise and fractal
/// sums of it. Pure functions, no state: the same seed always gives the same texture or hill.

#include <cstdint>

namespace mk::game::noise {

/// A well-mixed 32-bit hash of integer lattice coordinates and a seed.
uint32_t hash(int x, int y, int z, uint32_t seed);
/// hash() mapped to 0..1.
float hash01(int x, int y, int z, uint32_t seed);
/// Smooth value noise in 0..1 (quintic fade between lattice values, one lattice cell per unit).
float value2(float x, float y, uint32_t seed);
/// As value2, wrapping every `period` units in x and y so tiles join without a seam.
float value2Tiled(float x, float y, int period, uint32_t seed);
float value3(float x, float y, float z, uint32_t seed);
/// Fractal sum of value noise: `octaves` layers, each twice the frequency and `gain` the
/// amplitude of the last, normalised back to 0..1.
float fbm2(float x, float y, int octaves, uint32_t seed, float gain = 0.5f);
/// Tiled fbm: the base layer repeats every `period` units (and each octave at twice that rate).
float fbm2Tiled(float x, float y, int period, int octaves, uint32_t seed, float gain = 0.5f);
/// Ridged fractal noise in 0..1: sharp crests, for rock faces and mountain ridges.
float ridged2(float x, float y, int octaves, uint32_t seed);

}  // namespace mk::game::noise
