// The rifle: the firing, bolt and reload cycle with its counters, the equip rules, the scope
// zoom, the zoom slider's rounding and label, and the look controller's response to drags.

#include <cmath>
#include <functional>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/game/combat/rifle/rifle_fixture.h"

namespace mk::test {
namespace {

// A changed timefire is the sign that a shot went off, so each refused Shoot is checked by
// comparing it with firedAt.
TEST_F(RifleTest, BoltGunHonoursFireRateCoolingAndBoltThenEjectsOneCase) {
    run(0.3f);
    ASSERT_TRUE(gun->Active);
    gun->Shoot();
    EXPECT_EQ(gun->gunState, 1);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->Clip, 30);
    const float firedAt = gun->timefire;

    // Before the fire rate, while cooling and while working the bolt: no shot.
    gun->Shoot();
    EXPECT_EQ(gun->timefire, firedAt);
    run(0.5f);
    EXPECT_EQ(gun->gunState, 1) << "still cooling 0.5 s after the shot";
    gun->Shoot();
    EXPECT_EQ(gun->timefire, firedAt);
    // Now 0.9 s after the shot. The bolt clip has begun but has not reached its 35 % point (0.175
    // s in), which is why no case is out yet.
    run(0.4f);
    EXPECT_EQ(gun->gunState, 2) << "the bolt is worked once the cooling is over";
    EXPECT_EQ(gun->Clip, 29) << "the bolt takes the next round from the magazine";
    EXPECT_EQ(shells(), 0);
    gun->Shoot();
    EXPECT_EQ(gun->timefire, firedAt);

    // Bolt clip of 0.5 s: the case flies at 35 %, the round is in at 90 %.
    run(0.5f);
    // State 0 with a round in the chamber is what lets the next Shoot through; either one missing
    // would refuse it.
    EXPECT_EQ(gun->gunState, 0);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_TRUE(gun->boltout);
    EXPECT_EQ(shells(), 1) << "exactly one case per bolt cycle";
    gun->Shoot();
    EXPECT_GT(gun->timefire, firedAt);
    EXPECT_EQ(gun->gunState, 1);
}

TEST_F(RifleTest, LastRoundStartsTheReloadAtOnceAndInfiniteAmmoRefills) {
    run(0.3f);
    // Only the magazine is emptied. The round already in the chamber is still there, so the Shoot
    // below has something to fire.
    gun->Clip = 0;  // the bolt took the last round
    gun->Shoot();
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->gunState, 3) << "no cooling after the magazine's last round";
    // State 3 only asks for the reload; the next frame turns it into state 4, where the Reload
    // clip plays.
    frame();
    EXPECT_EQ(gun->gunState, 4);
    run(0.7f);
    EXPECT_EQ(gun->gunState, 4) << "reloading until the clip passes 80 %";
    // About 0.9 s into the 1 s clip, past the 80 % mark at 0.8 s. The magazine goes to 30 and the
    // bolt takes one, leaving 29; the 0.5 s bolt clip is still running, hence state 2.
    run(0.2f);
    EXPECT_EQ(gun->gunState, 2) << "refilled, and the bolt chambers the first round";
    EXPECT_EQ(gun->Clip, 29);
    EXPECT_EQ(gun->AmmoPack, 90) << "infinite ammunition draws nothing from the pack";
}

TEST_F(RifleTest, FiniteAmmoLoadsWhatThePackHoldsThenNothing) {
    gun->InfinityAmmo = false;
    gun->AmmoPack = 12;
    run(0.3f);
    gun->Reload();
    EXPECT_EQ(gun->Clip, 0) << "the rounds left in the magazine are lost";
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->gunState, 3);
    // Long enough for the refill at 0.8 s and the start of the bolt, but not for its end; the
    // second run below lets the round reach the chamber.
    run(1.f);
    EXPECT_EQ(gun->AmmoPack, 0);
    // The bolt has chambered one of the twelve.
    EXPECT_EQ(gun->Clip, 11);
    run(1.f);
    EXPECT_EQ(gun->AmmoIn, 1);

    // This reload throws away the 11 rounds in the magazine and the one in the chamber, and the
    // pack has nothing to replace them.
    gun->Reload();
    run(0.5f);
    EXPECT_EQ(gun->gunState, 0) << "an empty pack returns to ready without loading";
    EXPECT_EQ(gun->Clip, 0);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->AmmoPack, 0);
    const float before = gun->timefire;
    gun->Shoot();
    EXPECT_EQ(gun->timefire, before) << "nothing to fire";
}

