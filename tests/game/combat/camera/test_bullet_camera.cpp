// The bullet camera: which preset films a shot, the follow shot's slow motion and its length in
// real time, the hand-back to the scope, a missed shot, the player's tap that skips the shot,
// and the time scale shared with pause.
#include "engine/audio/audio_listener.h"
#include "engine/data/console.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "game/combat/camera/action_camera.h"
#include "game/combat/camera/action_preset.h"
#include "game/combat/bullet/as_bullet.h"
#include "game/combat/bullet/as_bullet_hiter.h"
#include "game/combat/damage/damage_reactions.h"
#include "game/core/options.h"
#include "game/core/reuse_pool.h"
#include "tests/game/combat/damage/damage_fixture.h"

using namespace mk;
using mk::test::Damage;

namespace {

class BulletCamera : public Damage {
protected:
    void buildCamera(int soldiersLeft = 5) {
        buildSoldiers(soldiersLeft);
        GameObject* scopeObj = engine.createObject("Scope");
        scopeCam = scopeObj->addComponent<Camera>();
        scopeObj->addComponent<AudioListener>();
        GameObject* camObj = engine.createObject("BulletCamera");
        own = camObj->addComponent<Camera>();
        own->setEnabled(false);
        cam = camObj->addComponent<AS_ActionCamera>();
        ordinary = engine.createObject("Ordinary", camObj)->addComponent<AP_FastHit>();
        last = engine.createObject("LastEnemy", camObj)->addComponent<AP_BulletFollowPreset>();
        cam->ActionPresets = {Ref<AS_ActionPreset>(ordinary), Ref<AS_ActionPreset>(last)};
        // Bullet and hit zone stay inactive: the test sends their events itself.
        bulletObj = engine.createObject("Bullet");
        bulletObj->setActive(false);
        bullet = bulletObj->addComponent<AS_Bullet>();
        bulletObj->transform().setPositionAndRotation({0, 1.6f, 0}, Quat{});
        GameObject* zone = engine.createObject("Zone", &soldiers[0]->gameObject());
        zone->setActive(false);
        hitter = zone->addComponent<Hit_Body>();
        hud->ZoomFocusSign->setActive(true);
        frames(1);
    }
    float realTime() const { return static_cast<float>(engine.time().unscaledTime); }
    /// Runs frames of a 32 Hz display until real time reaches t (the camera eases per frame).
    void runUntil(float t) {
        while (realTime() < t) engine.frame(1.f / 32);
    }

    Camera* scopeCam = nullptr;
    Camera* own = nullptr;
    AS_ActionCamera* cam = nullptr;
    AP_FastHit* ordinary = nullptr;
    AP_BulletFollowPreset* last = nullptr;
    GameObject* bulletObj = nullptr;
    AS_Bullet* bullet = nullptr;
    Hit_Body* hitter = nullptr;
};

TEST_F(BulletCamera, ThePresetIsChosenByTheEnemiesLeft) {
    buildCamera();
    struct Case {
        int32_t left;
        bool lastPreset;
    };
    for (const Case& c : {Case{5, false}, Case{2, false}, Case{1, true}, Case{0, true}}) {
        SCOPED_TRACE(c.left);
        level()->setRemainingEnemies(c.left);
        BulletEventReceiver* expected = c.lastPreset ? static_cast<BulletEventReceiver*>(last) : ordinary;
        EXPECT_EQ(cam->GetPresets(), expected);
    }
    cam->ActionPresets.clear();
    EXPECT_EQ(cam->GetPresets(), nullptr);
}

TEST_F(BulletCamera, ThePlayersChoiceShortFilmsEveryKillOrdinarilyAndOffFilmsNothing) {
    buildCamera();
    PlayerOptions& options = PlayerOptions::of(engine);
    struct Case {
        const char* choice;
        int32_t left;
        BulletEventReceiver* expected;
    };
    for (const Case& c : {Case{"short", 5, ordinary}, Case{"short", 1, ordinary}, Case{"off", 5, nullptr},
                          Case{"off", 1, nullptr}, Case{"full", 1, last}}) {
        SCOPED_TRACE(std::string(c.choice) + " " + std::to_string(c.left));
        ASSERT_EQ(options.setFromText("bulletCamera", c.choice), "");
        level()->setRemainingEnemies(c.left);
        EXPECT_EQ(cam->GetPresets(), c.expected);
    }
    // Off: a shot at the last enemy goes unfilmed and time never slows.
    ASSERT_EQ(options.setFromText("bulletCamera", "off"), "");
    level()->setRemainingEnemies(1);
    EXPECT_EQ(cam->GetPresets(), nullptr);
    for (int i = 0; i < 64; ++i) {
        engine.frame(1.f / 32);
        ASSERT_FLOAT_EQ(engine.timeScale(), 1.f);
    }
    EXPECT_FALSE(cam->InAction);
    EXPECT_FALSE(own->enabled());
}

TEST_F(BulletCamera, TheFollowShotSlowsTimeForSevenRealSecondsThenHandsBack) {
    buildCamera(1);
    last->Shoot(*bullet);
    last->FirstDetected(*bullet, *hitter, {0, 1.6f, 300});
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.05f);
    EXPECT_TRUE(own->enabled());
    EXPECT_FALSE(scopeCam->enabled());
    EXPECT_FALSE(hud->ZoomFocusSign->activeSelf());
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, AS_ActionCamera::initialFixedTimeStep(engine) * 0.05f);
    // The HUD is faded out and takes no touches while the camera has the screen.
    const CanvasGroup* hudFade = hud->gameObject().getComponent<CanvasGroup>();
    ASSERT_NE(hudFade, nullptr);
    EXPECT_EQ(hudFade->alpha, 0.f);
    EXPECT_FALSE(hudFade->blocksRaycasts);

    const float start = realTime();
    const double gameStart = engine.time().time;
    runUntil(start + 5.f);
    EXPECT_TRUE(cam->InAction);
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.05f);
    EXPECT_LT(engine.time().time - gameStart, 0.5);  // five real seconds, a quarter of game time
    // The request holds 6 s; then time eases back while the shot still runs.
    runUntil(start + 6.75f);
    EXPECT_TRUE(cam->InAction);
    EXPECT_GT(engine.timeScale(), 0.9f);
    runUntil(start + 7.25f);
    EXPECT_FALSE(cam->InAction);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.f);
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, AS_ActionCamera::initialFixedTimeStep(engine));
    EXPECT_TRUE(scopeCam->enabled());
    EXPECT_FALSE(own->enabled());
    EXPECT_EQ(hudFade->alpha, 1.f);
    EXPECT_TRUE(hudFade->blocksRaycasts);
}

