// Rect transforms: anchors, pivots and sizes against the canvas, after resizes and scaling.
#include "tests/engine/ui/ui_fixture.h"

namespace mk::test {
namespace {

using LayoutTest = UiTest;

// Each rectangle is read right after setScreenSize with no frame run in between, so the layout
// must be worked out on demand from the current screen size. The anchors, offsets and sizes are
// set once per case and must hold at both resolutions.
TEST_F(LayoutTest, AnchorsFollowTheScreenAfterAResize) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, size, pos;
        Rect at1280x720, at800x600;
    };
    // Rectangles are x, y, width, height from the bottom-left. For the top-right case the pivot
    // lands at (1280 - 10, 720 - 10) = (1270, 710), and taking off the 100x50 size gives (1170,
    // 660). Where the anchors differ, the size is added to the span between them: 1280 - 40 = 1240
    // wide, centred, so x = 20.
    const Case cases[] = {
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10},
         {1170, 660, 100, 50}, {690, 540, 100, 50}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0},
         {540, 310, 200, 100}, {300, 250, 200, 100}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0},
         {20, 10, 1240, 700}, {20, 10, 760, 580}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 5},
         {0, 5, 1280, 80}, {0, 5, 800, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* g = engine.createObject(c.what, canvasObj);
        auto* rt = g->addComponent<RectTransform>();
        rt->setAnchors(c.anchorMin, c.anchorMax);
        rt->setPivot(c.pivot);
        rt->setSizeDelta(c.size);
        rt->setAnchoredPosition(c.pos);
        input().setScreenSize(1280, 720);
        EXPECT_EQ(rt->screenRect(), c.at1280x720);
        input().setScreenSize(800, 600);
        EXPECT_EQ(rt->screenRect(), c.at800x600);
    }
}

TEST_F(LayoutTest, ScaleWithScreenSizeMatchesWidthHeightOrBetween) {
    canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    struct Case { int w, h; float match, scale; };
    // The scale blends the width and height ratios to the reference. 1280x1440 has ratios 1 and 2,
    // so match 0 gives 1 and match 1 gives 2. 1280x2880 has ratios 1 and 4, where a plain average
    // would give 2.5 instead of 2.
    const Case cases[] = {
        {2560, 1440, 0, 2}, {2560, 1440, 1, 2}, {1280, 1440, 0, 1}, {1280, 1440, 1, 2},
        {1280, 2880, 0.5f, 2},  // log-space halfway between 1 and 4
    };
    for (const Case& c : cases) {
        input().setScreenSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << c.w << "x" << c.h << " match " << c.match;
    }
    // Expand keeps the whole reference on screen: the canvas only grows past it.
    canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
    struct Fit { int w, h; Vec2 size; };
    // Expand takes the smaller ratio, and the canvas is the screen divided by it. 1024x768 has
    // ratios 0.8 and about 1.07, so 0.8 gives 1280x960; 2340x1080 uses 1.5 and gives 1560x720.
    const Fit fits[] = {{2560, 1440, {1280, 720}}, {1560, 720, {1560, 720}}, {1024, 768, {1280, 960}},
                        {2340, 1080, {1560, 720}}};
    for (const Fit& f : fits) {
        input().setScreenSize(f.w, f.h);
        EXPECT_NEAR(canvas->size().x, f.size.x, 0.01) << f.w << "x" << f.h;
        EXPECT_NEAR(canvas->size().y, f.size.y, 0.01) << f.w << "x" << f.h;
    }
    canvas->screenMatchMode = Canvas::ScreenMatchMode::MatchWidthOrHeight;
    // A child pinned to the top-right keeps its canvas size and scales in pixels.
    input().setScreenSize(2560, 1440);
    canvas->matchWidthOrHeight = 0;
    GameObject* g = box("Corner", nullptr, 0, 0, 100, 50);
    auto* rt = g->getComponent<RectTransform>();
    rt->setAnchors({1, 1}, {1, 1});
    rt->setPivot({1, 1});
    // The canvas is 1280x720 units at scale 2, so the corner is at (1280 - 100, 720 - 50); the
    // screen rectangle doubles all four numbers.
    EXPECT_EQ(rt->canvasRect(), Rect(1180, 670, 100, 50));
    EXPECT_EQ(rt->screenRect(), Rect(2360, 1340, 200, 100));
}

TEST_F(LayoutTest, NestedElementsAndLocalScaleAboutThePivot) {
    GameObject* panel = box("Panel", nullptr, 100, 100, 400, 200);
    GameObject* child = engine.createObject("Child", panel);
    auto* rt = child->addComponent<RectTransform>();
    rt->setAnchors({0.5f, 0}, {1, 1});  // right half of the panel
    rt->setSizeDelta({0, 0});
    // With a zero size delta the child is exactly its anchor span: x from 100 + 0.5 * 400 = 300 to
    // 500, y from 100 to 300.
    EXPECT_EQ(rt->screenRect(), Rect(300, 100, 200, 200));
    // Scaling the panel by 0.5 about its bottom-left pivot shrinks the child with it.
    panel->transform().setLocalScale({0.5f, 0.5f, 1});
    // The child's left edge was 200 from the pivot at x = 100, so halving puts it at 200.
    EXPECT_EQ(rt->screenRect(), Rect(200, 100, 100, 100));
    // A plain object in between passes its parent's rectangle on.
    GameObject* plain = engine.createObject("Plain", child);
    GameObject* leaf = engine.createObject("Leaf", plain);
    leaf->addComponent<RectTransform>()->stretch();
    EXPECT_EQ(leaf->getComponent<RectTransform>()->screenRect(), Rect(200, 100, 100, 100));
}

// The requested point has to be taken back through both the canvas scale and the panel's local
// scale, then read out again unchanged.
TEST_F(LayoutTest, ScreenPositionPlacesThePivotAtAScreenPoint) {
    canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    input().setScreenSize(2560, 1440);  // scale 2
    GameObject* panel = box("Panel", nullptr, 50, 50, 400, 400);
    panel->transform().setLocalScale({0.5f, 0.5f, 1});
    GameObject* coin = engine.createObject("Coin", panel);
    auto* rt = coin->addComponent<RectTransform>();
    rt->setSizeDelta({20, 20});
    rt->setScreenPosition({1000, 700});
    EXPECT_NEAR(rt->screenPosition().x, 1000, 1e-3);
    EXPECT_NEAR(rt->screenPosition().y, 700, 1e-3);
    // No pivot is set on the coin, so this also relies on a new rectangle having its pivot at the
    // horizontal centre.
    EXPECT_NEAR(rt->screenRect().center().x, 1000, 1e-3);
}

TEST_F(LayoutTest, ObjectsOutsideACanvasHaveNoRectangle) {
    GameObject* loose = engine.createObject("Loose");
    auto* rt = loose->addComponent<RectTransform>();
    // Without a canvas above it, the rectangle is empty and reading it is still allowed.
    EXPECT_EQ(rt->canvas(), nullptr);
    EXPECT_TRUE(rt->screenRect().empty());
}

}  // namespace
}  // namespace mk::test
