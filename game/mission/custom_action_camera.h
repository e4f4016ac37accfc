#pragma once
/// Switches the action camera rig on while one or no enemy is left under the scene's enemy
/// group (the object tagged "EnemiesGroup", its child "Enemies"), and off while two or more
/// are. Acts only in GAME_PLAY; outside it the rig keeps its state. Main thread only.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class GameObject;

class CustomActionCamera : public Component {
public:
    std::string_view typeName() const override { return "CustomActionCamera"; }

    // --- fields ---
    Ref<GameObject> ActionCam;    ///< the action camera rig (scene data)
    int32_t RemainingEnemies = 0; ///< refreshed every frame in GAME_PLAY
    int32_t TotalEnemies = 0;

    void update() override;
};

}  // namespace mk
