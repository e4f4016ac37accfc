#pragma once
/// The humanoid soldier: a hierarchy of bone objects, each carrying the mesh of its body part,
/// in the proportions of a 1.8 m man (top of the helmet about 1.85 m), facing +Z with the
/// feet's soles at the root's origin. The root's PartGroup draws every part in one call.
///
///   Soldier (root)
///     Hips
///       Spine / Chest / Neck / Head (+ Helmet or Cap on the head mesh)
///                 Chest / LeftUpperArm / LeftLowerArm / LeftHand
///                 Chest / RightUpperArm / RightLowerArm / RightHand / WeaponAttach
///       LeftUpperLeg / LeftLowerLeg / LeftFoot
///       RightUpperLeg / RightLowerLeg / RightFoot
///
/// Animation clips address bones by the slash path below the root (bonePath); the dead-body
/// pose copy walks both hierarchies by child name, so a ragdoll built from the same model takes
/// the pose bone for bone. In the rest pose the arms hang at the sides and every bone's local
/// rotation is the identity, so clip rotations read as "how far from standing".
///
/// Arm and leg swing: a negative X rotation moves a limb forward; a positive X rotation of a
/// lower leg bends the knee, a negative one of a lower arm bends the elbow.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animation_clip.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace mk::game {

enum class Headgear : uint8_t { Helmet, Cap, None };

/// How one soldier looks: uniform (camouflage of four colours, or plain), skin, vest and
/// webbing, boots, headgear.
struct SoldierLook {
    std::array<Color, 4> camo{Color{0.33f, 0.37f, 0.22f}, Color{0.22f, 0.25f, 0.15f},
                              Color{0.42f, 0.36f, 0.24f}, Color{0.13f, 0.13f, 0.10f}};
    bool camouflage = true;      ///< false: plain uniform in camo[0]
    Color skin{0.80f, 0.62f, 0.48f};
    Color gear{0.26f, 0.27f, 0.19f};  ///< vest, pouches, belt
    Color boots{0.14f, 0.12f, 0.10f};
    Color headgearColor{0.30f, 0.34f, 0.20f};
    Headgear headgear = Headgear::Helmet;
    uint32_t seed = 7;           ///< camouflage pattern

    /// The enemy looks the game ships with.
    static SoldierLook woodland();
    static SoldierLook desert();
    static SoldierLook urban();
    /// A cap-wearing militia look (plain shirt and trousers).
    static SoldierLook militia();
    bool operator==(const SoldierLook&) const = default;
};

/// Bone names, parents before children. kBoneCount of them.
inline constexpr std::array<std::string_view, 18> kSoldierBones{
    "Hips", "Spine", "Chest", "Neck", "Head",
    "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand",
    "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot",
    "WeaponAttach"};

/// The slash path of a bone below the soldier's root ("Hips/Spine/Chest/Neck/Head"), or ""
/// for a name that is not a bone.
std::string bonePath(std::string_view bone);

/// The mesh of one bone's body part for a look (cached per look; WeaponAttach has none).
std::shared_ptr<Mesh> soldierPartMesh(std::string_view bone, const SoldierLook& look);
/// The material every soldier part shares (lit, a faint cloth texture; colours come from the
/// vertices).
std::shared_ptr<Material> soldierMaterial();

/// Builds a soldier under parent (nullptr: a scene root) named "Soldier", in the rest pose.
/// Returns the root. Any phase that may create objects may call it.
GameObject* buildSoldierModel(Engine& engine, GameObject* parent, const SoldierLook& look = {});

/// Default clips for this skeleton: "Idle", "Walk", "Run" (loops) and "ShootStraight" (the
/// standing aim with a recoil twitch, looping). nullptr for another name. Built once.
ClipPtr soldierClip(std::string_view name);

}  // namespace mk::game
