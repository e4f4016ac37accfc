// Vehicle health bars stepping to death, the vehicle's count or points, the bullet's message
// reaching a vehicle, the score counter's formula and its GUI labels, and the real dead-body
// templates falling from the soldier's pose.
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "game/assets/soldier_model.h"
#include "game/combat/damage/vehicle_damage.h"
#include "game/core/reuse_pool.h"
#include "game/presentation/point.h"
#include "game/combat/bullet/as_bullet_hiter.h"
#include "engine/audio/audio_source.h"
#include "tests/game/combat/damage/damage_fixture.h"

using namespace mk;
using mk::test::Damage;

namespace {

struct BarCase {
    const char* what;
    bool second;       // DamageManager2
    bool apply1;       // ApplyDamage1
    int hitsToDeath;
};

class Vehicles : public Damage {
protected:
    VehicleDamage* vehicle(bool second) {
        GameObject* enemies = levels[0]->gameObject().findChild("Enemies");
        GameObject* v = enemies->child(vehicleCount++);
        GameObject* bar = engine.createObject("Bar", v);
        auto* s = bar->addComponent<Slider>();
        s->setValueWithoutNotify(1.f);
        GameObject* tank = engine.createObject("Tank", v);
        VehicleDamage* d = second ? static_cast<VehicleDamage*>(v->addComponent<DamageManager2>())
                                  : static_cast<VehicleDamage*>(v->addComponent<DamageManager1>());
        d->healthCar = s;
        d->Tank = tank;
        return d;
    }
    int vehicleCount = 0;
};

TEST_F(Vehicles, BarsStepToDeathAtTheCountsOfEachVariant) {
    const BarCase cases[] = {
        {"DamageManager1 contact", false, false, 20},
        {"DamageManager1 explosion", false, true, 1},
        {"DamageManager2 explosion", true, false, 6},
        {"DamageManager2 contact", true, true, 101},
    };
    buildSoldiers(6, {});
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.what);
        VehicleDamage* v = vehicle(c.second);
        frames(1);  // first run arms `check`
        Ref<GameObject> tank = v->Tank;
        const int32_t before = level()->RemainingEnemies();
        for (int i = 1; i < c.hitsToDeath; ++i) c.apply1 ? v->ApplyDamage1(5) : v->ApplyDamage(5);
        EXPECT_GT(v->healthCar->value(), 0.f);
        EXPECT_TRUE(tank->activeSelf());
        c.apply1 ? v->ApplyDamage1(5) : v->ApplyDamage(5);
        EXPECT_EQ(v->healthCar->value(), 0.f);
        EXPECT_FALSE(tank->activeSelf());
        EXPECT_FALSE(v->check);
        EXPECT_EQ(level()->RemainingEnemies(), before - 1);
        // Further hits only lower HP and the bar.
        v->ApplyDamage(5);
        EXPECT_EQ(level()->RemainingEnemies(), before - 1);
        EXPECT_EQ(v->HP, 100 - 5 * (c.hitsToDeath + 1));
    }
    EXPECT_EQ(score->Score, 0);  // vehicles destroyed while enemies remain pay nothing
}

TEST_F(Vehicles, AVehicleDestroyedAfterTheCountReachedZeroPaysAndIsRemoved) {
    buildSoldiers(2, {});
    VehicleDamage* v = vehicle(false);
    frames(1);
    level()->setRemainingEnemies(0);
    Ref<GameObject> obj = &v->gameObject();
    v->ApplyDamage1(1);
    EXPECT_EQ(score->Score, 50);
    EXPECT_EQ(level()->RemainingEnemies(), 0);
    seconds(1.5f);
    EXPECT_TRUE(obj);
    seconds(1.f);
    EXPECT_FALSE(obj);  // DamageManager1: removed 2 s after death
}

