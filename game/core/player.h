#pragma once
/// Marks the player object of a mission scene and registers it in GameManager::player.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class Slider;

class Player : public Component {
public:
    std::string_view typeName() const override { return "Player"; }
    /// Creation step: GameManager::player := this.
    void awake() override;

    /// Switches the player's aiming and firing input component on or off (a mission's end, the
    /// player's death, the revive). Nothing happens while the scene has no player or the player
    /// has no such component.
    static void setInputEnabled(bool on);

    /// The player's health bar (a slider whose value is the health), handed over by the combat
    /// code's damage component when it first runs; empty while there is none.
    Ref<Slider> healthBar;
    /// The current player's health bar, or nullptr (the console and the revive read it).
    static Slider* health();
};

}  // namespace mk
