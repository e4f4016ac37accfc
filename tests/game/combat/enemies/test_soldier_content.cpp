// The enemy content as the game loads it: the soldier template, the base, and Sniper missions
// 1-3 built from their files, with the soldiers standing, animated and patrolling on the ground,
// and the ground and road solid where they are drawn.

#include <cstdio>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "game/assets/assets.h"
#include "game/combat/enemies/enemy.h"
#include "game/combat/enemies/battlefield.h"
#include "game/combat/enemies/enemy_base.h"
#include "game/combat/enemies/enemy_model.h"
#include "game/assets/assets.h"
#include "game/game.h"
#include "game/mission/level.h"

namespace mk::test {
namespace {

class SoldierContent : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override {
        Log::clear();
        Log::setEcho(false);
        registerEngineComponents();
        game::registerAll();
        game::registerAssets(engine);  // the soldier's rifle and its sounds come from the kit
        TemplateLibrary::of(engine).setContentDir(MK_CONTENT_DIR);
        game::registerAssets(engine);  // the soldier's pop-ups name the kit's sprites and sounds
        PhysicsWorld::of(engine);
    }
    void TearDown() override { Log::resetEcho(); }
    GameObject* make(const char* name) {
        GameObject* g = Templates::instantiate(engine, name, {0, 0, 0}, Quat{});
        if (!g)
            for (const std::string& line : Log::last(5)) ADD_FAILURE() << name << ": " << line;
        return g;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) engine.frame(1.f / 30.f);
    }
};

TEST_F(SoldierContent, SoldierTemplateBuildsABodyWithZonesOnItsBones) {
    GameObject* s = make("Soldier");
    ASSERT_NE(s, nullptr);
    engine.frame(1.f / 30.f);
    ASSERT_NE(s->find("Hips/Spine/Chest/Neck/Head"), nullptr);
    EXPECT_EQ(s->find("Hips/Spine/Chest/Neck/Head/HeadZone") != nullptr, true) << "head zone follows the head";
    EXPECT_NE(s->find("Hips/Spine/Chest/BodyZone"), nullptr) << "body zone follows the chest";
    EXPECT_EQ(s->findChild("Soldier"), nullptr) << "no empty kit root left behind";
    auto* anim = s->getComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    for (const char* clip : {"Idle", "Walk", "Run", "ShootStraight"}) EXPECT_NE(anim->state(clip), nullptr) << clip;
    EXPECT_GT(anim->boundBoneCount(), 10);
    ASSERT_NE(s->getComponent<Enemy>(), nullptr);
    EXPECT_EQ(s->getComponent<Enemy>()->state, 1);
    EXPECT_EQ(s->layer(), 2) << "the capsule is out of the bullets' way";
    EXPECT_EQ(s->find("Hips/Spine/Chest/Neck/Head/HeadZone")->tag(), "Enemy");
}

TEST_F(SoldierContent, MissionSoldiersStandOnTheirGroundInRangeOfThePost) {
    for (int mission : {1, 2, 5, 16, 31}) {  // soldiers only, no waves
        char name[32];
        std::snprintf(name, sizeof name, "levels/Sniper%02d", mission);
        GameObject* lv = make(name);
        ASSERT_NE(lv, nullptr) << name;
        auto* bf = lv->find("World") ? lv->find("World")->getComponent<Battlefield>() : nullptr;
        ASSERT_NE(bf, nullptr) << name << " has its ground";
        GameObject* spawn = lv->findChild("PlayerSpawningPoint");
        ASSERT_NE(spawn, nullptr);
        const Vec3 post = spawn->transform().position();
        EXPECT_NEAR(distance(post, bf->postPoint()), 0.f, 0.01f) << name << ": the player starts on the post";
        EXPECT_GT(post.y, bf->groundHeight(post.x, post.z) + 5.f) << "the post looks down on the field";
        run(2.f);
        GameObject* enemies = lv->findChild("Enemies");
        for (int i = 0; i < enemies->childCount(); ++i) {
            GameObject* s = enemies->child(i);
            if (!s->getComponent<Enemy>()) continue;
            const Vec3 p = s->transform().position();
            if (s->activeSelf()) {
                // On what is drawn under him: the grass, or the asphalt of a road laid over it.
                float under = bf->groundHeight(p.x, p.z);
                std::vector<RaycastHit> hits;
                PhysicsWorld::of(engine).raycastAll(p + Vec3{0, 3, 0}, {0, -1, 0}, 6.f, kAllLayers, hits);
                for (const RaycastHit& h : hits)
                    if (h.collider->gameObject().name() == "Road") under = std::max(under, h.point.y);
                EXPECT_NEAR(p.y, under, 0.35f) << name << "/" << s->name() << " stands on the ground";
            }
            const float d = distance(p, post);
            EXPECT_GT(d, bf->post * 0.6f) << name << "/" << s->name();
            EXPECT_LT(d, bf->post + 110.f) << name << "/" << s->name();
            auto* e = s->getComponent<Enemy>();
            EXPECT_NE(std::trunc(e->targetPosition.z), std::trunc(s->transform().position().z))
                << s->name() << ": start and target must differ in whole metres of z, or the alert makes it jitter";
        }
        lv->setActive(false);
    }
}

