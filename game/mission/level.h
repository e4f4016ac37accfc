#pragma once
/// The root component of one mission: its time limit, the player's spawn point and its enemy
/// count. The level object has two direct children: "PlayerSpawningPoint" and "Enemies" (whose
/// direct children are the enemies). Writing a remaining count of 0 or less starts the level
/// controller's win routine on this level. Main thread only.

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/core/mission_seams.h"

namespace mk {

class Level : public EnemyTally {
public:
    std::string_view typeName() const override { return "Level"; }

    // --- fields ---
    float LevelTime = 60.f;               ///< time limit, seconds (scene data)
    Ref<Transform> playerSpawningPoint;   ///< found at creation
    int32_t TotalEnemies = 0;             ///< enemies the mission started with

    /// Enemies still alive.
    int32_t RemainingEnemies() const override { return remaining_; }
    /// Stores v; a value of 0 or less starts another win routine (each such write does).
    void setRemainingEnemies(int32_t v) override;
    int32_t totalEnemies() const override { return TotalEnemies; }

    /// Creation step (first activation): finds the spawn point and counts the enemies.
    void awake() override;

private:
    int32_t remaining_ = 0;
};

}  // namespace mk