TEST_F(BulletCamera, TheImpactEndsTheShotAndTheScopeComesBackWithTheHandBack) {
    buildCamera(1);
    last->Shoot(*bullet);
    last->FirstDetected(*bullet, *hitter, {0, 1.6f, 300});
    frames(2);
    last->TargetHited(*bullet, *hitter, {0, 1.6f, 300});
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.2f);
    last->OnBulletDestroy();
    EXPECT_TRUE(cam->InAction);  // a hit keeps the impact shot
    const float hit = realTime();
    runUntil(hit + 1.5f);
    EXPECT_FALSE(hud->ZoomFocusSign->activeSelf());  // not over the impact shot
    runUntil(hit + 2.5f);
    EXPECT_FALSE(cam->InAction);
    EXPECT_TRUE(scopeCam->enabled());
    EXPECT_TRUE(hud->ZoomFocusSign->activeSelf());
    EXPECT_FLOAT_EQ(own->fieldOfView, 60.f);
}

TEST_F(BulletCamera, ABulletThatMissesEndsTheActionAndTimeEasesBackToOne) {
    buildCamera(1);
    // A bullet from the reuse pool (made in advance, so it rests instead of launching itself).
    lib->addSource("ParkedShot", R"({"name": "ParkedShot", "components": {"AS_Bullet": {}}})");
    ReusePool& pool = ReusePool::of(engine);
    pool.reserve("ParkedShot", 1);
    enum class End { Ended, Removed, Parked };
    for (End end : {End::Ended, End::Removed, End::Parked}) {
        SCOPED_TRACE(static_cast<int>(end));
        GameObject* b = nullptr;
        if (end == End::Parked) {
            b = pool.take("ParkedShot", {0, 1.6f, 0}, Quat{});
            ASSERT_EQ(pool.count("ParkedShot"), 1u);
        } else {
            b = engine.createObject("Shot");
            b->setActive(false);
            b->addComponent<AS_Bullet>();
        }
        AS_Bullet* shot = b->getComponent<AS_Bullet>();
        last->Shoot(*shot);
        last->FirstDetected(*shot, *hitter, {0, 1.6f, 300});
        frames(2);
        ASSERT_TRUE(cam->InAction);
        // Ran out its lifetime without an ending hit: destroyed, or handed back to the pool;
        // or ended on something that is no hit zone.
        if (end == End::Removed) engine.destroy(b);
        else if (end == End::Parked) pool.release(b);
        else last->OnBulletDestroy();
        frames(end == End::Ended ? 0 : 2);
        EXPECT_FALSE(cam->InAction);
        EXPECT_TRUE(scopeCam->enabled());
        frames(12);
        EXPECT_FLOAT_EQ(engine.timeScale(), 1.f);
        if (end == End::Ended) engine.destroy(b);
        frames(1);
    }
}

