#include "game/combat/register_combat.h"

#include "game/game.h"

namespace mk::game {

// Registers the combat components with the data registry, the rifle kit's assets, and the
// rifle's console commands.
void registerCombat() {
    registerEnemies();
    registerRifle();
    registerBullet();
    registerDamage();
    registerBulletCamera();
    registerWeapons();
    registerProjectileDamage();
}

}  // namespace mk::game
