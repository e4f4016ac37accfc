// Enemy soldier behaviour: the patrol swap, the four states' movement, clips and weapon, the
// fall, the ground probe and lookat.

#include <cmath>

#include "game/combat/enemies/lookat.h"
#include "tests/game/combat/enemies/enemy_fixture.h"

namespace mk::test {
namespace {

// Leaves y out, so that settling onto the floor or falling does not count as distance travelled.
float horizontal(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// A swap shows as a change of targetPosition.z, which tells the two ends apart because they lie at
// z 0 and z 8.
TEST_F(EnemyTest, RunPatrolSwapsEndsAtEveryArrival) {
    Enemy* e = soldier({0, 0, 0}, {0, 0, 8}, 0);
    run(0.1f);
    EXPECT_EQ(e->initialPosition.z, 0.f);
    // Running at about 3 m/s it reaches z 8.x after roughly 2.7 s and turns back.
    float maxZ = 0, minZAfter = 100;
    int swaps = 0;
    float lastTarget = e->targetPosition.z;
    // At 60 frames a second this is 12 s, room for about four legs of 2.7 s each, so two swaps fit
    // with time to spare.
    for (int i = 0; i < 60 * 12; ++i) {
        frame();
        const float z = e->transform().position().z;
        maxZ = std::fmax(maxZ, z);
        if (e->targetPosition.z != lastTarget) {
            ++swaps;
            lastTarget = e->targetPosition.z;
        }
        // Tracked only after the first swap: the soldier starts at z 0, so an earlier minimum
        // would pass without any return.
        if (swaps >= 1) minZAfter = std::fmin(minZAfter, z);
    }
    // Arrival goes by the whole metre of z. The far end at 8 counts as reached once z is 8.x, and
    // the start at 0 once z is below 1, which gives these bounds.
    EXPECT_GE(maxZ, 8.f);
    EXPECT_LT(maxZ, 9.5f);
    EXPECT_LT(minZAfter, 1.f) << "came back to the start after the first swap";
    EXPECT_GE(swaps, 2) << "patrols back and forth";
    auto* anim = e->gameObject().getComponent<Animation>();
    EXPECT_EQ(dominantClip(*anim), "Run");
}

TEST_F(EnemyTest, RunSpeedIsSpeedTimesUnitDirection) {
    Enemy* e = soldier({0, 0, 0}, {0, 0, 30}, 0);
    run(1.5f);  // the direction has turned fully toward the target
    const Vec3 a = e->transform().position();
    run(1.f);
    EXPECT_NEAR(horizontal(e->transform().position() - a), 3.f, 0.1f);
    // Changed in mid-run to show that the new speed takes effect without a restart. The soldier
    // has covered at most 7.5 m by now and adds 6 m, so it stays well short of the target at 30
    // and no swap disturbs the measurement.
    e->Speed = 6.f;
    const Vec3 b = e->transform().position();
    run(1.f);
    EXPECT_NEAR(horizontal(e->transform().position() - b), 6.f, 0.2f);
}

// Start z 0.2 and target z 0.7 share whole metre 0, so every frame counts as an arrival although
// the ends are 3 m apart in x.
TEST_F(EnemyTest, SameWholeMetreOfZFlipsTheTargetEveryFrame) {
    Enemy* e = soldier({0, 0, 0.2f}, {3, 0, 0.7f}, 0);
    frame();
    // The ends differ clearly in x, so x tells which one is the current target. Only the
    // alternation is checked, not which end comes first.
    const float first = e->targetPosition.x;
    frame();
    const float second = e->targetPosition.x;
    frame();
    EXPECT_NE(first, second);
    // The third frame must bring the first end back; a single swap that then stayed would fail
    // here.
    EXPECT_EQ(e->targetPosition.x, first);
}

// The direction is not normalised in this state, so the speed grows with the distance left: 18 / 6
// and 4.5 / 1.5 both give 3 per second for each metre.
TEST_F(EnemyTest, WalkAndShootMovesByTheFullVectorToTheTarget) {
    struct Case {
        float distance, speedPerSecond;
    };
    for (Case c : {Case{6.f, 18.f}, Case{1.5f, 4.5f}}) {
        Enemy* e = soldier({20, 0, 0}, {20, 0, c.distance}, 2);
        run(0.05f);  // settle on the floor
        // Settling has already moved the soldier toward its target, so x and z go back to make the
        // distance exact again. The settled y is kept so that no new fall begins.
        e->gameObject().transform().setPosition({20, e->transform().position().y, 0});
        const Vec3 a = e->transform().position();
        // Measured over a single frame because the speed drops as the distance closes.
        frame();
        const float step = horizontal(e->transform().position() - a);
        EXPECT_NEAR(step / kDt, c.speedPerSecond, 0.06f * c.speedPerSecond)
            << "at " << c.distance << " m";
        // The next case places its soldier at the same spot, so this one must be out of the way.
        e->gameObject().setActive(false);
    }
}

TEST_F(EnemyTest, IdleStandsStillAndUnknownStateKeepsItsLastMotion) {
    Enemy* e = soldier({0, 0, 0}, {0, 0, 30}, 1);
    auto* anim = e->gameObject().getComponent<Animation>();
    run(1.f);
    EXPECT_NEAR(horizontal(e->transform().position()), 0.f, 1e-3f);
    EXPECT_EQ(dominantClip(*anim), "Idle");

    // Running first gives the unknown state a motion and a clip to keep; coming straight from idle
    // there would be nothing to see.
    e->state = 0;
    run(1.5f);
    const Vec3 dir = e->moveDirection;
    // Any value outside the states 0 to 3 would do. At 3 m/s the half second that follows should
    // cover 1.5 m.
    e->state = 7;
    const Vec3 a = e->transform().position();
    run(0.5f);
    EXPECT_NEAR(e->moveDirection.x, dir.x, 1e-4f);
    EXPECT_NEAR(e->moveDirection.z, dir.z, 1e-4f);
    EXPECT_NEAR(horizontal(e->transform().position() - a), 1.5f, 0.1f) << "still running";
    EXPECT_EQ(dominantClip(*anim), "Run") << "no clip change in an unknown state";
    EXPECT_EQ(e->targetPosition.z, 30.f) << "no arrival test either";
}

// A soldier asks for its clip every frame but reaches its Animation only when that could
// change something: after other code asked for another clip, and each time a clip played
// once has ended.
TEST_F(EnemyTest, TheStateClipComesBackAfterOtherRequestsAndAOnceClipRestarts) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*meddle)(Animation&);
    };
    const Case cases[] = {
        {"another clip cross-faded in", [](Animation& a) { a.crossFade("Walk", 0.3f); }},
        {"another clip played", [](Animation& a) { a.play("Walk"); }},
        {"everything stopped", [](Animation& a) { a.stop(); }},
        {"its own clip stopped", [](Animation& a) { a.stop("Idle"); }},
    };
    for (const Case& c : cases) {
        Enemy* e = soldier({0, 0, 0}, {0, 0, 30}, 1);
        auto* anim = e->gameObject().getComponent<Animation>();
        run(1.f);
        c.meddle(*anim);
        run(0.5f);  // longer than one fade, shorter than a fade out and in again
        EXPECT_EQ(dominantClip(*anim), "Idle") << c.what;
        // Exactly 1 means the fade back has finished, not merely that Idle outweighs the other
        // clip.
        EXPECT_EQ(anim->state("Idle")->weight, 1.f) << c.what;
        EXPECT_FALSE(anim->state("Walk")->enabled) << c.what;
        engine.destroy(&e->gameObject());
        frame();
    }
    Enemy* e = soldier({0, 0, 0}, {0, 0, 30}, 1);
    auto* anim = e->gameObject().getComponent<Animation>();
    AnimationState* idle = anim->state("Idle");
    // Played once, the clip ends instead of looping, so only a new request from the soldier can
    // start it over.
    idle->wrapMode = WrapMode::Once;
    const float len = idle->length();
    float lowest = 1.f;
    bool restarted = false;
    // Runs one second past the clip's end, so the restart falls inside the loop.
    for (int i = 0; i < static_cast<int>((len + 1.f) / kDt); ++i) {
        frame();
        // The first 31 frames are skipped to leave the opening fade out. A disabled state counts
        // as weight 0, so even one stopped frame at the restart would pull the minimum down.
        if (i > 30) lowest = std::fmin(lowest, idle->enabled ? idle->weight : 0.f);
        // Once more than the clip's length has passed, a time below 0.5 s can only come from a
        // fresh start.
        restarted = restarted || (i * kDt > len && idle->time < 0.5f);
    }
    EXPECT_TRUE(restarted) << "asked again at its end, the clip starts over";
    EXPECT_EQ(lowest, 1.f) << "and it starts over at full weight, never stopped in between";
}

