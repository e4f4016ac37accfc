#pragma once
/// The menus' sprites, painted from signed distances like the other UI sprites: a bevelled
/// square tile for mission buttons, the on and off looks of a settings switch, white glyphs to
/// tint (gear, back arrow, speaker, music note, play triangle, a grid of four, a star outline)
/// and a soft dark vignette that frames the menu's background. Main thread (they make Textures).

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace mk::game::sprites {

/// A rounded square with a light top edge and a darker bottom lip (white: tint it). 128 × 128.
std::shared_ptr<Texture> tile(int size = 128);
/// A pill switch, 128 × 64: on is green with the knob right, off grey with the knob left.
std::shared_ptr<Texture> toggleSwitch(bool on);
/// A white glyph on transparent ground, 128 × 128: "gear", "back", "sound", "music", "play",
/// "grid", "rate", "chevrons". An unknown name gives an empty image.
std::shared_ptr<Texture> glyph(const std::string& name);
/// Dark at the left edge, clear at the right (behind a menu's left column). 256 × 8.
std::shared_ptr<Texture> shadeLeft();
/// Clear in the middle, darkening to the edges. 256 × 256, stretched over the screen.
std::shared_ptr<Texture> vignette();

}  // namespace mk::game::sprites