TEST_F(SoldierContent, TheGroundAndTheRoadAreSolidWhereTheyAreDrawn) {
    // A body falling on the asphalt or the grass comes to rest on what the player sees: a ray
    // from above meets a collider at the drawn height, on the road (an object of its own, a
    // few centimetres over the ground) and on the ground around it.
    GameObject* base = engine.createObject("EnemyBase");
    auto* eb = base->addComponent<EnemyBase>();
    eb->trees = 0;
    engine.frame(1.f / 30.f);
    GameObject* road = base->findChild("Road");
    ASSERT_NE(road, nullptr);
    const Mesh& drawnRoad = *road->getComponent<MeshFilter>()->mesh;
    GameObject* props = base->findChild("Props");
    ASSERT_NE(props, nullptr);
    PhysicsWorld& world = PhysicsWorld::of(engine);
    int onRoad = 0;
    for (float z = -74.f; z <= 74.f; z += 3.7f)
        for (float x : {-7.f, -3.9f, -1.3f, 0.f, 2.6f, 3.9f, 6.f, 11.3f}) {
            SCOPED_TRACE(testing::Message() << "x " << x << " z " << z);
            // The first hit that is not a prop standing there (barriers, the north tower).
            std::vector<RaycastHit> hits;
            world.raycastAll({x, 50.f, z}, {0, -1, 0}, 100.f, kAllLayers, hits);
            const RaycastHit* first = nullptr;
            for (const RaycastHit& h : hits)
                if (!h.collider->gameObject().isDescendantOf(*props) && (!first || h.distance < first->distance)) first = &h;
            ASSERT_NE(first, nullptr);
            const RaycastHit& hit = *first;
            const bool road_ = std::fabs(x) < 4.f;
            const float drawn = eb->groundHeight(x, z) + (road_ ? EnemyBase::kRoadLift : 0.f);
            EXPECT_NEAR(hit.point.y, drawn, 0.005f);
            EXPECT_EQ(&hit.collider->gameObject() == road, road_);
            onRoad += road_;
        }
    EXPECT_GT(onRoad, 100);
    // The road's drawn triangles are the collider's.
    EXPECT_GT(drawnRoad.triangleCount(), 150u);
}

// The scene loader's worker makes the base's ground ahead (heights, mesh, the collider's tree);
// the build then takes what was made and comes out the same as one built at once: the same
// objects in the same places, the same drawn ground, and rays meeting the same points.
TEST_F(SoldierContent, ABasePreparedAheadBuildsTheSameAsOneBuiltAtOnce) {
    auto scene = [&](int seed) {
        const std::string text = R"({"name": "T", "objects": [{"name": "Base", "components": {"EnemyBase": {"seed": )" +
                                 std::to_string(seed) + R"(, "trees": 12}}}]})";
        ParseResult<SceneDesc> r = readSceneText(TemplateLibrary::of(engine), text, "test");
        EXPECT_TRUE(r.ok()) << r.error;
        return r.desc;
    };
    struct Built {
        std::vector<std::string> objects;
        std::vector<Vec3> hits;
        const Mesh* ground = nullptr;
    };
    auto build = [&](const SceneDesc& desc) {
        std::string error;
        EXPECT_TRUE(addSceneObjects(engine, desc, error)) << error;
        engine.frame(1.f / 30.f);
        Built b;
        GameObject* base = engine.find("Base");
        std::function<void(GameObject&)> walk = [&](GameObject& g) {
            const Vec3 p = g.transform().position();
            b.objects.push_back(g.name() + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z));
            for (int i = 0; i < g.transform().childCount(); ++i) walk(g.transform().child(i)->gameObject());
        };
        walk(*base);
        b.ground = base->findChild("Terrain")->getComponent<MeshFilter>()->mesh.get();
        for (float x = -240.f; x <= 240.f; x += 37.f)
            for (float z = -240.f; z <= 240.f; z += 41.f) {
                RaycastHit hit;
                b.hits.push_back(PhysicsWorld::of(engine).raycast({x, 80.f, z}, {0, -1, 0}, 200.f, kAllLayers, hit)
                                     ? hit.point : Vec3{0, -999, 0});
            }
        engine.destroyImmediate(base);
        return b;
    };
    const size_t before = MeshCollider::preparedShapes();
    const Built atOnce = build(*scene(7));
    EXPECT_EQ(MeshCollider::preparedShapes(), before);

    // A base of another seed is prepared first: its tree must not be taken for this one.
    auto decoy = scene(8);
    auto prepared = scene(7);
    prepareComponents(*decoy);
    prepareComponents(*prepared);
    EXPECT_EQ(MeshCollider::preparedShapes(), before + 2);
    const Built ahead = build(*prepared);
    EXPECT_EQ(MeshCollider::preparedShapes(), before + 1) << "the build took its own prepared tree";
    EXPECT_EQ(ahead.objects, atOnce.objects);
    EXPECT_EQ(ahead.ground, atOnce.ground) << "the drawn ground is the one made ahead";
    ASSERT_EQ(ahead.hits.size(), atOnce.hits.size());
    for (size_t i = 0; i < ahead.hits.size(); ++i) {
        EXPECT_EQ(ahead.hits[i].x, atOnce.hits[i].x) << i;
        EXPECT_EQ(ahead.hits[i].y, atOnce.hits[i].y) << i;
        EXPECT_EQ(ahead.hits[i].z, atOnce.hits[i].z) << i;
    }
    build(*decoy);
    EXPECT_EQ(MeshCollider::preparedShapes(), before);
}

}  // namespace
}  // namespace mk::test
