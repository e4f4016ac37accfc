// Enemy weapons on the shipped projectile templates: the firing rule, magazines and reloads,
// muzzle points in turn and spread, recoil, homing missiles, the game status switch, reuse of
// projectiles, and faulty set-ups.

#include <cmath>
#include <tuple>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/data/templates.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/damage/damage_base.h"
#include "game/combat/enemies/weapons/movers.h"
#include "tests/game/combat/enemies/fire_fixture.h"

namespace mk::test {
namespace {

// The shot times are read from outside by watching shotsFired() change from one frame to the next,
// so each is exact to a frame; the tolerances of 0.021 s allow for that.
TEST_F(FireFight, ShotsAreTwoFireRatesApartAndAnEmptyMagazineReloads) {
    WeaponLauncher* l = shooter({0, 0, 0});
    l->FireRate = 0.1f;
    l->Ammo = l->AmmoMax = 4;
    l->ReloadTime = 1.f;
    std::vector<double> shots;
    int last = 0;
    double reloadStart = -1, refilled = -1;
    for (int i = 0; i < 150; ++i) {
        frame();
        if (l->shotsFired() != last) shots.push_back(engine.time().time), last = l->shotsFired();
        if (l->Reloading && reloadStart < 0) reloadStart = engine.time().time;
        // Waits for a reload to have been seen first, because Reloading is also false before the
        // magazine runs empty.
        if (reloadStart > 0 && refilled < 0 && !l->Reloading) refilled = engine.time().time;
    }
    // Six shots are a full magazine of four plus two from the next one, so shots[4] below exists.
    ASSERT_GE(shots.size(), 6u);
    // Stops at the third gap: the one between shots[3] and shots[4] spans the reload and is far
    // longer than 0.2 s.
    for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.2, 0.021) << "shot " << i;
    EXPECT_GE(reloadStart, shots[3]) << "four rounds, then the reload";
    EXPECT_NEAR(refilled - reloadStart, 1.0, 0.021);
    // The refill and the next shot may fall in the same frame, so equal times are accepted.
    EXPECT_GE(shots[4], refilled - 1e-6) << "nothing fires while the magazine is empty";
}

TEST_F(FireFight, EachShotLeavesTheNextMuzzleWithinTheSpreadAndSpinsTheRecoil) {
    WeaponLauncher* l = shooter({0, 0, 0});
    GameObject* gun = &l->gameObject();
    GameObject* left = engine.createObject("Left", gun);
    left->transform().setLocalPosition({-0.5f, 0, 0});
    GameObject* right = engine.createObject("Right", gun);
    right->transform().setLocalPosition({0.5f, 0, 0});
    l->MissileOuter = {Ref<Transform>(&left->transform()), Ref<Transform>(&right->transform())};
    l->Spread = 2.f;
    l->NumBullet = 3;
    l->InfinityAmmo = true;
    GameObject* spun = engine.createObject("Spun");
    l->TorqueObject = Ref<GameObject>(spun);
    l->TorqueSpeedAxis = {0, 0, 90};
    std::vector<float> xs;
    for (int shot = 0; shot < 2; ++shot) {
        // Puts the next permitted shot in the past, so that Shoot() fires at once whatever the
        // fire rate.
        l->nextFireTime = -10;
        l->Shoot();
        float sum = 0;
        int n = 0;
        engine.forEachRoot([&](GameObject& r) {
            // Pooled bullets at rest may still be in the scene, so only those handed out count.
            if (r.name() != "EnemyBullet" || !ReusePool::of(engine).inUse(&r)) return;
            // Keeps the bullets of the current shot, which are still level with the gun; those of
            // the shot before have been moved on by then.
            if (std::fabs(r.transform().position().z - gun->transform().position().z) > 0.01f) return;
            // Spread 2 means up to 0.02 on an axis. Even three axes at full deflection give only
            // √3 ≈ 1.73 times that, so 1.8 covers every combination. The fmin keeps acos from
            // returning NaN when rounding lifts the dot product above 1.
            EXPECT_LE(std::acos(std::fmin(1.f, dot(r.transform().forward(), Vec3::forward()))), std::atan(0.02f * 1.8f))
                << "within ±2/100 per axis";
            sum += r.transform().position().x;
            ++n;
        });
        // The expected count comes to 3 both times, 3 − 0 and then 6 − 3, since the earlier shot's
        // bullets are filtered out.
        ASSERT_EQ(n, 3 * (shot + 1) - 3 * shot) << "three projectiles per shot";
        // The three bullets leave the same muzzle, so their mean x is that muzzle's x: −0.5 for
        // the first shot, 0.5 for the second.
        xs.push_back(sum / n);
        frame();
        // Pushes the bullets 1 m along z, beyond the 0.01 m filter above, so the next shot is
        // counted alone.
        engine.forEachRoot([&](GameObject& r) {
            if (r.name() == "EnemyBullet") r.transform().setPosition(r.transform().position() + Vec3{0, 0, 1});
        });
    }
    EXPECT_NEAR(xs[0], -0.5f, 1e-3f);
    EXPECT_NEAR(xs[1], 0.5f, 1e-3f);
    EXPECT_GT(std::fabs(spun->transform().eulerAngles().z), 0.1f) << "the recoil turned the object";
}

TEST_F(FireFight, NothingFiresOutsideGamePlayOrWhileTimeStands) {
    WeaponLauncher* l = shooter({0, 0, 0});
    l->InfinityAmmo = true;
    for (GAME_STATUS s : {GAME_STATUS::PAUSE, GAME_STATUS::GAME_OVER, GAME_STATUS::SUCCESS, GAME_STATUS::BEGIN,
                          GAME_STATUS::SELECTION}) {
        gm->gameStatus = s;
        const int before = l->shotsFired();
        run(1.f);
        EXPECT_EQ(l->shotsFired(), before) << statusName(s);
    }
    // Play is restored before time is stopped, so that only the time scale can be holding the gun
    // back.
    gm->gameStatus = GAME_STATUS::GAME_PLAY;
    engine.setTimeScale(0.f);
    run(1.f);
    // This is the total since the start, so it also confirms that none of the statuses above let a
    // shot through.
    EXPECT_EQ(l->shotsFired(), 0) << "time scale 0";
    engine.setTimeScale(1.f);
    run(1.f);
    // The counterpart to the silent phases: the same set-up does fire once both conditions are
    // lifted, so their silence was not due to a gun that could not shoot.
    EXPECT_GT(l->shotsFired(), 0);
    l->gameObject().getComponent<WeaponController>()->setEnabled(false);
    const int before = l->shotsFired();
    run(1.f);
    EXPECT_EQ(l->shotsFired(), before) << "a switched-off controller";
}

TEST_F(FireFight, AWindUpHoldsTheFirstShotBehindTheWarningEachTimeTheGunIsSwitchedOn) {
    WeaponLauncher* l = shooter({0, 0, 0});
    l->InfinityAmmo = true;
    auto* c = l->gameObject().getComponent<WeaponController>();
    GameObject* glint = engine.createObject("Warning", &l->gameObject());
    glint->setActive(false);
    c->WindUp = 1.f;
    c->Warning = Ref<GameObject>(glint);
    // The second round shows that switching off and on again starts the wind-up over rather than
    // carrying on from a finished one.
    for (int round = 0; round < 2; ++round) {
        c->setEnabled(false);
        EXPECT_FALSE(glint->activeSelf()) << "round " << round << ": hidden while switched off";
        const int before = l->shotsFired();
        const double on = engine.time().time;
        c->setEnabled(true);
        double first = -1;
        bool shownBefore = true;
        // Ends at the first shot; the 90 frames only cap the wait, and ASSERT_GT below reports a
        // gun that never fired.
        for (int i = 0; i < 90 && first < 0; ++i) {
            frame();
            if (l->shotsFired() != before) first = engine.time().time;
            else shownBefore = shownBefore && glint->activeSelf();
        }
        ASSERT_GT(first, 0) << "round " << round;
        EXPECT_NEAR(first - on, 1.0, 0.05) << "round " << round << ": the first shot waits out the wind-up";
        EXPECT_TRUE(shownBefore) << "round " << round << ": the glint shows until the first shot";
        EXPECT_FALSE(glint->activeSelf()) << "round " << round << ": and goes with it";
    }
    c->WindUp = 0.f;
    // The wind-up belongs to the moment of switching on, so the new value is tried with a fresh
    // off and on.
    c->setEnabled(false);
    c->setEnabled(true);
    const int before = l->shotsFired();
    frame();
    EXPECT_FALSE(glint->activeSelf()) << "no wind-up, no glint";
    run(0.25f);
    EXPECT_GT(l->shotsFired(), before) << "no wind-up: it fires as its fire rate allows";
}

TEST_F(FireFight, ProjectilesAndFlashesAreReused) {
    WeaponLauncher* l = shooter({0, 0, 0});
    l->InfinityAmmo = true;
    // Shots come two fire rates apart, here 0.1 s, so 20 s bring about 200 shots. Each also shows
    // a flash, and without reuse the pool would build far more than 60 instances.
    l->FireRate = 0.05f;
    l->Muzzle = {"effects/EnemyMuzzleFlash"};
    l->MuzzleLifeTime = 0.2f;
    run(20.f);
    EXPECT_GT(l->shotsFired(), 150);
    EXPECT_LT(ReusePool::of(engine).built(), 60u) << "a few dozen instances serve every shot";
}

TEST_F(FireFight, ALauncherMakesItsRoundsAndFlashesBeforeItsFirstShot) {
    WeaponLauncher* l = shooter({0, 0, 0}, "bullets/EnemyRocket");
    l->InfinityAmmo = true;
    l->FireRate = 0.5f;  // a shot a second; flashes live 1.5 s, rockets 12 s
    l->Muzzle = {"effects/RocketFlash"};
    l->MuzzleLifeTime = 1.5f;
    ReusePool& pool = ReusePool::of(engine);
    // Called before any frame, so the counts below are made ahead of the first shot. They cover
    // what can be alive at once: 1.5 s of flash at a shot a second rounds up to 2, and 12 s of
    // rocket gives 12.
    l->makeReady();
    EXPECT_EQ(pool.count("effects/RocketFlash", l), 2u);
    EXPECT_EQ(pool.count("bullets/EnemyRocket", l), 12u);
    size_t waiting = 0;
    pool.forEachResting("bullets/EnemyRocket", l, [&](GameObject& r) {
        waiting += r.getComponent<Rigidbody>()->parked() ? 1 : 0;
    });
    EXPECT_EQ(waiting, 12u) << "out of the physics world until fired";
    // Longer than a rocket's 12 s, so the later shots can only be served by rockets that have come
    // back.
    run(15.f);
    EXPECT_GT(l->shotsFired(), 12);
    EXPECT_EQ(pool.count("bullets/EnemyRocket", l), 12u) << "every shot took a rocket made ahead";
    EXPECT_EQ(pool.count("effects/RocketFlash", l), 2u) << "and a flash";
}

TEST_F(FireFight, RocketsMadeAheadDrawTheSameRandomNumbersAsRocketsMadeOnDemand) {
    // What the game and the effects draw next after the rockets are made and after a shot, and
    // the trail's particles a moment later.
    auto afterShot = [](Engine& e, bool ahead) {
        // Equal seeds in both engines make any difference in the numbers come from how the rockets
        // were made.
        e.random().seed(77);
        e.effectsRandom().seed(78);
        ReusePool& pool = ReusePool::of(e);
        if (ahead) pool.reserve("bullets/EnemyRocket", 2);
        // These are copies: drawing from them shows what would come next without advancing the
        // engine's own generators, which must go on undisturbed into the shot.
        Random game = e.random(), fx = e.effectsRandom();
        const std::pair atLoad{game.next(), fx.next()};
        GameObject* r = pool.take("bullets/EnemyRocket", {0, 10, 0}, Quat::identity());
        game = e.random(), fx = e.effectsRandom();
        const std::pair atShot{game.next(), fx.next()};
        r->getComponent<MoverMissile>()->Noise = {};
        for (int i = 0; i < 20; ++i) e.frame(kDt);
        const auto& parts = r->getComponentInChildren<ParticleSystem>()->particles();
        // An empty trail yields a zero vector, which the check against Vec3{} below rejects;
        // otherwise two missing trails would pass as the same smoke.
        return std::tuple{atLoad, atShot, parts.empty() ? Vec3{} : parts.back().position, e.random().next()};
    };
    const auto made = afterShot(engine, false);
    // A second engine gives the other run a pool and generators of its own, so nothing left by the
    // first run can serve it.
    Engine other;
    setUpQuietGame(other);
    const auto ahead = afterShot(other, true);
    EXPECT_EQ(std::get<0>(made), std::get<0>(ahead)) << "making them ahead drew nothing";
    EXPECT_EQ(std::get<1>(made), std::get<1>(ahead)) << "the shot drew the trail's seed as a new rocket does";
    EXPECT_NE(std::get<2>(made), Vec3{});
    EXPECT_EQ(std::get<2>(made), std::get<2>(ahead)) << "the same smoke";
    EXPECT_EQ(std::get<3>(made), std::get<3>(ahead)) << "the game's numbers went on alike";
}

TEST_F(FireFight, AReusedRocketStartsAfreshWhereItIsFired) {
    ReusePool& pool = ReusePool::of(engine);
    GameObject* r = pool.take("bullets/EnemyRocket", {0, 10, 0}, Quat::identity());
    ASSERT_NE(r, nullptr);
    auto* mover = r->getComponent<MoverMissile>();
    mover->Seeker = false;
    const float launchSpeed = mover->Speed;
    run(1.5f);  // it flies, speeds up and trails smoke
    // Speed and smoke must really have changed in the first flight, or the checks after the second
    // take would prove nothing.
    ASSERT_GT(mover->Speed, launchSpeed);
    auto* trail = r->getComponentInChildren<ParticleSystem>();
    ASSERT_FALSE(trail->particles().empty());
    pool.release(r);
    frame();
    const Quat aim = Quat::euler({0, 90, 0});
    // Getting the same pointer back is what makes the earlier mover and trail pointers valid for
    // the checks that follow.
    ASSERT_EQ(pool.take("bullets/EnemyRocket", {50, 20, 5}, aim), r) << "the same rocket again";
    EXPECT_LT((r->transform().position() - Vec3{50, 20, 5}).length(), 1e-4f);
    EXPECT_EQ(mover->Speed, launchSpeed);
    EXPECT_TRUE(trail->particles().empty()) << "no smoke left from its last flight";
    EXPECT_TRUE(trail->isPlaying());
    EXPECT_LT(r->getComponent<Rigidbody>()->velocity().length(), 1e-4f);
    frame();
    EXPECT_GT(dot(r->getComponent<Rigidbody>()->velocity().normalized(), aim * Vec3{0, 0, 1}), 0.9f)
        << "it flies along its new aim";
    // The fuse goes half a second before the 12 s life ends, at 11.5 s. Counted from the first
    // shot that moment would already have passed; counted from this one it is still a second away.
    run(10.4f);  // 10.5 s after this shot: not yet fused, though 12 s after the first
    EXPECT_EQ(live("RocketBlast"), 0) << "its fuse counts from this shot";
    EXPECT_TRUE(pool.inUse(r));
}

TEST_F(FireFight, AMissileHomesAndLosesATargetThatFallsBehind) {
    GameObject* target = engine.createObject("Target");
    target->transform().setPosition({40, 10, 60});
    GameObject* m = Templates::instantiate(engine, "bullets/EnemyRocket", {0, 10, 0}, Quat::identity());
    ASSERT_NE(m, nullptr);
    auto* mover = m->getComponent<MoverMissile>();
    // Without the seeker the missile follows only the target assigned here.
    mover->Seeker = false;
    mover->Noise = {};
    mover->Target = Ref<GameObject>(target);
    // The target starts 40 m aside and 60 m ahead, a cosine of 60 / 72.1 ≈ 0.83 or about 34° off
    // the nose, which is inside the 60° limit.
    const float before = dot(m->transform().forward(), (target->transform().position() - m->transform().position()).normalized());
    run(0.6f);
    const float after = dot(m->transform().forward(), (target->transform().position() - m->transform().position()).normalized());
    EXPECT_GT(after, before + 0.05f) << "it turned toward the target";
    EXPECT_TRUE(mover->locked);
    EXPECT_GT(m->transform().position().x, 0.1f) << "and flies that way";
    // Behind it now: more than 60° off the nose.
    target->transform().setPosition(m->transform().position() - m->transform().forward() * 30.f);
    frame();
    // Losing the lock clears the target itself and not just the flag.
    EXPECT_FALSE(mover->Target);
    EXPECT_FALSE(mover->locked);
}

TEST_F(FireFight, ASeekingMissileLocksOnToTheTaggedObjectAhead) {
    GameObject* aim = engine.createObject("Aim");
    aim->setTag("PlayerAim");
    aim->transform().setPosition({5, 10, 50});
    GameObject* m = Templates::instantiate(engine, "bullets/EnemyRocket", {0, 10, 0}, Quat::identity());
    ASSERT_NE(m, nullptr);
    auto* mover = m->getComponent<MoverMissile>();
    mover->DurationLock = 5;
    // DurationLock counts frames, so after exactly five the missile must still be without a
    // target.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(mover->Target) << "not before DurationLock frames";
    run(0.2f);
    EXPECT_EQ(mover->Target.get(), aim);
}

TEST_F(FireFight, AMissileGoesOffHalfASecondBeforeItsLifeEnds) {
    GameObject* m = Templates::instantiate(engine, "bullets/EnemyRocket", {0, 30, 0}, Quat::identity());
    ASSERT_NE(m, nullptr);
    m->getComponent<MoverMissile>()->LifeTime = 2.f;
    m->getComponent<MoverMissile>()->Seeker = false;
    // The reference turns false once the rocket is gone, whereas the raw pointer could no longer
    // be used to ask.
    Ref<GameObject> rocket(m);
    // With a life of 2 s the fuse is due at 1.5 s, so the two runs look at 1.4 s, just before it,
    // and at 1.6 s, just after.
    run(1.4f);
    EXPECT_EQ(live("RocketBlast"), 0);
    EXPECT_TRUE(rocket);
    run(0.2f);
    EXPECT_EQ(live("RocketBlast"), 1) << "the fuse at 1.5 s";
    EXPECT_FALSE(rocket) << "and the rocket is gone";
}

TEST_F(FireFight, FaultySetUpsLogOnceAndNeverFire) {
    struct Case {
        const char* what;
        void (*spoil)(WeaponLauncher&);
        const char* expect;
    };
    const Case cases[] = {
        {"no template", [](WeaponLauncher& l) { l.Missile = {}; }, "no projectile template"},
        {"negative rate", [](WeaponLauncher& l) { l.FireRate = -1; }, "FireRate is negative"},
        {"negative reload", [](WeaponLauncher& l) { l.ReloadTime = -1; }, "ReloadTime is negative"},
        {"no owner", [](WeaponLauncher& l) { l.Owner.reset(); }, "no Owner"},
    };
    for (const Case& c : cases) {
        // Old lines are dropped so that the count below covers this case alone.
        Log::clear();
        WeaponLauncher* l = shooter({0, 0, 0});
        l->InfinityAmmo = true;
        // Spoiled before the first frame, so the launcher never runs with a valid set-up.
        c.spoil(*l);
        run(1.f);
        EXPECT_EQ(l->shotsFired(), 0) << c.what;
        int lines = 0;
        for (auto& line : Log::last(50)) lines += line.find(c.expect) != std::string::npos;
        // Exactly one line although a whole second of frames met the same fault: it must be
        // reported, but not repeated.
        EXPECT_EQ(lines, 1) << c.what;
        // The launcher hangs under a parent, so removing that parent clears the whole shooter
        // before the next case.
        engine.destroy(l->gameObject().parent());
        frame();
    }
    Log::clear();
    WeaponLauncher* l = shooter({0, 0, 0});
    auto* ctl = l->gameObject().getComponent<WeaponController>();
    // The first entry is an object without a launcher and the second an empty reference; index 7
    // below lies past the end of the list.
    ctl->WeaponLists = {Ref<GameObject>(engine.createObject("Empty")), Ref<GameObject>()};
    for (int32_t index : {0, 1}) {
        ctl->CurrentWeapon = index;
        run(0.5f);
    }
    ctl->CurrentWeapon = 7;
    run(0.5f);
    EXPECT_EQ(l->shotsFired(), 0);
    int lines = 0;
    for (auto& line : Log::last(50)) lines += line.find("has no WeaponLauncher") != std::string::npos;
    // One line in total for all three bad indexes, so the message comes once for the controller
    // and not once for each index.
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace mk::test