// Real shots of pooled bullets at the last enemy, filmed by the follow shot. A near miss ends
// the shot when its bullet is handed back to the pool; a hit keeps the impact shot on the hit
// after its bullet is parked. The camera never looks at, or goes to, the parking spot below
// the world, and the second round of shots (the same bullets again) films as the first.
TEST_F(BulletCamera, PooledBulletsFilmAMissAndAHitAndTheCameraNeverLooksAtTheirParking) {
    buildCamera(1);
    PhysicsWorld::of(engine);
    lib->addSource("FlyingShot", R"({
      "name": "FlyingShot", "tag": "bullet",
      "components": {"Rigidbody": {"useGravity": true},
                     "AS_Bullet": {"MuzzleVelocity": 300, "LifeTime": 0.5, "DestroyDuration": 0.1,
                                   "IgnoreTag": ["bullet"]}}})");
    GameObject* target = engine.createObject("Target");
    target->transform().setPosition({0, 1.5f, 100});
    target->addComponent<BoxCollider>()->setSize({1, 2, 1});
    target->addComponent<Hit_Normal>();
    frames(2);
    ReusePool& pool = ReusePool::of(engine);
    for (int round = 0; round < 2; ++round) {
        for (bool hit : {false, true}) {
            SCOPED_TRACE(std::string(hit ? "hit" : "near miss") + ", round " + std::to_string(round));
            // The miss passes 1.2 m beside the target, within the announcing distance.
            const Vec3 aim = Vec3{hit ? 0.f : 1.2f, 0, 100}.normalized();
            GameObject* b = pool.take("FlyingShot", {0, 1.6f, 0}, Quat::lookRotation(aim));
            ASSERT_NE(b, nullptr);
            pool.release(b, 5.f);
            b->getComponent<AS_Bullet>()->launch();
            EXPECT_TRUE(cam->InAction) << "announced at launch";
            const Ref<GameObject> shot(b);
            bool parkedInAction = false, sawHit = false;
            Vec3 lookAtHit{};  // where the camera looked when the bullet struck
            // About 20 s of real time: the follow shot's slow motion, then the impact shot.
            for (int i = 0; i < 32 * 30 && (cam->InAction || shot); ++i) {
                const bool parked = !shot;
                engine.frame(1.f / 32);
                if (cam->HitTarget && !sawHit) lookAtHit = cam->lookAtPosition;
                sawHit = sawHit || cam->HitTarget;
                ASSERT_GT(cam->transform().position().y, -100.f) << "frame " << i;
                ASSERT_GT(cam->lookAtPosition.y, -100.f) << "frame " << i;
                if (parked && cam->InAction) {
                    parkedInAction = true;
                    EXPECT_EQ(cam->ObjectLookAt.get(), nullptr);
                    EXPECT_LT(distance(cam->lookAtPosition, lookAtHit), 1e-3f) << "still on the hit";
                }
            }
            if (hit) EXPECT_LT(distance(lookAtHit, cam->PositionHit), 8.f) << "within a physics step of the hit";
            EXPECT_FALSE(shot);
            EXPECT_FALSE(cam->InAction);
            EXPECT_EQ(sawHit, hit);
            EXPECT_EQ(parkedInAction, hit) << "a miss ends with its bullet, the impact shot outlasts it";
            EXPECT_TRUE(scopeCam->enabled());
            EXPECT_FLOAT_EQ(engine.timeScale(), 1.f);
        }
    }
    EXPECT_EQ(pool.count("FlyingShot"), 1u) << "one bullet flew every shot";
}

TEST_F(BulletCamera, ATapSkipsToTheHandBackAndTheRestOfTheShotIsNotFilmed) {
    buildCamera(1);
    last->Shoot(*bullet);
    last->FirstDetected(*bullet, *hitter, {0, 1.6f, 300});
    frames(2);
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.05f);
    // A tap: normal time, the scope and the HUD back at once.
    Console c(engine, [](const std::string&) {});
    c.pushLine("tap 20 20");
    c.endOfInput();
    for (int i = 0; i < 10 && c.betweenFrames(); ++i) frames(1);
    EXPECT_FALSE(cam->InAction);
    EXPECT_TRUE(cam->Skipped);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.f);
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, AS_ActionCamera::initialFixedTimeStep(engine));
    EXPECT_TRUE(scopeCam->enabled());
    EXPECT_TRUE(hud->ZoomFocusSign->activeSelf());
    EXPECT_EQ(hud->gameObject().getComponent<CanvasGroup>()->alpha, 1.f);
    // The bullet flies on: its hit is not filmed, and the next shot is again.
    last->TargetDetected(*bullet, *hitter, {0, 1.6f, 300});
    last->TargetHited(*bullet, *hitter, {0, 1.6f, 300});
    EXPECT_FALSE(cam->InAction);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.f);
    EXPECT_EQ(cam->GetPresets(), last);
    EXPECT_FALSE(cam->Skipped);
}

