#pragma once
/// Scenery: buildings, a bridge, trees, rocks, crates and cover. Each prop is one merged mesh
/// standing on y = 0 (the bridge's deck top is at y = 0 at its ends... see bridgeMesh) with a
/// material chosen to suit it (propMaterial). Cached: every call for the same prop returns the
/// same mesh.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace mk::game {

/// The props by name: "house_small", "house_large", "warehouse", "tower", "post" (the
/// player's tower, boarded up at the sides and back), "ruin", "bridge", "tree_pine", "tree_oak", "tree_dead", "bush", "rock_small", "rock_large", "crate_wood",
/// "crate_ammo", "barrel_oil", "sandbags", "barrier". nullptr for another name.
std::shared_ptr<Mesh> propMesh(std::string_view name);
/// The material a prop is drawn with (concrete, wood, foliage, rock...).
std::shared_ptr<Material> propMaterial(std::string_view name);
/// Every prop name.
const std::vector<std::string>& propNames();
/// A prop object (MeshFilter + MeshRenderer) named after the prop, or nullptr for an unknown one.
GameObject* buildProp(Engine& engine, GameObject* parent, std::string_view name);

}  // namespace mk::game
