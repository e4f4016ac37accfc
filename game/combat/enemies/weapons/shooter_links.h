#pragma once
/// Two links a shooter template needs to the mission it stands in, made when it is created so
/// that level files need no paths outside the soldier:
///  - AimAtPlayer: every lookat under the soldier without a Target, and the Enemy's Player when
///    empty, take the player's aim point (the player's child named `aimPoint`, else the player
///    object); so guns point at the player and a soldier in position faces him.
///  - FiringPost: the soldier's Enemy takes as its target the object named `post` under the
///    "Posts" child of its level (the nearest object up the chain tagged "EnemiesGroup"), the
///    firing position it glides into.
/// Without a player (or a post of that name) nothing changes: the soldier keeps its data.
/// Scene utility; main thread only.

#include <string>

#include "engine/core/component.h"

namespace mk {

class AimAtPlayer : public Component {
public:
    std::string_view typeName() const override { return "AimAtPlayer"; }
    std::string aimPoint = "AimPoint";  ///< child of the player to aim at
    void awake() override;
    void start() override { awake(); }  // the player may arrive after the soldier
};

class FiringPost : public Component {
public:
    std::string_view typeName() const override { return "FiringPost"; }
    std::string post;  ///< name of the firing position under the level's "Posts"
    void awake() override;
};

}  // namespace mk
