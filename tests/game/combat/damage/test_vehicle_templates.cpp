// The shipped car and tank templates as the rules destroy them: the tank on six rifle hits
// (five leave a hair on its bar), the car through its driver; each counted once, with the
// explosion, its sound, the hidden part, the burnt black wreck and the removal on time.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/data/templates.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/slider.h"
#include "game/assets/assets.h"
#include "game/combat/damage/vehicle_crew.h"
#include "game/combat/damage/vehicle_damage.h"
#include "game/core/reuse_pool.h"
#include "tests/game/combat/damage/damage_fixture.h"

using namespace mk;
using mk::test::Damage;

namespace {

class VehicleTemplates : public Damage {
protected:
    /// The mission of the fixture with two soldiers, plus the vehicle template as a third enemy.
    GameObject* place(const char* templ) {
        game::registerAssets(engine);
        buildSoldiers(2, {});
        GameObject* enemies = levels[0]->gameObject().findChild("Enemies");
        GameObject* v = Templates::instantiate(engine, templ, {0, 0, 50}, Quat::identity(), enemies);
        EXPECT_NE(v, nullptr);
        level()->setRemainingEnemies(3);
        frames(1);  // first run arms the damage
        return v;
    }
    /// Explosions showing (the pool's resting ones wait out of sight).
    int explosions() {
        int n = 0;
        const ReusePool& pool = ReusePool::of(engine);
        engine.forEachRoot([&](GameObject& r) { n += r.name() == "VehicleExplosion" && (!pool.holds(&r) || pool.inUse(&r)); });
        return n;
    }
    static Color colorOf(GameObject* g) { return g->getComponent<MeshRenderer>()->color(); }
};

TEST_F(VehicleTemplates, ATankTakesSixRifleHitsAndBurnsBlackForTenSeconds) {
    GameObject* tank = place("vehicles/Tank");
    ASSERT_TRUE(tank);
    auto* dm = tank->getComponent<DamageManager2>();
    ASSERT_TRUE(dm && dm->healthCar);
    GameObject* hull = tank->find("HullCollider");
    Ref<GameObject> turret(tank->find("Turret"));
    // The player's bullet sends its damage as a float up from the struck collider.
    for (int i = 0; i < 5; ++i) hull->sendMessageUpwards("ApplyDamage", Value(40.f));
    EXPECT_GT(dm->healthCar->value(), 0.f) << "five hits leave a hair";
    EXPECT_LT(dm->healthCar->value(), 1e-6f);
    EXPECT_TRUE(turret->activeSelf());
    EXPECT_TRUE(turret->getComponent<AudioSource>()->isPlaying()) << "its engine runs";
    EXPECT_EQ(level()->RemainingEnemies(), 3);
    hull->sendMessageUpwards("ApplyDamage", Value(40.f));
    EXPECT_EQ(dm->healthCar->value(), 0.f);
    EXPECT_EQ(level()->RemainingEnemies(), 2) << "one enemy";
    EXPECT_FALSE(turret->activeSelf()) << "the turret is blown away";
    EXPECT_TRUE(tank->find("Boom")->getComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(turret->getComponent<AudioSource>()->isPlaying()) << "the engine falls silent";
    EXPECT_EQ(explosions(), 1);
    frames(1);
    EXPECT_EQ(colorOf(tank->find("Hull")), Color::black()) << "the wreck burns black";
    hull->sendMessageUpwards("ApplyDamage", Value(40.f));
    EXPECT_EQ(level()->RemainingEnemies(), 2) << "dies once";
    Ref<GameObject> wreck(tank);
    seconds(9.5f);
    EXPECT_TRUE(wreck);
    seconds(1.f);
    EXPECT_FALSE(wreck) << "removed 10 s after its death";
}

TEST_F(VehicleTemplates, ShootingTheDriverDestroysTheCarAndPaysTheShot) {
    GameObject* car = place("vehicles/Car");
    ASSERT_TRUE(car);
    auto* dm = car->getComponent<DamageManager1>();
    auto* driver = car->getComponentInChildren<VehicleCrew>();
    ASSERT_TRUE(dm && driver);
    EXPECT_EQ(driver->vehicle.get(), dm) << "found up the chain";
    // Body shots on the car: 0.05 of the bar each.
    car->find("Hull")->sendMessageUpwards("ApplyDamage", Value(40.f));
    EXPECT_NEAR(dm->healthCar->value(), 0.95f, 1e-6f);
    // A head shot on the driver (zone 2): 40 × 4.
    driver->ApplyDamage(160, {}, 90.f, 2);
    EXPECT_TRUE(driver->isDead());
    EXPECT_FALSE(driver->gameObject().activeSelf());
    EXPECT_EQ(dm->healthCar->value(), 0.f);
    EXPECT_FALSE(dm->check);
    EXPECT_EQ(level()->RemainingEnemies(), 2);
    EXPECT_EQ(explosions(), 1);
    EXPECT_EQ(score->Score, (9 + 1) * 50) << "the head shot's points at 90 m";
    driver->ApplyDamage(160, {}, 90.f, 2);
    EXPECT_EQ(level()->RemainingEnemies(), 2);
    frames(1);
    EXPECT_EQ(colorOf(car->find("Body")), Color::black());
    EXPECT_EQ(colorOf(car->find("WheelFL")), Color::black());
    Ref<GameObject> wreck(car);
    seconds(2.25f);
    EXPECT_FALSE(wreck) << "removed 2 s after its death";
}

}  // namespace
