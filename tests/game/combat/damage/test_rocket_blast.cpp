// Shot rockets and exploding projectiles: the blast kills the soldiers whose root collider lies
// inside the radius, steps down vehicles and throws rigid bodies; a shot projectile goes off
// twice; the explosion helpers push and throw debris.

#include "engine/data/templates.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/combat/damage/damage_base.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/damage/explosions.h"
#include "game/combat/damage/rpg_damage.h"
#include "game/combat/damage/vehicle_damage.h"
#include "tests/game/combat/enemies/fire_fixture.h"

namespace mk::test {
namespace {

class Blast : public FireFight {
protected:
    DamageManager* soldier(Vec3 pos) {
        GameObject* s = engine.createObject("Soldier");
        s->transform().setPosition(pos);
        s->addComponent<CapsuleCollider>();
        return s->addComponent<DamageManager>();
    }
    template <class V>
    V* vehicle(Vec3 pos) {
        GameObject* v = engine.createObject("Vehicle");
        v->transform().setPosition(pos);
        v->addComponent<BoxCollider>()->setSize({2, 1, 4});
        auto* bar = engine.createObject("Bar")->addComponent<Slider>();
        bar->setValue(1.f);
        auto* d = v->addComponent<V>();
        d->healthCar = Ref<Slider>(bar);
        return d;
    }
    Rigidbody* crate(Vec3 pos) {
        GameObject* c = engine.createObject("Crate");
        c->transform().setPosition(pos);
        c->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
        auto* rb = c->addComponent<Rigidbody>();
        rb->setUseGravity(false);
        return rb;
    }
    // A shipped rocket held still where it is (its flight is not what these tests look at).
    GameObject* rocket(Vec3 pos) {
        GameObject* r = Templates::instantiate(engine, "bullets/EnemyRocket", pos, Quat::identity());
        r->getComponent<RPGdamage>()->ExplosionRadius = 50;
        for (auto& c : r->components())
            if (c->typeName() == "MoverMissile") c->setEnabled(false);
        r->getComponent<Rigidbody>()->setIsKinematic(true);
        return r;
    }
    // The player's shot as its hit test delivers it: the damage message up from the collider.
    static void shoot(GameObject& g) { g.sendMessageUpwards("ApplyDamage", Value(40.f)); }
};

TEST_F(Blast, AShotRocketKillsTheSoldiersInsideItsRadiusDamagesVehiclesAndThrowsBodies) {
    DamageManager* near = soldier({49, 0, 0});
    DamageManager* far = soldier({-51, 0, 0});
    DamageManager* hidden = soldier({0, 0, 20});
    hidden->gameObject().getComponent<CapsuleCollider>()->setEnabled(false);  // a collider on a child only
    engine.createObject("Zone", &hidden->gameObject())->addComponent<BoxCollider>();
    auto* v1 = vehicle<DamageManager1>({0, 0, -30});
    auto* v2 = vehicle<DamageManager2>({30, 0, 10});
    Rigidbody* box = crate({5, 0, 0});
    GameObject* r = rocket({0, 0, 0});
    frame();
    shoot(*r);
    EXPECT_TRUE(near->isDead()) << "49 m away, root collider";
    EXPECT_FALSE(far->isDead()) << "51 m away";
    EXPECT_FALSE(hidden->isDead()) << "only a child carries a collider";
    EXPECT_FLOAT_EQ(v1->healthCar->value(), 0.f) << "a DamageManager1 vehicle loses its whole bar";
    EXPECT_NEAR(v2->healthCar->value(), 0.8f, 1e-5f) << "a DamageManager2 vehicle loses 0.2";
    frame();
    EXPECT_GT(box->velocity().x, 0.5f) << "thrown away from the blast";
    EXPECT_GT(box->velocity().y, 0.f) << "and upward";
    EXPECT_GE(live("RocketBlast"), 1) << "the explosion shows";
}

TEST_F(Blast, RocketsDoNotSetEachOtherOffAndOtherContactsLeaveTheBlastOut) {
    DamageManager* s = soldier({10, 0, 0});
    GameObject* a = rocket({0, 0, 0});
    GameObject* b = rocket({1, 0, 0});
    Ref<GameObject> second(b);
    frame();
    a->getComponent<RPGdamage>()->Active();  // a timed or struck rocket: the explosion, no blast
    frame();
    EXPECT_FALSE(s->isDead());
    EXPECT_TRUE(second) << "the other rocket is still there";
}

TEST_F(Blast, AShotExplosiveProjectileGoesOffTwiceAndAContactStepsAVehicle) {
    GameObject* p = Templates::instantiate(engine, "bullets/EnemyBullet", {0, 5, 0}, Quat::identity());
    for (auto& c : p->components())
        if (c->typeName() == "MoverBullet") c->setEnabled(false);
    auto* d = p->getComponent<Damage>();
    d->Explosive = true;
    d->ExplosionRadius = 20;
    auto* v2 = vehicle<DamageManager2>({5, 5, 0});
    frame();
    shoot(*p);
    EXPECT_NEAR(v2->healthCar->value(), 0.6f, 1e-5f) << "the blast applied twice";
    EXPECT_EQ(live("BulletImpact"), 2) << "two effects";

    // A plain round flown into a DamageManager1 vehicle: the contact step (-0.05).
    auto* v1 = vehicle<DamageManager1>({0, 5, 20});
    Ref<GameObject> q(Templates::instantiate(engine, "bullets/EnemyBullet", {0, 5, 10}, Quat::identity()));
    run(0.3f);
    EXPECT_NEAR(v1->healthCar->value(), 0.95f, 1e-5f);
    // Spent: removed, or back in the pool (a removed round must not be looked at).
    EXPECT_FALSE(q && q->activeInHierarchy() && ReusePool::of(engine).inUse(q.get()));
}

TEST_F(Blast, TheExplosionHelpersPushBodiesAndThrowDebris) {
    Rigidbody* box = crate({3, 0, 0});
    GameObject* fx = engine.createObject("Blast");
    auto* ex = fx->addComponent<Explosion>();
    ex->Force = 500;
    ex->Radius = 10;
    auto* debris = fx->addComponent<ExplosionObject>();
    debris->DebrisTemplate = {"effects/Shell"};
    debris->Num = 5;
    debris->Scale = 1;
    debris->Force = {50, 50, 50};
    run(0.1f);
    EXPECT_GT(box->velocity().x, 0.1f);
    EXPECT_EQ(live("Shell"), 5);
    run(2.5f);
    EXPECT_EQ(live("Shell"), 0) << "each piece goes after LifeTimeObject";

    Log::clear();
    GameObject* bad = engine.createObject("Bad");
    bad->addComponent<Explosion>()->Radius = -3;
    run(0.1f);
    int lines = 0;
    for (auto& l : Log::last(20)) lines += l.find("Radius is negative") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(Blast, ANegativeRadiusLogsOnceAndBlastsNothing) {
    DamageManager* s = soldier({3, 0, 0});
    GameObject* r = rocket({0, 0, 0});
    r->getComponent<RPGdamage>()->ExplosionRadius = -5;
    frame();
    shoot(*r);
    EXPECT_FALSE(s->isDead());
    int lines = 0;
    for (auto& l : Log::last(20)) lines += l.find("ExplosionRadius is negative") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace mk::test