TEST_F(Vehicles, ThePlayersBulletMessageStepsTheBar) {
    buildSoldiers(2, {});
    VehicleDamage* v = vehicle(false);
    frames(1);
    GameObject* part = engine.createObject("Door", &v->gameObject());
    part->sendMessageUpwards("ApplyDamage", Value(40.f));
    EXPECT_EQ(v->HP, 60);
    EXPECT_FLOAT_EQ(v->healthCar->value(), 0.95f);
}

TEST(ScoreManagerRules, PointsGrowWithDistanceBands) {
    struct Case {
        float distance;
        int32_t multiplier;
        int32_t paidFor10;
    };
    const Case cases[] = {{0, 1, 10},       {500, 1, 510},     {500.5f, 2, 1020},
                          {1000, 2, 2020},  {1200, 5, 6050},   {1500.5f, 10, 15100}};
    Engine engine;
    auto* s = engine.createObject("Score")->addComponent<ScoreManager>();
    int32_t total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(ScoreManager::distanceMultiplier(c.distance), c.multiplier);
        s->AddScore(10, c.distance);
        total += c.paidFor10;
        EXPECT_EQ(s->scorePlus, c.paidFor10);
        EXPECT_EQ(s->Score, total);
    }
    EXPECT_FLOAT_EQ(s->BestDistance, 1500.5f);
    s->AddScore(10, std::nanf(""));  // a broken distance pays as a point-blank shot
    EXPECT_EQ(s->scorePlus, 10);
}

TEST_F(Damage, TheScoreLabelsAreDrawnAndThePopupLastsThreeSeconds) {
    buildSoldiers(2);
    UiSystem* ui = &UiSystem::of(engine);
    soldiers[0]->ApplyDamage(100, {}, 612.f, 2);  // (61 + 1) × 50 × 2
    EXPECT_EQ(score->scorePlus, 6200);
    auto labels = [&] {
        std::vector<std::string> out;
        engine.frame(kDt);
        for (auto& l : ui->guiLabels()) out.push_back(l.text);
        return out;
    };
    auto shown = labels();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "SCORE 6200"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "BEST 612 M."), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "612 M.\n+6200"), shown.end());
    seconds(3.f);
    shown = labels();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "612 M.\n+6200"), shown.end());
}

TEST_F(Damage, TheScoreCounterGrowsWithTheHudCanvas) {
    // On a large phone the canvas HUD doubles while pixel-sized labels stayed tiny.
    buildSoldiers(1);
    UiSystem* ui = &UiSystem::of(engine);
    auto scoreLabel = [&]() -> GuiLabelRecord {
        engine.frame(kDt);
        for (auto& l : ui->guiLabels())
            if (l.text.rfind("SCORE ", 0) == 0) return l;
        ADD_FAILURE() << "no score label";
        return {};
    };
    const GuiLabelRecord alone = scoreLabel();
    auto* canvas = engine.createObject("Canvas")->addComponent<Canvas>();
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2.f;
    score->gameObject().setParent(&canvas->gameObject(), false);
    const GuiLabelRecord scaled = scoreLabel();
    EXPECT_EQ(scaled.fontSize, alone.fontSize * 2);
    EXPECT_FLOAT_EQ(scaled.rect.x, alone.rect.x * 2);
    EXPECT_FLOAT_EQ(scaled.rect.height, alone.rect.height * 2);
}

