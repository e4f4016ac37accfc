// The player's health: bullet shares by mission, rockets, regeneration every physics step, the
// danger overlay, the death rule at an empty bar (the game over screen opens once) and the hit
// marker's side.

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/damage/hit_direction_marker.h"
#include "tests/game/combat/enemies/fire_fixture.h"

namespace mk::test {
namespace {

// The tests call hitBy directly, so no round flies or collides: the outcome rests on the round's
// tag, the mission number and game status in gm, and what is left in the bar.
class PlayerHealth : public FireFight {
protected:
    GameObject* round(const char* tag) {
        GameObject* g = engine.createObject(tag);
        g->setTag(tag);
        return g;
    }
    // Hits in quick succession until death; returns how many it took (0: none killed).
    int hitsToDie(PlayerDamageManager& pd, const char* tag, int most = 10) {
        // One round serves for every hit, and no frame runs between hits, so regeneration cannot
        // refill the bar and raise the count.
        GameObject* r = round(tag);
        for (int i = 1; i <= most; ++i) {
            pd.hitBy(*r, {});
            // The status must not already be GAME_OVER on entry, or the first hit would count as
            // the deadly one whatever it did.
            if (gm->gameStatus == GAME_STATUS::GAME_OVER) return i;
        }
        return 0;
    }
};

TEST_F(PlayerHealth, BulletsKillInTwoHitsEarlyAndThreeLaterAndRocketsNeverInTheEmptyingHit) {
    struct Case {
        int mission;
        const char* tag;
        int hits;
    };
    // The cases sit on both sides of each limit: two bullets kill up to mission 10, three from 11
    // to 36, and outside 1 to 36 bullets never kill.
    const Case cases[] = {{1, "Bullet", 2}, {10, "Bullet", 2}, {11, "Bullet", 3}, {36, "Bullet", 3},
                          {0, "Bullet", 0}, {37, "Bullet", 0}, {5, "RPG", 2}, {5, "Untagged", 0}};
    for (const Case& c : cases) {
        // Undoes the GAME_OVER left by the case before, which would make hitsToDie return 1 here.
        gm->gameStatus = GAME_STATUS::GAME_PLAY;
        gm->currentLevel = c.mission;
        PlayerDamageManager* pd = player({0, 0, 0});
        frame();
        EXPECT_EQ(hitsToDie(*pd, c.tag), c.hits) << c.tag << " in mission " << c.mission;
        engine.destroy(&pd->gameObject());
        frame();
    }
}

TEST_F(PlayerHealth, HealthRegeneratesEveryPhysicsStepUpToTheTop) {
    PlayerDamageManager* pd = player({0, 0, 0}, 5.f);
    // From 1, two seconds at 0.3 a second give 1.6.
    pd->healthCar->setValue(1.f);
    run(2.f);
    EXPECT_NEAR(pd->health(), 1.6f, 0.01f);
    engine.time().fixedDeltaTime = 0.01f;  // twice the steps, the same rate
    // Another 0.6 makes 2.2. A fixed amount per step, not scaled by its length, would add 1.2 over
    // the doubled steps and reach 2.8.
    run(2.f);
    EXPECT_NEAR(pd->health(), 2.2f, 0.01f);
    // Twenty seconds would add 6 and pass the top, so exactly 5 shows the clamp.
    run(20.f);
    EXPECT_FLOAT_EQ(pd->health(), 5.f);
}

TEST_F(PlayerHealth, AHitOnAnEmptyBarEndsTheGameOnceAndEveryLaterOneDiesAgainQuietly) {
    PlayerDamageManager* pd = player({0, 0, 0});
    GameObject* rocket = round("RPG");
    pd->hitBy(*rocket, {});
    EXPECT_FLOAT_EQ(pd->health(), 0.f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY) << "the emptying rocket does not kill";
    pd->hitBy(*rocket, {});
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
    EXPECT_TRUE(over->gameObject().activeSelf()) << "the game over screen";
    EXPECT_EQ(pd->deaths(), 1);
    // Closed by hand, so that a second opening would show.
    over->gameObject().setActive(false);
    pd->hitBy(*round("Bullet"), {});
    EXPECT_EQ(pd->deaths(), 2) << "no dead flag: the death runs again";
    EXPECT_FALSE(over->gameObject().activeSelf()) << "but the screen opens once";
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
}

TEST_F(PlayerHealth, TheDangerSheetShowsForEightTenthsAfterEachHitAndOnlyInPlay) {
    // A bar of 50 outlasts all the hits here, so death does not interfere with the overlay.
    PlayerDamageManager* pd = player({0, 0, 0}, 50.f);
    GameObject* sheet = pd->dangerSheet.get();
    frame();
    EXPECT_FALSE(sheet->activeSelf());
    GameObject* bullet = round("Bullet");
    pd->hitBy(*bullet, {});
    EXPECT_TRUE(sheet->activeSelf());
    run(0.5f);
    pd->hitBy(*bullet, {});
    // Now 0.82 s after the first hit but only 0.32 s after the second, whose own 0.8 s would end
    // at 1.3 s.
    run(0.32f);
    EXPECT_FALSE(sheet->activeSelf()) << "the first showing hides it 0.8 s after its own start";
    run(0.5f);
    EXPECT_FALSE(sheet->activeSelf());
    // The hiding delay counts scaled game time, so at scale 0 it makes no progress however long
    // the test runs.
    engine.setTimeScale(0.f);
    pd->hitBy(*bullet, {});
    run(2.f);
    EXPECT_TRUE(sheet->activeSelf()) << "time stands: the overlay stays";
    engine.setTimeScale(1.f);
    run(1.f);
    EXPECT_FALSE(sheet->activeSelf());
    gm->gameStatus = GAME_STATUS::SUCCESS;
    pd->hitBy(*bullet, {});
    EXPECT_FALSE(sheet->activeSelf()) << "not after the mission ended";
}

TEST_F(PlayerHealth, TheHitMarkerSitsOnTheEdgeTowardTheShooter) {
    PlayerDamageManager* pd = player({0, 0, 0}, 50.f);
    GameObject* view = engine.createObject("View");
    GameObject* canvas = engine.createObject("HudCanvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>()->referenceResolution = {1280, 720};
    GameObject* area = engine.createObject("HitMarker", canvas);
    area->addComponent<RectTransform>()->stretch();
    GameObject* arrow = engine.createObject("Arrow", area);
    arrow->addComponent<RectTransform>();
    auto* marker = area->addComponent<HitDirectionMarker>();
    marker->Arrow = Ref<Image>(arrow->addComponent<Image>());
    marker->View = Ref<Transform>(&view->transform());
    pd->hitMarker = Ref<HitDirectionMarker>(marker);
    frame();
    EXPECT_FALSE(arrow->activeSelf());
    struct Case {
        Vec3 from;
        float angle;
        Vec2 side;  // which edge: sign of x, sign of y (0: either)
    };
    // Angles run counter-clockwise from the right: 0 right, 90 up, 180 left, 270 down. They follow
    // x and y; counting the depth of 5 against 50 sideways would turn the first by about 6
    // degrees, beyond the tolerance of 1.
    const Case cases[] = {{{50, 0, 5}, 0, {1, 0}}, {{-50, 0, 5}, 180, {-1, 0}}, {{0, 40, 100}, 90, {0, 1}},
                          {{0, -40, -100}, 270, {0, -1}}};
    // No frame runs between the cases, so each hit has to turn and move the arrow at once, even
    // while it still shows the last one.
    for (const Case& c : cases) {
        pd->hitBy(*round("Bullet"), c.from);
        EXPECT_TRUE(arrow->activeSelf());
        EXPECT_NEAR(marker->lastAngle(), c.angle, 1.f);
        const Vec2 p = arrow->getComponent<RectTransform>()->anchoredPosition();
        // Multiplying by the sign lets one check serve both edges: on the left, -600 times -1
        // passes as 600. The reference canvas reaches 640 sideways and 360 up from its centre.
        if (c.side.x != 0) EXPECT_GT(p.x * c.side.x, 500.f) << "on the side edge";
        if (c.side.y != 0) EXPECT_GT(p.y * c.side.y, 250.f) << "on the top or bottom edge";
    }
    run(2.f);
    EXPECT_FALSE(arrow->activeSelf()) << "it fades away";
}

}  // namespace
}  // namespace mk::test