// Three in the magazine and one in the chamber make four rounds, yet three shots are expected: the
// magazine goes 3, 2, 1, 0, and the third shot starts the reload with the fourth round chambered.
TEST_F(RifleTest, SemiAutoChambersAtOnceAndIsLimitedByFireRateOnly) {
    gun->SemiAuto = true;
    gun->FireRate = 0.1f;
    gun->Clip = 3;
    run(0.3f);
    int fired = 0;
    float last = gun->timefire;
    // At one shot per 0.1 s, half a second has time for more than three, so the reload ends the
    // firing and not the fire rate. The 1 s Reload clip cannot reach its 80 % refill inside the
    // loop.
    for (int i = 0; i < 25; ++i) {  // half a second
        gun->Shoot();
        if (gun->timefire != last) ++fired, last = gun->timefire;
        frame();
    }
    // The shot that takes the magazine's last round into the chamber asks for the reload, so
    // that round waits for the refill.
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(shells(), 3);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_GE(gun->gunState, 3);
}

TEST_F(RifleTest, ZoomLevelsAndTheLastEntryThatIsNeverAZoom) {
    run(0.1f);
    struct Case {
        int level;
        bool zooms;
    } cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}, {7, false}};
    // The fixture lists three fields of view, 30, 10 and 60, so levels 0 and 1 zoom and 2 is the
    // last entry. IndexZoom keeps the requested level even when it is refused, -1 and 7 included.
    for (const Case& c : cases) {
        gun->ZoomToggle(c.level);
        EXPECT_EQ(gun->Zooming, c.zooms) << "level " << c.level;
        EXPECT_EQ(gun->IndexZoom, c.level);
    }
    gun->ZoomToggle(1);
    run(2.f);
    EXPECT_NEAR(camera->fieldOfView, 10.f, 0.1f);
    EXPECT_TRUE(look->Noise) << "the scope sways";
    // The expected value works out to 0.16, against 1 when not zoomed.
    EXPECT_NEAR(look->sensitivityXMult, 1.f * 0.16f / 10.f * 10.f, 1e-5f) << "slower look when zoomed";
    gun->ZoomToggle(2);
    run(2.f);
    EXPECT_NEAR(camera->fieldOfView, 60.f, 0.1f);
    EXPECT_FALSE(look->Noise);
    EXPECT_EQ(look->sensitivityXMult, 1.f);
}

TEST_F(RifleTest, SwitchingGunsEquipsOneAndResetsZoom) {
    // The look rig's first child is the view camera, so its parent is the rig and Gun2 becomes a
    // sibling of Gun1.
    GameObject* second = engine.createObject("Gun2", look->gameObject().child(0)->parent());
    Gun* gun2 = second->addComponent<Gun>();
    handler->Guns = {Ref<Gun>(gun), Ref<Gun>(gun2)};
    // Zoomed in first, so that the switch has a zoom to reset.
    gun->ZoomToggle(0);
    handler->SwitchGun(1);
    EXPECT_FALSE(gun->gameObject().activeSelf());
    EXPECT_FALSE(gun->Zooming);
    EXPECT_EQ(handler->activeGun(), gun2);
    // From index 1 of two guns, the next one wraps round to index 0.
    handler->SwitchNextGun();
    EXPECT_EQ(handler->activeGun(), gun);
    handler->SwitchGun(5);
    EXPECT_EQ(handler->activeGun(), nullptr) << "an index outside the list equips nothing";
    EXPECT_FALSE(gun->gameObject().activeSelf());
    EXPECT_FALSE(second->activeSelf());
    handler->Shoot();  // nothing to fire, nothing breaks
}

TEST_F(RifleTest, ZoomSliderRoundsHalfToEvenAndLabelsTruncatedPlusTwo) {
    // Level and label come from the same value by different rules, so they can disagree: 1.5
    // rounds to level 2 but truncates to 1, plus 2, giving "3x"; 2.5 also rounds to level 2 but
    // reads "4x".
    struct Case {
        float value;
        int level;
        const char* label;
    } cases[] = {{0.f, 0, "2x"}, {1.f, 1, "3x"}, {1.5f, 2, "3x"}, {2.5f, 2, "4x"}, {3.5f, 4, "5x"}, {0.4f, 0, "2x"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FPSInputControllerMobile::zoomLevelFor(c.value), c.level) << c.value;
        EXPECT_EQ(FPSInputControllerMobile::zoomLabelFor(c.value), c.label) << c.value;
    }
    // Through a real slider: the label sits on the handle's first child.
    GameObject* sliderObj = engine.createObject("ZoomingSlider");
    auto* slider = sliderObj->addComponent<Slider>();
    Text* label = slider->makeSliderHierarchy();
    ASSERT_NE(label, nullptr);
    slider->minValue = 0;
    slider->maxValue = 4;
    auto* input = player->addComponent<FPSInputControllerMobile>();
    input->zoomSlider = Ref<Slider>(slider);
    slider->setValue(1.5f);
    input->SetZoom();
    EXPECT_EQ(label->text, "3x");
    EXPECT_EQ(gun->IndexZoom, 2);
    EXPECT_FALSE(gun->Zooming) << "level 2 is this gun's last entry";
}

