#pragma once
/// Data registration of the fight, one function per folder, each in that folder's
/// register_<folder>.cpp. registerCombat (game.h) calls them all at start-up, before any scene
/// loads.

namespace mk::game {

/// Soldiers, their model, look-at and base (enemies/).
void registerEnemies();
/// The look controller, touch input, guns, gun handler, aim helpers, the rifle kit's assets
/// and the rifle's console commands (rifle/).
void registerRifle();
/// The wind, the player's bullet and the hit zones (bullet/).
void registerBullet();
/// Enemy and vehicle damage, reactions to hits, dead bodies and the score (damage/).
void registerDamage();
/// The bullet camera and its presets (camera/).
void registerBulletCamera();
/// Enemy weapon controllers, launchers, projectile movers, the shooters' links to the player
/// and their posts, the looks of enemy fire and the tracer's mesh and material
/// (enemies/weapons/).
void registerWeapons();
/// Projectile damage, rocket blasts, the explosion helpers, the player's health and the HUD's
/// hit marker (damage/, register_projectile_damage.cpp).
void registerProjectileDamage();

}  // namespace mk::game