TEST_F(Damage, TheRealDeadBodiesStartInTheSoldiersPoseAndFallTogether) {
    for (const char* name : {"ragdolls/SoldierDeadBody0", "ragdolls/SoldierDeadBody1", "ragdolls/SoldierDeadBody2"}) {
        SCOPED_TRACE(name);
        restart();
        PhysicsWorld& world = PhysicsWorld::of(engine);
        GameObject* ground = engine.createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->setSize({40, 1, 40});
        GameObject* soldier = game::buildSoldierModel(engine, nullptr);
        soldier->transform().setPositionAndRotation({2, 0, 5}, Quat::euler({0, 35, 0}));
        // A pose far from the rest pose: aiming, one knee bent.
        soldier->transform().find("Hips/Spine/Chest/RightUpperArm")->setLocalEulerAngles({-80, 0, 0});
        soldier->transform().find("Hips/LeftUpperLeg")->setLocalEulerAngles({-30, 0, 0});
        soldier->transform().find("Hips/LeftUpperLeg/LeftLowerLeg")->setLocalEulerAngles({40, 0, 0});
        auto* dm = soldier->addComponent<DamageManager>();
        dm->deadbody = {{name}, {name}, {name}};
        dm->Dead(0);
        GameObject* body = dm->lastDeadBody();
        ASSERT_NE(body, nullptr);
        for (std::string_view bone : game::kSoldierBones) {
            const std::string path = game::bonePath(bone);
            const Transform* a = soldier->transform().find(path);
            const Transform* b = body->transform().find(path);
            ASSERT_TRUE(a && b) << path;
            EXPECT_LT(distance(a->position(), b->position()), 1e-3f) << path;
        }
        // It wears the soldier's meshes.
        EXPECT_TRUE(body->transform().find("Hips/Spine/Chest")->gameObject().getComponent<MeshRenderer>());
        const float hipsStart = body->transform().find("Hips")->position().y;
        for (int i = 0; i < 12; ++i) engine.frame(0.25f);
        const Transform* hips = body->transform().find("Hips");
        EXPECT_LT(hips->position().y, hipsStart - 0.4f);  // down on the ground
        EXPECT_GT(hips->position().y, -0.2f);             // and not through it
        // The joints held: each jointed bone is still about its rest distance from its parent.
        struct Joint {
            const char* path;
            float rest;
        };
        for (const Joint& j : {Joint{"Hips/Spine/Chest/Neck/Head", 0.09f}, Joint{"Hips/LeftUpperLeg/LeftLowerLeg", 0.43f},
                               Joint{"Hips/Spine/Chest/RightUpperArm/RightLowerArm", 0.28f},
                               Joint{"Hips/Spine", 0.11f}}) {
            const Transform* t = body->transform().find(j.path);
            EXPECT_NEAR(t->localPosition().length(), j.rest, 0.06f) << j.path;
        }
        EXPECT_GT(world.bodyCount(), 10u);
    }
}