TEST_F(RifleTest, DragsOnTheLeftSixtyPercentTurnTheViewUntilTheInputIsOff) {
    auto* input = player->addComponent<FPSInputControllerMobile>();
    input->TouchSensMult = 0.01f;
    frame();
    // 100 px to the right turns about 2 × 100 × 0.01 × 15 = 30 degrees right.
    drag({200, 250}, {300, 250});
    EXPECT_NEAR(look->rotationX, 30.f, 3.f);
    EXPECT_NEAR(look->rotationY, 0.f, 1e-3f);
    // Dragging up (toward the top edge) looks up.
    drag({200, 250}, {200, 200});
    EXPECT_GT(look->rotationY, 10.f);
    const float yaw = look->rotationX;
    // The screen is 1000 px wide, so the look area ends at x = 600 and this drag begins outside
    // it.
    drag({700, 250}, {900, 250});
    EXPECT_NEAR(look->rotationX, yaw, 1e-3f) << "the right 40 % is not the look area";
    input->setEnabled(false);
    // Starts inside the look area, so only the disabled input can account for the view staying
    // still.
    drag({200, 250}, {400, 250});
    EXPECT_NEAR(look->rotationX, yaw, 1e-3f) << "no look while the input is off";
}

TEST_F(RifleTest, HoldBreathStillsTheScopeSway) {
    look->noiseX = look->noiseY = 5.f;
    gun->Active = false;  // keeps the gun from switching the sway off
    handler->CurrentGun = Ref<Gun>(gun);
    // How far the view wanders in one second.
    auto wander = [&] {
        // Adds up the size of each frame's change on both axes, so swaying out and back counts as
        // movement instead of cancelling.
        float sum = 0;
        for (int i = 0; i < 50; ++i) {
            const float x = look->rotationXtemp, y = look->rotationYtemp;
            look->Noise = true;
            frame();
            sum += std::fabs(look->rotationXtemp - x) + std::fabs(look->rotationYtemp - y);
        }
        return sum;
    };
    // The result is dropped: this second lets the sway settle before it is measured. The same is
    // done after each change of breath below.
    wander();
    const float breathing = wander();
    // Without real movement here, the comparisons with fractions of it further down would mean
    // nothing.
    ASSERT_GT(breathing, 0.05f);
    handler->HoldBreath(0);
    wander();
    EXPECT_LT(wander(), breathing * 0.02f) << "holding the breath stills the sway";
    handler->HoldBreath(1);
    wander();
    EXPECT_GT(wander(), breathing * 0.3f) << "breathing again brings it back";
}

}  // namespace
}  // namespace mk::test

namespace mk::test {
namespace {

TEST_F(RifleTest, DesktopWheelStepsTheZoomAndKeysFireReloadAndHoldTheBreath) {
    Slider* slider = nullptr;
    Text* label = desktopRig(slider);
    // Queues one input event and runs the frame that delivers it, so the checks after each call
    // see that event already handled.
    auto next = [&](std::function<void(Input&)> f) {
        touches->next.push_back(std::move(f));
        frame();
    };

    next([](Input& in) { in.scrolled(1); });
    // The slider starts at -1, so two steps bring it to 1: label 1 + 2 = "3x", and level 1 is a
    // zoom for this gun.
    next([](Input& in) { in.scrolled(1); });
    EXPECT_EQ(slider->value(), 1.f);
    EXPECT_EQ(label->text, "3x");
    EXPECT_TRUE(gun->Zooming);
    next([](Input& in) { in.scrolled(-3); });
    EXPECT_EQ(slider->value(), 0.f) << "one step per wheel event";

    next([](Input& in) { in.keyChanged("space", true); });
    EXPECT_EQ(gun->gunState, 1) << "Space fires";
    next([](Input& in) { in.keyChanged("space", false); });
    // Lets the cooling and the bolt finish; in any state but 0 the mouse button's shot would be
    // refused.
    run(2.f);
    ASSERT_EQ(gun->gunState, 0);
    next([](Input& in) { in.mouseButtonChanged(1, true); });
    EXPECT_EQ(gun->gunState, 1) << "the right mouse button fires";
    next([](Input& in) { in.mouseButtonChanged(1, false); });
    run(2.f);

    next([](Input& in) { in.keyChanged("r", true); });
    EXPECT_GE(gun->gunState, 3) << "R reloads";
    next([](Input& in) { in.keyChanged("r", false); });

    next([](Input& in) { in.keyChanged("left shift", true); });
    EXPECT_EQ(look->breathHolderValtarget, 0.f) << "Shift holds the breath";
    // No further key event is sent during these ten frames, so the hold must last on the key's
    // held state alone.
    run(0.2f);
    EXPECT_EQ(look->breathHolderValtarget, 0.f) << "while held";
    next([](Input& in) { in.keyChanged("left shift", false); });
    EXPECT_EQ(look->breathHolderValtarget, 1.f);
}

}  // namespace
}  // namespace mk::test