TEST_F(BulletCamera, PauseOwnsTheTimeScaleAndTheShotResumesAfterIt) {
    buildCamera(1);
    last->Shoot(*bullet);
    last->FirstDetected(*bullet, *hitter, {0, 1.6f, 300});
    frames(1);
    hud->OnPauseButton();
    EXPECT_EQ(engine.timeScale(), 0.f);
    frames(6);
    EXPECT_EQ(engine.timeScale(), 0.f);  // the camera does not pull time out of the pause
    pause->OnResumeButton();
    frames(12);
    EXPECT_NEAR(engine.timeScale(), 0.05f, 1e-3f);  // back to the shot's request
    // Once the request is over, nothing is left in slow motion.
    seconds(8.f);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.f);
    EXPECT_FALSE(cam->InAction);
}

TEST_F(BulletCamera, WithNoRequestTheCameraKeepsTimeAtOneAndLeavesTheEndScreensAlone) {
    buildCamera(1);
    engine.setTimeScale(0.3f);
    frames(12);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.f);
    gm->gameStatus = GAME_STATUS::GAME_OVER;
    engine.setTimeScale(0.f);  // a screen that stops time
    frames(4);
    EXPECT_EQ(engine.timeScale(), 0.f);
}

TEST_F(BulletCamera, ACameraSwitchedOffMidShotGivesBackTimeAndTheScope) {
    buildCamera(1);
    last->Shoot(*bullet);
    last->FirstDetected(*bullet, *hitter, {0, 1.6f, 300});
    frames(1);
    cam->gameObject().setActive(false);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.f);
    EXPECT_TRUE(scopeCam->enabled());
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, AS_ActionCamera::initialFixedTimeStep(engine));
}

// The follow shot's shake: jitter within the amount over wherever the camera aims, for its real
// seconds, then the aim exactly as the camera's own placement leaves it. The follow preset
// shakes a hundredth of a real second after the target comes up, for three hundredths.
TEST_F(BulletCamera, TheShakeJittersTheViewOverItsAimAndThenLeavesTheAim) {
    buildCamera(1);
    cam->SetLookAtPosition({3, 1.6f, 50});
    // Frames far shorter than a physics step: most frames do not aim the camera anew.
    const float frame = 1.f / 240;
    for (int i = 0; i < 8; ++i) engine.frame(frame);
    const Vec3 aim = cam->transform().forward();
    auto offAim = [&] { return std::acos(std::clamp(dot(cam->transform().forward(), aim), -1.f, 1.f)) * kRad2Deg; };
    ASSERT_LT(offAim(), 1e-3f) << "a still camera keeps its aim";

    // It ends between two physics steps, so nothing but the shake puts the aim back.
    cam->ShakeRotation({10, 10, 0}, 0.09f);
    float most = 0.f;
    for (int i = 0; i < 20; ++i) {  // 0.083 s: within the shake
        engine.frame(frame);
        EXPECT_TRUE(cam->shaking());
        EXPECT_LE(offAim(), 10.f * std::sqrt(2.f) + 1e-3f) << "frame " << i;
        most = std::max(most, offAim());
    }
    EXPECT_GT(most, 1.f) << "the view shook";
    for (int i = 0; i < 4 && cam->shaking(); ++i) engine.frame(frame);
    EXPECT_FALSE(cam->shaking());
    EXPECT_LT(offAim(), 1e-3f) << "back on its aim in the frame the shake ends";

    last->TargetDetected(*bullet, *hitter, {0, 1.6f, 300});
    engine.frame(frame);
    EXPECT_FALSE(cam->shaking()) << "not before a hundredth of a second";
    for (int i = 0; i < 2; ++i) engine.frame(frame);
    EXPECT_TRUE(cam->shaking());
    for (int i = 0; i < 8; ++i) engine.frame(frame);
    EXPECT_FALSE(cam->shaking()) << "over after three hundredths";
}

