#pragma once
/// Data registration of enemy damage and death and of the bullet camera (called from
/// registerCombat at start-up, before any scene loads).

namespace mk::game {

void registerDamage();

}  // namespace mk::game
