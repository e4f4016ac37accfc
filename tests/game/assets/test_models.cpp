// The asset kit's models: the soldier's skeleton, the guns' parts, the vehicles' moving parts
// and the sanity of every mesh the kit registers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/data/asset_registry.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/assets/assets.h"
#include "game/assets/gun_models.h"
#include "game/assets/soldier_model.h"
#include "game/assets/terrain_gen.h"
#include "game/assets/vehicle_models.h"

namespace mk::game {
namespace {

// World-space bounds of every mesh below root.
MeshBounds worldBounds(GameObject* root) {
    // The box starts inside out, so the first vertex replaces both corners. A tree without any
    // mesh gives this inverted box back, with a negative size.
    MeshBounds b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    auto visit = [&](GameObject& g) {
        auto* f = g.getComponent<MeshFilter>();
        if (!f || !f->mesh) return;
        // Every vertex is transformed, not just the corners of the mesh's own box, so the result
        // stays tight when a part is rotated.
        const Mat4& m = g.transform().localToWorld();
        for (Vec3 p : f->mesh->positions) {
            Vec3 w = m.transformPoint(p);
            b.min = minVec(b.min, w);
            b.max = maxVec(b.max, w);
        }
    };
    // The root may carry a mesh itself, so it is visited separately from its descendants.
    visit(*root);
    root->forEachDescendant(visit);
    return b;
}

TEST(SoldierModel, HasEveryBoneWithMeshesAndAManSizedBody) {
    Engine engine;
    GameObject* s = buildSoldierModel(engine, nullptr, SoldierLook::woodland());
    std::set<std::string> names;
    // insert().second is false for a name already in the set, so two objects with the same name
    // anywhere below the soldier fail here.
    s->forEachDescendant([&](GameObject& g) { EXPECT_TRUE(names.insert(g.name()).second) << "duplicate " << g.name(); });
    for (std::string_view bone : kSoldierBones) {
        std::string path = bonePath(bone);
        ASSERT_FALSE(path.empty()) << bone;
        GameObject* g = s->find(path);
        ASSERT_NE(g, nullptr) << path;
        EXPECT_EQ(g->name(), bone);
        // WeaponAttach is the one bone allowed to have no mesh: soldierPartMesh gives null for it.
        if (bone != "WeaponAttach") {
            EXPECT_NE(g->getComponent<MeshFilter>(), nullptr) << bone;
        }
    }
    EXPECT_EQ(bonePath("Tail"), "");
    EXPECT_EQ(s->find(bonePath("WeaponAttach"))->parent()->name(), "RightHand");

    MeshBounds b = worldBounds(s);
    EXPECT_NEAR(b.min.y, 0.f, 0.03f);                        // soles on the ground
    EXPECT_GT(b.max.y, 1.75f);                               // a grown man with a helmet
    EXPECT_LT(b.max.y, 1.92f);
    EXPECT_LT(b.size().x, 0.75f);                            // arms at the sides
    EXPECT_GT(b.size().x, 0.45f);
    // The head is above the shoulders, the feet below the hips, left is −X.
    auto y = [&](std::string_view bone) { return s->find(bonePath(bone))->transform().position().y; };
    // These are the world positions of the bones' origins, not the extents of their meshes.
    EXPECT_GT(y("Head"), y("LeftUpperArm"));
    EXPECT_LT(y("LeftFoot"), y("LeftLowerLeg"));
    EXPECT_LT(s->find(bonePath("LeftHand"))->transform().position().x, 0.f);
}

TEST(SoldierModel, LooksShareMeshesOnlyWhenEqual) {
    // The comparison is by pointer: two separately built but equal looks must lead to the same
    // mesh object, not just to equal vertices.
    EXPECT_EQ(soldierPartMesh("Chest", SoldierLook::desert()), soldierPartMesh("Chest", SoldierLook::desert()));
    EXPECT_NE(soldierPartMesh("Chest", SoldierLook::desert()), soldierPartMesh("Chest", SoldierLook::woodland()));
    EXPECT_EQ(soldierPartMesh("WeaponAttach", SoldierLook{}), nullptr);
    // A helmet rises above a cap.
    EXPECT_GT(soldierPartMesh("Head", SoldierLook::woodland())->bounds().max.y,
              soldierPartMesh("Head", SoldierLook::militia())->bounds().max.y);
}

TEST(SoldierClips, AddressOnlyRealBonesAndLoop) {
    Engine engine;
    GameObject* s = buildSoldierModel(engine, nullptr, {});
    for (const char* name : {"Idle", "Walk", "Run", "ShootStraight"}) {
        ClipPtr c = soldierClip(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->name(), name);
        EXPECT_EQ(c->wrapMode(), WrapMode::Loop);
        EXPECT_GT(c->length(), 0.3f);
        // Track paths are relative to the soldier's root. A path that finds no object would leave
        // its track with nothing to move.
        for (const BoneTrack& t : c->tracks()) EXPECT_NE(s->find(t.path), nullptr) << name << ": " << t.path;
    }
    EXPECT_EQ(soldierClip("Dance"), nullptr);
    // Running swings the legs further than walking.
    auto swing = [](const char* clip) {
        const BoneTrack* t = soldierClip(clip)->track(bonePath("LeftUpperLeg"));
        float most = 0;
        // Angles above 180 are folded back so that swings to either side count by size: 330
        // degrees counts as 30, not as a swing of 330.
        for (auto& k : t->rotation) most = std::max(most, std::fabs(k.value.eulerAngles().x > 180 ? 360 - k.value.eulerAngles().x : k.value.eulerAngles().x));
        return most;
    };
    // The margin is in degrees: if the walk reaches 25, the run has to pass 35.
    EXPECT_GT(swing("Run"), swing("Walk") + 10.f);
}

TEST(GunModels, EveryGunHasItsPartsAndGrowsWithTier) {
    Engine engine;
    for (GunKind kind : {GunKind::Sniper, GunKind::Assault}) {
        // Both records start again for each kind of gun, so the first assault rifle is compared
        // with 0 and not with the last sniper rifle.
        size_t lastTris = 0;
        float lastLength = 0;
        for (int tier = 1; tier <= kGunTiers; ++tier) {
            SCOPED_TRACE(gunModelName(kind, tier));
            GameObject* g = buildGunModel(engine, nullptr, kind, tier);
            EXPECT_EQ(g->name(), gunModelName(kind, tier));
            for (const char* part : {"Model/Body", "Model/Bolt", "Model/Magazine"}) {
                GameObject* p = g->find(part);
                ASSERT_NE(p, nullptr) << part;
                ASSERT_NE(p->getComponent<MeshFilter>(), nullptr) << part;
            }
            // The muzzle and shell points only mark places, so unlike the parts above they need no
            // mesh.
            ASSERT_NE(g->find("Model/MuzzlePoint"), nullptr);
            ASSERT_NE(g->find("Model/ShellSpawn"), nullptr);
            // Guns of earlier rounds stay in the engine, but the bounds cover only what is below
            // this gun's root.
            MeshBounds b = worldBounds(g);
            // The muzzle is at the front of the gun.
            EXPECT_NEAR(g->find("Model/MuzzlePoint")->transform().position().z, b.max.z, 0.2f);
            size_t tris = gunPartMesh(kind, tier, "Body")->triangleCount();
            EXPECT_GT(tris, lastTris) << "tier " << tier << " is not more detailed than the last";
            lastTris = tris;
            if (kind == GunKind::Sniper) {
                // A sniper rifle may be up to 0.05 shorter than the tier before: after one of
                // 1.30, anything above 1.25 passes. Assault rifles only have to stay within their
                // fixed range.
                EXPECT_GT(b.size().z, lastLength - 0.05f);
                EXPECT_GT(b.size().z, 1.0f);
                EXPECT_LT(b.size().z, 1.7f);
            } else {
                EXPECT_GT(b.size().z, 0.7f);
                EXPECT_LT(b.size().z, 1.2f);
            }
            lastLength = b.size().z;
        }
        // Sniper and assault rifles of the same tier are different models.
        EXPECT_NE(gunPartMesh(GunKind::Sniper, 3, "Body"), gunPartMesh(GunKind::Assault, 3, "Body"));
    }
    for (const char* clip : {"Idle", "Shoot", "Reload", "Bolt"}) {
        GameObject* g = buildGunModel(engine, nullptr, GunKind::Sniper, 2);
        ClipPtr c = gunClip(GunKind::Sniper, clip);
        ASSERT_NE(c, nullptr) << clip;
        // Clips address parts by path from the gun's root, as the soldier's do. Only the tier 2
        // sniper rifle is checked against them.
        for (const BoneTrack& t : c->tracks()) EXPECT_NE(g->find(t.path), nullptr) << clip << ": " << t.path;
    }
    EXPECT_EQ(gunPartMesh(GunKind::Sniper, 1, "Trigger"), nullptr);
}

TEST(VehicleModels, MovingPartsAreSeparateObjects) {
    Engine engine;
    GameObject* tank = buildTankModel(engine, nullptr);
    GameObject* turret = tank->find("Turret");
    ASSERT_NE(turret, nullptr);
    GameObject* barrel = tank->find("Turret/Barrel");
    ASSERT_NE(barrel, nullptr);
    ASSERT_NE(tank->find("Turret/Barrel/MuzzlePoint"), nullptr);
    // Turning the turret swings the muzzle round; the hull stays.
    Vec3 before = tank->find("Turret/Barrel/MuzzlePoint")->transform().position();
    // A quarter turn about Y carries +Z to +X, so a muzzle at (0, y, 5) ends up near (5, y, 0).
    // That is why z is checked before the turn and x after it.
    turret->transform().setLocalRotation(Quat::euler(0, 90, 0));
    Vec3 after = tank->find("Turret/Barrel/MuzzlePoint")->transform().position();
    EXPECT_GT(before.z, 4.f);
    EXPECT_GT(after.x, 4.f);
    // The turret is still turned here, with the barrel pointing along X, so the barrel's reach
    // does not help the tank to its length along Z.
    MeshBounds b = worldBounds(tank);
    EXPECT_NEAR(b.min.y, 0.f, 0.05f);
    EXPECT_GT(b.size().z, 6.f);

    GameObject* car = buildCarModel(engine, nullptr);
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        GameObject* wheel = car->find(w);
        ASSERT_NE(wheel, nullptr) << w;
        // The wheel's axle is its X axis: the mesh is round in the YZ plane.
        MeshBounds wb = wheel->getComponent<MeshFilter>()->mesh->bounds();
        EXPECT_NEAR(wb.size().y, wb.size().z, 0.01f) << w;
        // The tyre's width along the axle has to be less than its diameter.
        EXPECT_LT(wb.size().x, wb.size().y) << w;
    }
}

TEST(Terrain, ValleyIsFlatHillsRiseAndSeedsDiffer) {
    TerrainDesc d;
    HeightField f = terrainHeights(d);
    ASSERT_EQ(f.heights.size(), static_cast<size_t>(d.samples * d.samples));
    int mid = d.samples / 2;
    EXPECT_LT(std::fabs(f.at(mid, mid)), 0.5f);
    float highest = 0;
    for (float h : f.heights) {
        // std::max(highest, h) keeps highest when h is NaN, so a bad height would go unnoticed
        // without this check, and an infinite one would pass the test for high hills.
        ASSERT_TRUE(std::isfinite(h));
        highest = std::max(highest, h);
    }
    EXPECT_GT(highest, 12.f);
    TerrainDesc other = d;
    other.seed = 2;
    // The two descriptions differ only in their seed, so a different height at the same point must
    // come from it. The next check asks the same question twice to show that the answer is
    // repeatable.
    EXPECT_NE(terrainHeightAt(d, 200, 150), terrainHeightAt(other, 200, 150));
    EXPECT_EQ(terrainHeightAt(d, 200, 150), terrainHeightAt(d, 200, 150));
    auto m = terrainMesh(f);
    EXPECT_NEAR(m->bounds().center().x, 0.f, 1.f);
    EXPECT_NEAR(m->bounds().center().z, 0.f, 1.f);
}

TEST(AssetKit, EveryRegisteredMeshIsClean) {
    Engine engine;
    registerAssets(engine);
    // The registry is shared by the whole process, so the list can also hold meshes that other
    // tests registered.
    auto& reg = AssetRegistry::global();
    auto names = reg.names(typeid(Mesh));
    // Without a minimum, an empty registry would pass the loop below without checking anything.
    ASSERT_GT(names.size(), 60u);
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        auto m = reg.find<Mesh>(n);
        ASSERT_NE(m, nullptr);
        ASSERT_GT(m->triangleCount(), 0u);
        // Normals and colors run parallel to positions, one per vertex. The loop below indexes
        // normals by position, so the sizes must match before it starts.
        ASSERT_EQ(m->normals.size(), m->positions.size());
        ASSERT_EQ(m->colors.size(), m->positions.size());
        size_t bad = 0;
        for (size_t i = 0; i < m->positions.size(); ++i) {
            Vec3 p = m->positions[i], nrm = m->normals[i];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) ++bad;
            // The comparison is negated on purpose: a NaN length makes it false, so the vertex
            // still counts as bad. Written as a plain "greater than" test, it would let NaN
            // through.
            if (!(std::fabs(nrm.length() - 1.f) < 0.01f)) ++bad;
        }
        EXPECT_EQ(bad, 0u) << "vertices with a NaN position or a degenerate normal";
        // Indices count from 0, so a mesh with 24 vertices may use 0 to 23, and 24 already fails.
        for (uint32_t idx : m->indices) ASSERT_LT(idx, m->positions.size());
    }
}

}  // namespace
}  // namespace mk::game
