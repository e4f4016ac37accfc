#pragma once
/// Marks the player object of a mission scene and registers it in GameManager::player.

#include "engine/core/component.h"

namespace mk {

class Player : public Component {
public:
    std::string_view typeName() const override { return "Player"; }
    /// Creation step: GameManager::player := this.
    void awake() override;

    /// Switches the player's aiming and firing input component on or off (a mission's end, the
    /// player's death, the revive). Nothing happens while the scene has no player or the player
    /// has no such component.
    static void setInputEnabled(bool on);
};

}  // namespace mk