// Dead bodies come from the pool, made while the mission loads: a kill after the first body's
// removal gets the same body back, posed like the new soldier, falling (kick included) the way
// the new body fell from the same pose, with its "+N" label shown afresh.
TEST_F(Damage, ABodyReusedAfterItsRemovalIsPosedAndFallsAsANewOne) {
    GameObject* ground = engine.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({40, 1, 40});
    ReusePool& pool = ReusePool::of(engine);
    const std::string name = "ragdolls/SoldierDeadBody0";
    struct Fall {
        GameObject* body = nullptr;
        Vec3 hips0{}, hipsLater{}, chestLater{}, hipsDown{};
    };
    // fresh: killed before his first run, so the pool has no body ready and builds a new one.
    auto killOne = [&](float knee, bool fresh) {
        GameObject* soldier = game::buildSoldierModel(engine, nullptr);
        soldier->transform().setPositionAndRotation({2, 0, 5}, Quat::euler({0, 35, 0}));
        soldier->transform().find("Hips/LeftUpperLeg/LeftLowerLeg")->setLocalEulerAngles({knee, 0, 0});
        auto* dm = soldier->addComponent<DamageManager>();
        dm->deadbody = {{name}};
        if (!fresh) {
            engine.frame(kDt);  // his first run makes the bodies ready
            EXPECT_GE(pool.count(name), 1u);
        }
        const size_t built = pool.built();
        dm->Dead(0);
        EXPECT_EQ(pool.built(), built + (fresh ? 1 : 0)) << "a kill after the first run builds nothing";
        Fall f;
        f.body = dm->lastDeadBody();
        if (!f.body) return f;
        const Transform* shin = soldier->transform().find("Hips/LeftUpperLeg/LeftLowerLeg");
        EXPECT_LT(distance(f.body->transform().find("Hips/LeftUpperLeg/LeftLowerLeg")->position(), shin->position()), 1e-3f);
        EXPECT_GT(std::fabs(dot(f.body->transform().find("Hips/LeftUpperLeg/LeftLowerLeg")->rotation(), shin->rotation())), 0.9999f);
        f.hips0 = f.body->transform().find("Hips")->position();
        engine.frame(kDt);  // the first quarter second: the kick and the start of the fall
        f.hipsLater = f.body->transform().find("Hips")->position();
        f.chestLater = f.body->transform().find("Hips/Spine/Chest")->position();
        seconds(1.f);
        f.hipsDown = f.body->transform().find("Hips")->position();
        return f;
    };
    auto labelOf = [](GameObject* body) { return body->findChild("KillPoints"); };

    const Fall first = killOne(40.f, true);
    ASSERT_NE(first.body, nullptr);
    ASSERT_NE(labelOf(first.body), nullptr);
    EXPECT_TRUE(labelOf(first.body)->activeSelf());
    seconds(1.f);
    EXPECT_FALSE(labelOf(first.body)->activeSelf()) << "the label goes after 2 s";
    seconds(3.f);
    EXPECT_FALSE(pool.inUse(first.body)) << "removed after 5 s";
    EXPECT_LT(first.body->transform().position().y, -1000.f) << "out of the world";
    const Vec3 parked = first.body->transform().find("Hips")->position();
    seconds(1.f);
    EXPECT_LT(distance(first.body->transform().find("Hips")->position(), parked), 1e-4f) << "asleep there, not falling";

    const Fall again = killOne(40.f, false);
    ASSERT_EQ(again.body, first.body) << "the same body, handed out again";
    EXPECT_LT(distance(again.hips0, first.hips0), 1e-3f);
    // The same fall, kick included (without it the chest lands elsewhere).
    EXPECT_LT(distance(again.hipsLater, first.hipsLater), 0.05f);
    EXPECT_LT(distance(again.chestLater, first.chestLater), 0.05f);
    EXPECT_LT(again.hipsDown.y, again.hips0.y - 0.4f) << "down on the ground";
    EXPECT_GT(again.hipsDown.y, -0.2f) << "and not through it";
    GameObject* tag = labelOf(again.body);
    ASSERT_TRUE(tag && tag->activeSelf()) << "the label shows again";
    EXPECT_LT(tag->getComponent<Point>()->hitEffect(), 31.f) << "and starts its rise afresh";

    // A body posed anew for a soldier in another pose.
    seconds(5.f);
    const Fall bent = killOne(90.f, false);
    EXPECT_EQ(bent.body, first.body);
}

// A hit sound's player goes back to the pool after 3 s and the next hit with the same sounds
// gets it back at its own point, with nothing new built.
TEST_F(Damage, AHitSoundsPlayerIsHandedOutAgainAtTheNextHit) {
    auto* zone = engine.createObject("Steel")->addComponent<Hit_Normal>();
    frames(1);  // its first run makes a player ready
    ReusePool& pool = ReusePool::of(engine);
    ASSERT_GE(pool.count("effects/SoundHit", zone->Sounds.front().get()), 1u);
    const size_t built = pool.built();
    auto player = [&] {
        GameObject* found = nullptr;
        engine.forEachRoot([&](GameObject& r) {
            if (r.name() == "SoundHit" && pool.inUse(&r)) found = &r;
        });
        return found;
    };
    zone->playHitSound({1, 2, 3});
    GameObject* first = player();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getComponent<AudioSource>()->clip, zone->Sounds.front()) << "it plays the zone's sound";
    seconds(3.5f);
    EXPECT_EQ(player(), nullptr) << "retired after 3 s";
    zone->playHitSound({5, 0, 0});
    EXPECT_EQ(player(), first);
    EXPECT_LT(distance(first->transform().position(), Vec3{5, 0, 0}), 1e-5f);
    EXPECT_EQ(pool.built(), built);
}

}  // namespace

