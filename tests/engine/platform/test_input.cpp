/*
 * Feeds hand-made events to an Input and checks its answers within the frame and after the next
 * one begins. beginFrame opens a frame, and the touch, mouse and key calls after it change what
 * the queries report. The following beginFrame settles one-frame facts: a Began touch turns
 * Stationary, an ended one disappears. Each test has its own Input, so the order of calls is the
 * whole scenario.
 */
#include <gtest/gtest.h>

#include "engine/platform/input.h"

namespace mk {
namespace {

TEST(Input, TouchPhasesRunBeganMovedStationaryEndedThenGone) {
    Input in;
    in.beginFrame();
    in.touchBegan(3, {10, 20});
    in.touchMoved(3, {12, 20});  // moving in the frame it began keeps Began
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.touch(0).fingerId, 3);
    EXPECT_TRUE(in.pointerWentDown());

    in.beginFrame();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(in.pointerWentDown());
    in.touchMoved(3, {15, 25});
    in.touchMoved(3, {16, 26});
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    // From (12,20) to (15,25) is (3,5), then to (16,26) is (1,1), together (4,6). The previous
    // frame's move is not counted.
    EXPECT_EQ(in.touch(0).deltaPosition, (Vec2{4, 6}));  // summed over the frame's events

    in.beginFrame();
    in.touchEnded(3, {16, 26});
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for the rest of its frame; this call drops it.
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, LeftMouseButtonIsTouchZeroAndOtherButtonsAreNot) {
    Input in;
    in.beginFrame();
    in.mouseMoved({100, 50});
    in.mouseButtonChanged(1, true);
    // Button 1 counts as a pointer press without making a touch.
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(in.pointerWentDown());
    EXPECT_TRUE(in.mouseButtonDown(1));

    in.beginFrame();
    in.mouseButtonChanged(0, true);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).fingerId, 0);
    // The button event carries no position, so the touch starts where the mouse last moved, a
    // frame earlier.
    EXPECT_EQ(in.touch(0).position, (Vec2{100, 50}));
    in.beginFrame();
    in.mouseMoved({110, 40});  // dragging moves the touch
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    in.mouseButtonChanged(0, false);
    // Ended replaces Moved within one frame, whereas Began survives a move.
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.mouseButtonUp(0));
    EXPECT_FALSE(in.mouseButton(0));
}

TEST(Input, KeysByLowerCaseNameWithRepeatIgnored) {
    Input in;
    in.beginFrame();
    in.keyChanged("Space", true);
    EXPECT_TRUE(in.key("space"));
    EXPECT_TRUE(in.keyDown("space"));
    EXPECT_TRUE(in.jumpDown());
    in.beginFrame();
    in.keyChanged("space", true);  // auto-repeat from the window
    EXPECT_FALSE(in.keyDown("space"));
    EXPECT_TRUE(in.key("space"));
    in.keyChanged("space", false);
    EXPECT_TRUE(in.keyUp("space"));
    EXPECT_FALSE(in.key("space"));
}

TEST(Input, ReleaseAllCancelsTouchesAndLiftsKeysAndButtons) {
    Input in;
    in.beginFrame();
    in.touchBegan(5, {1, 1});
    in.mouseButtonChanged(0, true);
    in.keyChanged("r", true);
    in.beginFrame();
    in.releaseAll();
    EXPECT_FALSE(in.key("r"));
    EXPECT_TRUE(in.keyUp("r"));
    EXPECT_FALSE(in.mouseButton(0));
    for (const Touch& t : in.touches())
        EXPECT_TRUE(t.phase == TouchPhase::Canceled || t.phase == TouchPhase::Ended) << t.fingerId;
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, TopLeftConversionMirrorsYAndIsItsOwnInverse) {
    Input in;
    in.setScreenSize(800, 600);
    // At height 600, y becomes 600 - y: 0 gives 600, and 144 gives 456, which maps back to 144.
    EXPECT_EQ(in.fromTopLeft({10, 0}), (Vec2{10, 600}));
    EXPECT_EQ(in.fromTopLeft({10, 600}), (Vec2{10, 0}));
    EXPECT_EQ(in.fromTopLeft(in.fromTopLeft({33, 144})), (Vec2{33, 144}));
}

TEST(Input, EventsForUnknownTouchesAreIgnored) {
    Input in;
    in.beginFrame();
    in.touchMoved(9, {1, 2});
    in.touchEnded(9, {1, 2});
    in.mouseButtonChanged(7, true);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.pointerWentDown());
}

}  // namespace
}  // namespace mk
