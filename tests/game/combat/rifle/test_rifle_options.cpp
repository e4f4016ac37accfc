// The player's options on the rifle's real input path: the left-handed look area, invert Y,
// the look sensitivities and the rebound desktop keys with the breath toggle.

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/options.h"
#include "tests/game/combat/rifle/rifle_fixture.h"

namespace mk::test {
namespace {

// Adds short cuts for setting a player option by its text name and for putting the touch input
// component on the rifle fixture's player. Each test sets an option, sends drags or keys through
// the input path, and reads the result from the look controller or the gun.
class RifleOptionsTest : public RifleTest {
protected:
    PlayerOptions& options() { return PlayerOptions::of(engine); }
    // An empty reply means the option was accepted; anything else is printed as the reason it was
    // refused.
    void set(const char* name, const char* value) { ASSERT_EQ(options().setFromText(name, value), ""); }
    FPSInputControllerMobile* addInput() {
        auto* input = player->addComponent<FPSInputControllerMobile>();
        // The angles expected below, such as 30 for a 100 pixel drag, hold for this multiplier
        // only.
        input->TouchSensMult = 0.01f;
        frame();
        return input;
    }
};

TEST_F(RifleOptionsTest, LeftHandedLayoutMovesTheLookAreaToTheRight) {
    addInput();
    set("leftHanded", "on");
    frame();
    drag({200, 250}, {300, 250});
    EXPECT_NEAR(look->rotationX, 0.f, 1e-3f) << "the left 40 % no longer turns the view";
    drag({600, 250}, {700, 250});
    EXPECT_NEAR(look->rotationX, 30.f, 3.f) << "the right 60 % does";
    set("leftHanded", "off");
    frame();
    drag({600, 250}, {700, 250});
    // The angle is still the 30 of the drag before; a drag that counted would have moved it away.
    EXPECT_NEAR(look->rotationX, 30.f, 3.f) << "back to the usual layout: x 600 is outside the area";
}

TEST_F(RifleOptionsTest, InvertYTurnsTheViewTheOtherWayAndSensitivityScalesIt) {
    addInput();
    drag({200, 250}, {200, 200});
    const float up = look->rotationY;
    ASSERT_GT(up, 10.f);
    set("invertY", "on");
    drag({200, 250}, {200, 200});
    // This drag starts from the angle the first one left, so an equal turn the other way ends at
    // about 0.
    EXPECT_NEAR(look->rotationY, 0.f, 1.f) << "the same drag with invert Y turns the view back down";
    set("invertY", "off");
    set("lookSensitivity", "0.5");
    const float yaw = look->rotationX;
    drag({200, 250}, {300, 250});
    EXPECT_NEAR(look->rotationX - yaw, 15.f, 2.f) << "half the sensitivity, half the turn";
    // Through the scope the scoped multiplier applies on top (and only there).
    handler->CurrentGun = Ref<Gun>(gun);
    gun->Zooming = true;
    gun->Active = false;  // keeps the gun's own zoom handling out of it
    auto turn = [&] {
        const float before = look->rotationX;
        drag({200, 250}, {230, 250});
        return look->rotationX - before;
    };
    const float scoped1 = turn();
    // Keeps the ratio below from dividing by a turn that is close to nothing.
    ASSERT_GT(scoped1, 0.5f);
    set("scopedSensitivity", "2");
    EXPECT_NEAR(turn() / scoped1, 2.f, 0.2f);
}

TEST_F(RifleOptionsTest, ReboundKeysAndTheBreathToggle) {
    Slider* slider = nullptr;
    desktopRig(slider);
    // The key goes down in one frame and up in the next, so nothing here is held for longer than a
    // frame.
    auto press = [&](const char* key) {
        touches->next.push_back([key](Input& in) { in.keyChanged(key, true); });
        frame();
        touches->next.push_back([key](Input& in) { in.keyChanged(key, false); });
        frame();
    };
    set("keyFire", "f");
    set("keyZoomIn", "z");
    press("space");
    EXPECT_EQ(gun->gunState, 0) << "Space no longer fires";
    press("z");
    EXPECT_EQ(slider->value(), 0.f) << "the zoom-in key steps the zoom";
    press("f");
    EXPECT_EQ(gun->gunState, 1) << "the bound key fires";
    // The last check expects state 1 from Space, so this shot has to be over before then.
    run(2.f);

    set("holdBreath", "toggle");
    press("left shift");
    EXPECT_EQ(look->breathHolderValtarget, 0.f) << "one press holds, with the key up again";
    run(0.5f);
    EXPECT_EQ(look->breathHolderValtarget, 0.f);
    press("left shift");
    EXPECT_EQ(look->breathHolderValtarget, 1.f) << "the next press lets go";

    options().resetKeys();
    press("space");
    EXPECT_EQ(gun->gunState, 1) << "after the reset Space fires again";
}

}  // namespace
}  // namespace mk::test
