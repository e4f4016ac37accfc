#pragma once
/// The game's UI sprites, painted from signed distances: buttons, panel, lock, stars, coin,
/// health heart, the sniper scope overlay, the crosshair and the pointing hand of the hints. Each is its own texture with
/// straight alpha; buttons and the panel are light grey so an Image's colour tints them.
/// Main thread (they make Textures).

#include <memory>

#include "engine/render/texture.h"

namespace mk::game::sprites {

/// A rounded button face with a top highlight, a darker lower edge and a thin border (white:
/// tint it). 256 × 96.
std::shared_ptr<Texture> button(int w = 256, int h = 96);
/// A flat dark translucent panel with a light border, for dialogs and the HUD. 128 × 128.
std::shared_ptr<Texture> panel(int size = 128);
/// A closed padlock (grey steel shackle, gold body with a keyhole). 128 × 128.
std::shared_ptr<Texture> lock(int size = 128);
/// A gold five-pointed star with a bevel; empty: the grey socket a star not earned shows.
std::shared_ptr<Texture> star(bool filled = true, int size = 128);
/// A gold coin with a raised rim and a star stamped in it. 128 × 128.
std::shared_ptr<Texture> coin(int size = 128);
/// A red heart with a highlight (the play-health point). 128 × 128.
std::shared_ptr<Texture> health(int size = 128);
/// The full-screen scope: transparent round view with a fine black reticle (mil dots, thicker
/// outer posts), a dark vignette ring at the lens edge and opaque black outside. Square; the
/// HUD stretches black bars beside it on wide screens.
std::shared_ptr<Texture> scope(int size = 1024);
/// The scope's reticle alone in white on clear, the same lines as scope(): laid over it and
/// tinted, it draws the reticle in the player's colour.
std::shared_ptr<Texture> scopeReticle(int size = 1024);
/// A small white crosshair with a centre gap and a dot (tint it). 64 × 64.
std::shared_ptr<Texture> crosshair(int size = 64);

/// The hit marker (white: tint it): four short strokes on the diagonals, in the outer part of
/// the square so the middle stays clear; for a head shot heavier strokes inside a ring, so the
/// two differ in shape and not only colour. 64 × 64.
std::shared_ptr<Texture> hitMarker(bool head, int size = 64);

/// A hand pointing up with its index finger, dark outline and white cuff (the hint sequence
/// turns it where it should point). tapping adds rings round the fingertip (the hint's second
/// frame). 128 × 128.
std::shared_ptr<Texture> hand(int size = 128, bool tapping = false);

}  // namespace mk::game::sprites
