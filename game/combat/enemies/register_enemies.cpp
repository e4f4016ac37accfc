/*
 * Makes the enemy components known to the data registry, so that templates and scenes can name
 * them and set their fields. One function does it all: it describes some types in place, field by
 * field, and calls the register functions of the others. The quoted names are the keys that data
 * uses and the member pointers say where each value goes, so renaming a member leaves data alone,
 * while changing a key breaks the data that holds it.
 */
#include "engine/data/type_builder.h"
#include "game/combat/enemies/ais.h"
#include "game/combat/enemies/assault_ground.h"
#include "game/combat/enemies/enemy.h"
#include "game/combat/enemies/battlefield.h"
#include "game/combat/enemies/enemy_base.h"
#include "game/combat/enemies/enemy_model.h"
#include "game/combat/enemies/lookat.h"
#include "game/combat/register_combat.h"

namespace mk::game {

void registerEnemies() {
    registerType<Enemy>("Enemy")
        .field("state", &Enemy::state)
        .field("Speed", &Enemy::Speed)
        .field("Slip", &Enemy::Slip)
        .field("GravityMult", &Enemy::GravityMult)
        .field("DistanceToGround", &Enemy::DistanceToGround)
        .field("RunPose", &Enemy::RunPose)
        .field("IdlePose", &Enemy::IdlePose)
        .field("WalkShoot", &Enemy::WalkShoot)
        .field("HideShoot", &Enemy::HideShoot)
        .field("targetTransform", &Enemy::targetTransform)
        .field("Player", &Enemy::Player)
        .field("GunForHideShootEnemy", &Enemy::GunForHideShootEnemy)
        .field("Myself", &Enemy::Myself)
        .field("targetPosition", &Enemy::targetPosition)
        .field("initialPosition", &Enemy::initialPosition)
        .field("moveDirection", &Enemy::moveDirection)
        .field("fallvelocity", &Enemy::fallvelocity)
        .field("isGrounded", &Enemy::isGrounded);

    registerType<AiS>("AiS")
        .field("accel", &AiS::accel)
        .field("speedLimit", &AiS::speedLimit)
        .field("rotationDamping", &AiS::rotationDamping)
        .field("smoothRotation", &AiS::smoothRotation)
        .field("waypoints", &AiS::waypoints)
        .field("WPindexPointer", &AiS::WPindexPointer)
        .field("waypoint", &AiS::waypoint)
        .field("currentSpeed", &AiS::currentSpeed)
        .field("functionState", &AiS::functionState)
        .field("accelState", &AiS::accelState)
        .field("slowState", &AiS::slowState)
        .field("inertia", &AiS::inertia)
        .field("minSpeed", &AiS::minSpeed)
        .field("stopTime", &AiS::stopTime);
    // Registered without fields: data can name it but has nothing to set on it.
    registerType<wheel>("wheel");

    registerType<lookat>("lookat").field("Target", &lookat::Target);
    // From here on each call leads to a type's own registration, so its keys are changed there,
    // not in this function.
    registerEnemyModel();
    registerEnemyBase();
    registerBattlefield();
    registerAssaultGround();
}

}  // namespace mk::game
