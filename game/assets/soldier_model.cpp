/*
 * Turns a table of joints and a SoldierLook into a tree of bone objects that carry vertex-coloured
 * body parts. buildSoldierModel walks the table from parents to children and asks soldierPartMesh
 * for each bone's mesh, which buildPart models on first demand. Cloth is modelled in a key colour
 * and repainted with the look's pattern at the end. Finished meshes stay in a cache behind a
 * mutex, so soldiers with equal looks share them, and one material serves them all. bonePath
 * climbs the same table, which keeps clip paths in step with the object names.
 */
#include "game/assets/soldier_model.h"

#include <map>
#include <mutex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/part_group.h"
#include "game/assets/part_list.h"
#include "game/assets/surface_textures.h"

namespace mk::game {

namespace {

// An empty parent hangs the bone on the model's root. Heights add up along the chain: the ankle is
// at 0.98 - 0.05 - 0.43 - 0.42 = 0.08 m.
struct Bone {
    std::string_view name, parent;
    Vec3 offset;  // local position in the parent bone, metres
};

// Joint positions of a 1.8 m man: hip joints at 0.93 m, knees 0.5 m, shoulders 1.50 m,
// eyes about 1.68 m.
constexpr Bone kBones[] = {
    {"Hips", "", {0, 0.98f, 0}},
    {"Spine", "Hips", {0, 0.11f, 0}},
    {"Chest", "Spine", {0, 0.21f, 0}},
    {"Neck", "Chest", {0, 0.22f, 0}},
    {"Head", "Neck", {0, 0.09f, 0.01f}},
    {"LeftUpperArm", "Chest", {-0.20f, 0.19f, 0}},
    {"LeftLowerArm", "LeftUpperArm", {0, -0.28f, 0}},
    {"LeftHand", "LeftLowerArm", {0, -0.25f, 0}},
    {"RightUpperArm", "Chest", {0.20f, 0.19f, 0}},
    {"RightLowerArm", "RightUpperArm", {0, -0.28f, 0}},
    {"RightHand", "RightLowerArm", {0, -0.25f, 0}},
    {"LeftUpperLeg", "Hips", {-0.10f, -0.05f, 0}},
    {"LeftLowerLeg", "LeftUpperLeg", {0, -0.43f, 0}},
    {"LeftFoot", "LeftLowerLeg", {0, -0.42f, 0}},
    {"RightUpperLeg", "Hips", {0.10f, -0.05f, 0}},
    {"RightLowerLeg", "RightUpperLeg", {0, -0.43f, 0}},
    {"RightFoot", "RightLowerLeg", {0, -0.42f, 0}},
    {"WeaponAttach", "RightHand", {0, -0.07f, 0.02f}},
};

// The pointer goes into a constant table and stays valid for the whole run. No bone has an empty
// name, so looking up the parent of Hips gives null, which ends the climb in bonePath.
const Bone* findBone(std::string_view name) {
    for (const Bone& b : kBones)
        if (b.name == name) return &b;
    return nullptr;
}

// Stands for "this vertex is uniform cloth": replaced by the camouflage afterwards. An odd
// colour no other part uses.
constexpr Color kClothKey{0.5f, 0.0f, 0.5f, 1};

// Shapes are given in the bone's own space, with the joint at the origin and limbs running down
// -Y, so a turn of the bone swings the part about its joint. Pass cloth on unscaled: a shade such
// as cloth * 0.9 would no longer equal the key colour in the final sweep.
std::shared_ptr<Mesh> buildPart(std::string_view bone, const SoldierLook& look) {
    PartList p;
    const Color cloth = kClothKey, skin = look.skin, gear = look.gear, boots = look.boots;
    const Color dark{0.08f, 0.08f, 0.07f, 1};
    const bool left = bone.substr(0, 4) == "Left";
    // Puts sleeve patches and cargo pockets on the outer side: -X for left limbs, +X for right
    // ones. Middle bones also get 1 but don't use it.
    const float side = left ? -1.f : 1.f;
    if (bone == "Hips") {
        p.sphere({0, -0.01f, 0}, {0.175f, 0.13f, 0.12f}, cloth);
        p.box({0, 0.07f, 0}, {0.36f, 0.06f, 0.25f}, gear);  // belt
        p.box({0, 0.07f, 0.126f}, {0.06f, 0.045f, 0.01f}, Color{0.45f, 0.42f, 0.32f});  // buckle
        p.box({-0.16f, 0.0f, 0.02f}, {0.06f, 0.12f, 0.12f}, gear);  // hip pouch
    } else if (bone == "Spine") {
        p.capsule({0, 0.03f, 0}, {0, 0.17f, 0}, 0.14f, cloth);
    } else if (bone == "Chest") {
        p.sphere({0, 0.10f, 0}, {0.20f, 0.17f, 0.125f}, cloth);
        p.sphere({-0.17f, 0.17f, 0}, {0.075f, 0.07f, 0.08f}, cloth);  // shoulders
        p.sphere({0.17f, 0.17f, 0}, {0.075f, 0.07f, 0.08f}, cloth);
        // The plate carrier: front and back plates, shoulder straps, magazine pouches.
        p.box({0, 0.07f, 0.09f}, {0.30f, 0.30f, 0.07f}, gear);
        p.box({0, 0.08f, -0.09f}, {0.30f, 0.30f, 0.07f}, gear);
        p.box({-0.1f, 0.2f, 0}, {0.06f, 0.03f, 0.22f}, gear);
        p.box({0.1f, 0.2f, 0}, {0.06f, 0.03f, 0.22f}, gear);
        // Pouches sit at x = -0.085, 0 and 0.085; at 0.07 wide they leave gaps of 0.015. Their
        // backs reach z = 0.115, 1 cm inside the front plate's face at 0.125, so no slit shows
        // between them.
        for (int i = -1; i <= 1; ++i)
            p.box({static_cast<float>(i) * 0.085f, -0.01f, 0.135f}, {0.07f, 0.11f, 0.04f}, gear * 0.85f);
        p.box({0, 0.10f, -0.16f}, {0.26f, 0.30f, 0.09f}, gear * 0.9f);  // small back pack
    } else if (bone == "Neck") {
        p.cylinder({0, 0.04f, 0}, 0.052f, 0.11f, skin, Quat::identity(), 12);
        p.box({0, -0.005f, 0}, {0.16f, 0.04f, 0.14f}, cloth);  // collar
    } else if (bone == "Head") {
        p.sphere({0, 0.08f, 0.005f}, {0.095f, 0.115f, 0.105f}, skin);
        p.box({0, 0.065f, 0.103f}, {0.026f, 0.04f, 0.03f}, skin * 0.95f, Quat::euler(-10, 0, 0));  // nose
        p.sphere({-0.035f, 0.095f, 0.092f}, {0.014f, 0.009f, 0.008f}, dark);  // eyes
        p.sphere({0.035f, 0.095f, 0.092f}, {0.014f, 0.009f, 0.008f}, dark);
        p.sphere({-0.095f, 0.075f, 0}, {0.015f, 0.03f, 0.02f}, skin * 0.9f);  // ears
        p.sphere({0.095f, 0.075f, 0}, {0.015f, 0.03f, 0.02f}, skin * 0.9f);
        if (look.headgear == Headgear::Helmet) {
            const Color h = look.headgearColor;
            // The shell's top is 0.145 + 0.105 = 0.25 above the head joint, which stands at 1.61
            // m, so the helmet ends at 1.86 m. The skull ends at 0.195 and stays covered.
            p.sphere({0, 0.145f, -0.005f}, {0.125f, 0.105f, 0.135f}, h);
            p.cylinder({0, 0.11f, -0.005f}, 0.128f, 0.03f, h * 0.85f, Quat::identity(), 16);  // rim
            p.box({0, 0.175f, 0.105f}, {0.05f, 0.03f, 0.03f}, dark);  // night-vision mount
            p.box({-0.085f, 0.045f, 0.02f}, {0.012f, 0.07f, 0.015f}, dark);  // chin strap
            p.box({0.085f, 0.045f, 0.02f}, {0.012f, 0.07f, 0.015f}, dark);
        } else if (look.headgear == Headgear::Cap) {
            const Color h = look.headgearColor;
            p.sphere({0, 0.15f, -0.005f}, {0.105f, 0.075f, 0.115f}, h);
            p.cylinder({0, 0.14f, -0.005f}, 0.104f, 0.05f, h, Quat::identity(), 16);
            p.box({0, 0.125f, 0.14f}, {0.16f, 0.012f, 0.09f}, h * 0.9f, Quat::euler(-8, 0, 0));  // peak
        } else {
            p.sphere({0, 0.135f, -0.01f}, {0.098f, 0.075f, 0.105f}, Color{0.16f, 0.11f, 0.07f});  // hair
        }
    } else if (bone.ends_with("UpperArm")) {
        p.capsule({0, -0.02f, 0}, {0, -0.25f, 0}, 0.058f, cloth);
        p.box({0.03f * side, -0.07f, 0}, {0.02f, 0.06f, 0.07f}, gear);  // sleeve patch
    } else if (bone.ends_with("LowerArm")) {
        p.capsule({0, -0.01f, 0}, {0, -0.16f, 0}, 0.05f, cloth);
        p.cylinder({0, -0.2f, 0}, 0.042f, 0.07f, skin, Quat::identity(), 12);  // wrist
    } else if (bone.ends_with("Hand")) {
        p.box({0, -0.05f, 0.005f}, {0.045f, 0.1f, 0.085f}, gear * 0.6f);  // gloved hand
        p.capsule({0, -0.02f, 0.05f}, {0, -0.07f, 0.055f}, 0.016f, gear * 0.6f, 8);  // thumb
    } else if (bone.ends_with("UpperLeg")) {
        p.capsule({0, -0.04f, 0}, {0, -0.38f, 0}, 0.08f, cloth);
        p.box({0.08f * side, -0.2f, 0.01f}, {0.04f, 0.12f, 0.1f}, cloth);  // cargo pocket
        p.box({0, -0.42f, 0.065f}, {0.1f, 0.1f, 0.04f}, gear * 0.8f);  // knee pad
    } else if (bone.ends_with("LowerLeg")) {
        p.capsule({0, -0.02f, 0}, {0, -0.26f, -0.005f}, 0.062f, cloth);
        p.cylinder({0, -0.33f, 0}, 0.058f, 0.16f, boots, Quat::identity(), 12);  // boot shaft
    } else if (bone.ends_with("Foot")) {
        p.box({0, -0.04f, 0.045f}, {0.105f, 0.08f, 0.27f}, boots);
        p.box({0, -0.075f, 0.045f}, {0.11f, 0.02f, 0.28f}, dark);  // sole
    } else {
        // WeaponAttach ends up here, as does any name that isn't a bone. Callers take null to mean
        // a bone without a mesh.
        return nullptr;
    }
    // The name leaves out the look, so the Hips of two different looks are both called
    // "soldier/Hips".
    auto m = p.build("soldier/" + std::string(bone));
    Color pattern[4] = {look.camo[0], look.camo[1], look.camo[2], look.camo[3]};
    if (!look.camouflage) {
        // A plain uniform goes through the same painting with camo[0] in all four places. The
        // slight shade in place 1 must be set after this loop, which would overwrite it.
        for (Color& c : pattern) c = look.camo[0];
        pattern[1] = look.camo[0] * 0.93f;  // a few creases and stains keep it from looking flat
    }
    // Each bone samples the pattern in its own space at a different offset, so neighbouring
    // parts do not line up like a wallpaper.
    uint32_t partSeed = look.seed + static_cast<uint32_t>(bone.size()) * 31u + static_cast<uint32_t>(bone[0]);
    // The seed depends on nothing but the look and the bone's name, so a rebuilt part gets the
    // same pattern. With seed 7, Hips gives 7 + 4 * 31 + 72 = 203 and Chest 7 + 5 * 31 + 67 = 229.
    camouflageVertices(*m, kClothKey, pattern, 0.07f, partSeed);
    // Gives any vertex still in the key colour the base cloth colour, so no purple reaches the
    // screen. Exact comparison works because the key was copied, never calculated.
    for (Color& c : m->colors)
        if (c.r == kClothKey.r && c.g == kClothKey.g && c.b == kClothKey.b) c = look.camo[0];
    // The colours were edited in place after the build, so this has to follow the last write to
    // them.
    m->markChanged();
    return m;
}

// Looks are searched one by one because SoldierLook has equality but no order or hash. Nothing is
// ever removed, so each distinct look keeps its meshes until the program ends. Hold the mutex for
// any use of looks.
struct LookCache {
    std::mutex mutex;
    std::vector<std::pair<SoldierLook, std::map<std::string, std::shared_ptr<Mesh>, std::less<>>>> looks;
};

LookCache& lookCache() {
    static LookCache c;
    return c;
}

}  // namespace

// Returns the member defaults from the header, so changing those changes this look and also the
// default argument of buildSoldierModel.
SoldierLook SoldierLook::woodland() { return {}; }

// Fields not set here keep the header's defaults, so this look wears a helmet and camouflage.
SoldierLook SoldierLook::desert() {
    SoldierLook l;
    l.camo = {Color{0.72f, 0.62f, 0.46f}, Color{0.58f, 0.48f, 0.33f}, Color{0.80f, 0.72f, 0.56f}, Color{0.45f, 0.36f, 0.26f}};
    l.gear = {0.60f, 0.52f, 0.38f};
    l.boots = {0.50f, 0.40f, 0.28f};
    l.headgearColor = {0.66f, 0.57f, 0.42f};
    l.skin = {0.62f, 0.45f, 0.33f};
    l.seed = 21;
    return l;
}

SoldierLook SoldierLook::urban() {
    SoldierLook l;
    l.camo = {Color{0.46f, 0.47f, 0.48f}, Color{0.30f, 0.31f, 0.33f}, Color{0.62f, 0.62f, 0.62f}, Color{0.15f, 0.15f, 0.16f}};
    l.gear = {0.16f, 0.17f, 0.18f};
    l.boots = {0.08f, 0.08f, 0.08f};
    l.headgearColor = {0.20f, 0.21f, 0.22f};
    l.seed = 33;
    return l;
}

SoldierLook SoldierLook::militia() {
    SoldierLook l;
    l.camouflage = false;
    // With camouflage off, only the first colour reaches the mesh. The other three still count in
    // operator==, so a change to them makes a separate cache entry.
    l.camo = {Color{0.30f, 0.26f, 0.20f}, Color{0.2f, 0.2f, 0.2f}, Color{0.2f, 0.2f, 0.2f}, Color{0.2f, 0.2f, 0.2f}};
    l.gear = {0.22f, 0.18f, 0.13f};
    l.headgear = Headgear::Cap;
    l.headgearColor = {0.18f, 0.22f, 0.14f};
    l.skin = {0.70f, 0.52f, 0.40f};
    l.seed = 45;
    return l;
}

// Climbs from the bone to Hips and puts each parent in front: LeftFoot becomes
// "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot".
std::string bonePath(std::string_view bone) {
    const Bone* b = findBone(bone);
    if (!b) return {};
    std::string path(b->name);
    for (const Bone* p = findBone(b->parent); p; p = findBone(p->parent)) path = std::string(p->name) + "/" + path;
    return path;
}

// The lock is held while a part is being built, so two threads can't build the same one twice. The
// mesh returned is shared: changing it changes every soldier with an equal look.
std::shared_ptr<Mesh> soldierPartMesh(std::string_view bone, const SoldierLook& look) {
    LookCache& cache = lookCache();
    std::lock_guard lock(cache.mutex);
    auto it = std::find_if(cache.looks.begin(), cache.looks.end(), [&](auto& e) { return e.first == look; });
    if (it == cache.looks.end()) {
        cache.looks.emplace_back(look, std::map<std::string, std::shared_ptr<Mesh>, std::less<>>{});
        // emplace_back may move the vector's storage and leave the old iterator invalid, so it is
        // fetched again.
        it = cache.looks.end() - 1;
    }
    auto& parts = it->second;
    if (auto f = parts.find(bone); f != parts.end()) return f->second;
    auto m = buildPart(bone, look);
    // Null is stored too. The lookup above tests for the key, not the pointer, so WeaponAttach
    // isn't tried again for this look.
    parts.emplace(std::string(bone), m);
    return m;
}

std::shared_ptr<Material> soldierMaterial() {
    // Runs once, even if several threads get here together. The base colour is white so that it
    // doesn't tint the vertex colours.
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::create(Color::white());
        mat->name = "soldier";
        mat->setTexture(textures::fabric(5));
        return mat;
    }();
    return m;
}

GameObject* buildSoldierModel(Engine& engine, GameObject* parent, const SoldierLook& look) {
    GameObject* root = engine.createObject("Soldier", parent);
    root->addComponent<PartGroup>();  // the body's parts draw in one call
    std::map<std::string_view, GameObject*> made;
    for (const Bone& b : kBones) {
        // Relies on kBones listing parents before children: at() throws if the parent hasn't been
        // made yet. The map's keys are views of the table's literals, so they stay valid.
        GameObject* up = b.parent.empty() ? root : made.at(b.parent);
        GameObject* g = engine.createObject(std::string(b.name), up);
        // Sets the position and leaves the rotation as created, since clips give their angles from
        // an unrotated rest pose.
        g->transform().setLocalPosition(b.offset);
        made[b.name] = g;
        if (auto mesh = soldierPartMesh(b.name, look)) {
            g->addComponent<MeshFilter>(mesh);
            g->addComponent<MeshRenderer>(soldierMaterial());
        }
    }
    return root;
}

}  // namespace mk::game