TEST_F(EnemyTest, HideAndShootGlidesInThenFiresAndKeepsFiringAfterTheAlert) {
    GameObject* player = engine.createObject("PlayerPost");
    // Placed 10 m up and to the side, so that facing the player later needs pitch as well as yaw.
    player->transform().setPosition({-20, 10, 0});
    Enemy* e = soldier({0, 0, 0}, {0, 0, 4.5f}, 3);
    GameObject* gun = engine.createObject("Gun", &e->gameObject());
    auto* weapon = gun->addComponent<FakeWeaponController>();
    e->GunForHideShootEnemy = gun;
    e->Player = &player->transform();
    auto* anim = e->gameObject().getComponent<Animation>();

    frame();
    EXPECT_FALSE(weapon->enabled()) << "switched off while moving into position";
    const float z1 = e->transform().position().z;
    // Each frame closes 0.5 × dt of the remaining way: a glide that slows as it arrives.
    EXPECT_NEAR(z1, 4.5f * 0.5f * kDt, 1e-3f);
    run(1.f);
    EXPECT_FALSE(weapon->enabled());
    EXPECT_LT(e->transform().position().z, 4.f);
    run(2.f);  // 4.5 × (1 − e^(−1.5)) ≈ 3.5: still short of z 4
    EXPECT_FALSE(weapon->enabled());
    // After about 6 s the glide has covered 4.5 × (1 − e^(−3)) ≈ 4.3 m, which puts it past z 4,
    // where firing begins.
    run(3.f);
    EXPECT_GE(e->transform().position().z, 4.f);
    EXPECT_TRUE(weapon->enabled()) << "in position: fires";
    EXPECT_EQ(dominantClip(*anim), "ShootStraight");
    // Faces the player exactly.
    const Vec3 toPlayer = (player->transform().position() - e->transform().position()).normalized();
    EXPECT_GT(dot(e->transform().forward(), toPlayer), 0.999f);

    e->state = 0;  // the alert: runs, but the weapon stays on
    run(0.5f);
    EXPECT_TRUE(weapon->enabled());
    EXPECT_EQ(dominantClip(*anim), "Run");
}

