#pragma once
/// Procedural surface textures for the game's models: camouflage, worn metal, wood, concrete,
/// foliage, bark, rock, fabric, the road and the terrain's detail. Each is a small seamless
/// tile (the renderer clamps uvs, so a kit face shows one whole tile) whose colours multiply
/// the mesh's vertex colours: most are near-white detail so one texture serves many tints.
/// Main thread (they make Textures); a few milliseconds each.

#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace mk::game::textures {

/// Three- or four-colour woodland/desert blotches (the colours are the pattern itself).
std::shared_ptr<Texture> camouflage(Color a, Color b, Color c, Color d, uint32_t seed, int size = 128);
/// Grey detail in 0.55..1: scratches and blotches of wear; rust > 0 adds orange-brown stains.
std::shared_ptr<Texture> metal(float rust, uint32_t seed, int size = 128);
/// Grain along v with rings and knots, near-white (tint with the wood colour).
std::shared_ptr<Texture> wood(uint32_t seed, int size = 128);
/// Speckled and stained concrete / plaster, near-white.
std::shared_ptr<Texture> concrete(uint32_t seed, int size = 128);
/// Leafy clumps in greens (the colour of the foliage comes mostly from here).
std::shared_ptr<Texture> foliage(uint32_t seed, int size = 128);
/// Vertical bark furrows, near-white.
std::shared_ptr<Texture> bark(uint32_t seed, int size = 128);
/// Cracked rock, near-white.
std::shared_ptr<Texture> rock(uint32_t seed, int size = 128);
/// Woven cloth detail, near-white (uniforms without camouflage, tarps, seats).
std::shared_ptr<Texture> fabric(uint32_t seed, int size = 64);
/// A two-lane asphalt road along v: dark tarmac, a dashed centre line and worn edge lines.
std::shared_ptr<Texture> road(uint32_t seed, int width = 128, int height = 512);
/// Large-scale detail for the terrain: patches of grass tufts and dirt, near-white.
std::shared_ptr<Texture> terrainDetail(uint32_t seed, int size = 512);

}  // namespace mk::game::textures
