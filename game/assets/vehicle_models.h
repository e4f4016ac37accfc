#pragma once
/// The enemy's vehicles.
///
///   Tank (root, +Z forward, tracks on the ground at y = 0)
///     Hull (mesh: hull, tracks, road wheels, fenders)
///     Turret (turns about its Y axis)  — mesh: turret, hatch, machine gun
///       Barrel (elevates about its X axis; negative X raises it) — mesh: gun with mantlet
///         MuzzlePoint
///
///   Car (root, a pickup truck)
///     Body (mesh)
///     WheelFL, WheelFR, WheelRL, WheelRR (each turns about its own X axis, the `wheel` spin)
///     MuzzlePoint (the mounted gun on the bed)

#include <memory>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace mk::game {

std::shared_ptr<Mesh> tankHullMesh();
std::shared_ptr<Mesh> tankTurretMesh();
std::shared_ptr<Mesh> tankBarrelMesh();
std::shared_ptr<Mesh> carBodyMesh();
/// One wheel, axle along X, centred on the origin.
std::shared_ptr<Mesh> carWheelMesh();
/// Painted camouflage steel for the tank, painted worn metal for the car.
std::shared_ptr<Material> tankMaterial();
std::shared_ptr<Material> carMaterial();

GameObject* buildTankModel(Engine& engine, GameObject* parent);
GameObject* buildCarModel(Engine& engine, GameObject* parent);

}  // namespace mk::game