TEST_F(EnemyTest, FallVelocityKeepsItsValueAfterLanding) {
    Enemy* e = soldier({0, 3, 0}, {0, 3, 0.5f}, 1);
    run(1.f);
    EXPECT_NEAR(e->transform().position().y, 0.f, 0.05f) << "landed on the floor";
    EXPECT_TRUE(e->isGrounded);
    const float v = e->fallvelocity;
    // Free fall from 3 m at 90 m/s² ends near √(2 × 90 × 3) ≈ 23 m/s, so the bound leaves ample
    // margin.
    EXPECT_LT(v, -10.f) << "fell at 90 m/s² until it touched ground";
    run(0.5f);
    // Exact equality also shows that gravity stops adding to the value while the soldier stands.
    EXPECT_EQ(e->fallvelocity, v) << "never reset on the ground";
    EXPECT_NEAR(e->transform().position().y, 0.f, 0.05f);
}

TEST_F(EnemyTest, GroundProbeCases) {
    struct Case {
        const char* name;
        float height;  // of the probe box's centre above the floor
        float reach;   // DistanceToGround
        bool expected;
    };
    // With a ray from the box's centre as long as half its height plus the reach, the second case
    // ends at 1.0 − 0.2 = 0.8 m above the floor and the third at 1.0 − 1.1 = 0.1 m below it.
    const Case cases[] = {
        {"just above the floor", 0.15f, 0.1f, true},  // the 0.2 m ray ends 5 cm below the floor
        {"out of reach", 1.0f, 0.1f, false},
        {"longer reach", 1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        GameObject* g = engine.createObject(c.name);
        g->transform().setPosition({60, c.height, 0});
        g->addComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
        auto* e = g->addComponent<Enemy>();
        e->DistanceToGround = c.reach;
        // No frame runs between placing the box and probing, so the physics world has to be given
        // the new pose by hand.
        world.syncTransforms();
        EXPECT_EQ(e->GroundChecking(), c.expected) << c.name;
    }
    GameObject* none = engine.createObject("NoCollider");
    // Only 5 cm above the floor, so height cannot be the reason for the negative answer.
    none->transform().setPosition({70, 0.05f, 0});
    EXPECT_FALSE(none->addComponent<Enemy>()->GroundChecking()) << "no collider: no ground";

    // A soldier standing on the floor is grounded through its controller.
    Enemy* s = soldier({0, 0, 0}, {0, 0, 5}, 1);
    run(0.2f);
    EXPECT_TRUE(s->GroundChecking());
}

TEST_F(EnemyTest, LookatFollowsItsTarget) {
    GameObject* target = engine.createObject("T");
    target->transform().setPosition({10, 0, 0});
    GameObject* head = engine.createObject("Head");
    head->transform().setPosition({0, 0, 0});
    auto* l = head->addComponent<lookat>();
    frame();  // no target yet: unchanged
    EXPECT_GT(dot(head->transform().forward(), Vec3::forward()), 0.999f);
    l->Target = &target->transform();
    frame();
    EXPECT_GT(dot(head->transform().forward(), Vec3::right()), 0.999f);
    // Moves the target while it is being followed, and raises it, so the head must turn again and
    // also pitch up by 45°.
    target->transform().setPosition({0, 10, 10});
    frame();
    EXPECT_GT(dot(head->transform().forward(), Vec3{0, 1, 1}.normalized()), 0.999f);
}

}  // namespace
}  // namespace mk::test
