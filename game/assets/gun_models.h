#pragma once
/// The player's rifles and the enemy's rocket launcher. Ten rifle models: five Sniper guns
/// (a wooden hunting rifle up to an anti-materiel rifle) and five Assault guns (a wooden
/// assault rifle up to a light machine gun), each heavier and more detailed than the last.
///
/// A gun model, facing +Z with its grip at the origin, is
///
///   Sniper3 (root: where scene data places the gun and `Gun` takes its rest pose)
///     Model (kicked back by the "Shoot" clip)
///       Body, Bolt, Magazine (meshes; "Bolt" is the bolt handle or charging handle the
///                              "Bolt" / "Shoot" clips move; "Magazine" drops on "Reload")
///       MuzzlePoint, ShellSpawn (empty transforms: the muzzle flash and the ejected case)
///
/// The clips "Idle", "Shoot", "Reload" and "Bolt" (gunClip) address those paths, matching the
/// `Gun` pose names.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animation_clip.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace mk::game {

enum class GunKind : uint8_t { Sniper, Assault };

inline constexpr int kGunTiers = 5;

/// "Sniper1".."Sniper5", "Assault1".."Assault5" (tier clamped to 1..5).
std::string gunModelName(GunKind kind, int tier);
/// One part of a gun model: "Body", "Bolt" or "Magazine" (nullptr for another part). Cached.
std::shared_ptr<Mesh> gunPartMesh(GunKind kind, int tier, std::string_view part);
/// Where the muzzle is in the model (metres), for tests and for placing effects.
Vec3 gunMuzzle(GunKind kind, int tier);
/// The shared gun material (lit, worn-metal detail; colours from the vertices).
std::shared_ptr<Material> gunMaterial();
/// Builds the gun model under parent; returns its root (named gunModelName).
GameObject* buildGunModel(Engine& engine, GameObject* parent, GunKind kind, int tier);
/// The gun clips: "Idle", "Shoot", "Reload", "Bolt" (sniper bolts swing up and back; assault
/// charging handles slide). nullptr for another name.
ClipPtr gunClip(GunKind kind, std::string_view name);

/// The shoulder-fired rocket launcher the enemy carries: "RocketLauncher" with children
/// "Body", "Rocket" (the loaded warhead, hidden after firing by game code) and "MuzzlePoint".
std::shared_ptr<Mesh> rocketLauncherMesh();
/// The rocket in flight (also the loaded warhead): nose along +Z, tail at the origin.
std::shared_ptr<Mesh> rocketMesh();
GameObject* buildRocketLauncherModel(Engine& engine, GameObject* parent);

}  // namespace mk::game