// The lens never ends up inside the world: a wall between the bullet and the wanted spot pulls
// it in, the ground lifts it, the target's body keeps it away; a clear spot is left alone.
TEST_F(BulletCamera, TheCameraStaysOutOfCollidersTheGroundAndTheTargetsBody) {
    buildCamera(1);
    PhysicsWorld::of(engine);
    GameObject* ground = engine.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({200, 1, 200});
    GameObject* wall = engine.createObject("Wall");  // 2 m thick, its near face 3 m behind the bullet
    wall->transform().setPosition({0, 10, -4});
    wall->addComponent<BoxCollider>()->setSize({20, 20, 2});
    frames(2);

    const Vec3 bulletAt{0, 10, 0};
    struct Case {
        const char* what;
        Vec3 wanted;
        bool moved;
    };
    for (const Case& c : {Case{"clear", {2, 11, 1}, false}, Case{"behind the wall", {0, 10.5f, -8}, true},
                          Case{"in the wall", {0, 10, -4}, true}, Case{"under the ground", {30, -2, 30}, true},
                          Case{"on the target", {0.5f, 10, 20}, true}}) {
        SCOPED_TRACE(c.what);
        cam->InAction = true;
        cam->SetLookAtPosition(bulletAt);
        cam->SetTargetPoint({0, 10, 20});
        const Vec3 got = cam->keepClear(c.wanted);
        EXPECT_EQ(cam->onWallCollision, c.moved);
        if (!c.moved) EXPECT_NEAR(distance(got, c.wanted), 0.f, 1e-4f);
        EXPECT_GT(got.z, -3.f + cam->Clearance * 0.5f);              // in front of the wall
        EXPECT_GE(got.y, cam->GroundClearance - 1e-3f);              // above the ground
        EXPECT_GE(distance(got, {0, 10, 20}), cam->MinTargetDistance - 1e-3f);  // off the body
    }

    // Through the physics step: following a bullet that flies away from the wall, the camera
    // trails it in front of the wall, never in it.
    level()->setRemainingEnemies(1);
    bulletObj->transform().setPositionAndRotation({0, 10, -2}, Quat{});
    last->Shoot(*bullet);
    last->FirstDetected(*bullet, *hitter, {0, 10, 20});
    for (int i = 0; i < 6; ++i) {
        engine.frame(1.f / 30);
        EXPECT_GT(cam->transform().position().z, -3.f) << "step " << i;
    }
    EXPECT_TRUE(own->enabled());
}

}  // namespace

namespace {

TEST_F(Damage, TheShippedCameraRigAndPopupsLoad) {
    GameObject* rig = Templates::instantiate(engine, "ActionCamera");
    ASSERT_NE(rig, nullptr);
    auto* cam = rig->getComponent<AS_ActionCamera>();
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(cam->ActionPresets.size(), 2u);
    EXPECT_NE(dynamic_cast<AP_FastHit*>(cam->ActionPresets[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<AP_BulletFollowPreset*>(cam->ActionPresets[1].get()), nullptr);
    EXPECT_FALSE(rig->getComponent<Camera>()->enabled());
    EXPECT_FALSE(cam->HaveAnotherTimeSytem);

    GameObject* canvas = engine.createObject("Canvas");
    canvas->setTag("Canvas");
    for (const char* popup : {"popups/HeadShotText", "popups/BodyShotText"}) {
        SCOPED_TRACE(popup);
        Ref<GameObject> g = InstansiateHeadShotText::createOnCanvas(engine, {popup});
        ASSERT_TRUE(g);
        EXPECT_EQ(g->parent(), canvas);
        for (int i = 0; i < 8; ++i) engine.frame(0.25f);  // gone after 1.5 s of real time
        // Off the canvas and back in the pool (or removed, without one).
        EXPECT_FALSE(g && (g->parent() == canvas || ReusePool::of(engine).inUse(g.get())));
    }
}

// Two engines one after the other in one process, each with its own physics step: the bullet
// camera slows and restores the step of its own engine, never the step of the engine before.
TEST(BulletCameraEngines, EachEngineSlowsAndRestoresItsOwnPhysicsStep) {
    for (const float step : {0.02f, 1.f / 60, 0.005f}) {
        SCOPED_TRACE(step);
        Engine engine;
        engine.time().fixedDeltaTime = step;
        GameObject* g = engine.createObject("BulletCamera");
        g->addComponent<Camera>()->setEnabled(false);
        auto* cam = g->addComponent<AS_ActionCamera>();
        engine.frame(1.f / 60);
        EXPECT_FLOAT_EQ(AS_ActionCamera::initialFixedTimeStep(engine), step);
        cam->TimeSetNow(0.5f);
        EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, step * 0.5f);
        cam->TimeSetNow(1.f);
        EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, step);
    }
}

}  // namespace
