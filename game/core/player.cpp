#include "game/core/player.h"

#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "game/core/game_manager.h"

namespace mk {

// The aiming and firing input component of the rifle, found by its registered name (the core
// includes nothing of the fight).
static constexpr std::string_view kInputComponent = "FPSInputControllerMobile";

void Player::awake() { GameManager::player = Ref<Player>(this); }

Slider* Player::health() {
    Player* p = GameManager::player.get();
    return p ? p->healthBar.get() : nullptr;
}

void Player::setInputEnabled(bool on) {
    Player* p = GameManager::player.get();
    if (!p) return;
    for (auto& c : p->gameObject().components())
        if (c->typeName() == kInputComponent) c->setEnabled(on);
}

}  // namespace mk
