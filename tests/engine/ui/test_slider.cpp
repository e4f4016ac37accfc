// Sliders: clamping, whole numbers, events, the handle hierarchy and dragging; toggles.
#include "tests/engine/ui/ui_fixture.h"

namespace mk::test {
namespace {

using SliderTest = UiTest;

TEST_F(SliderTest, ValueIsClampedAndWholeNumbersRoundHalfToEven) {
    auto* s = box("S", nullptr, 0, 0, 200, 20)->addComponent<Slider>();
    struct Case { float min, max; bool whole; float set, expect; };
    const Case cases[] = {
        {0, 1, false, 0.3f, 0.3f},  {0, 1, false, -2, 0},     {0, 1, false, 7, 1},
        {0, 4, true, 2.5f, 2},      {0, 4, true, 3.5f, 4},    {0, 4, true, 1.2f, 1},
        {0, 4, true, 9, 4},         {-3, 3, true, -2.6f, -3}, {5, 1, false, 0, 1},  // reversed range
        {0, 1, false, NAN, 0},      {0.5f, 0.9f, true, 0.7f, 0.5f},  // no whole number inside
        {0.5f, 2.5f, true, 0.6f, 1},
    };
    for (const Case& c : cases) {
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        s->setValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expect) << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set;
    }
    // Changing the range later still reads inside it.
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = false;
    s->setValue(8);
    s->maxValue = 5;
    EXPECT_FLOAT_EQ(s->value(), 5);
}

TEST_F(SliderTest, ValueChangedFiresOnlyOnChange) {
    auto* s = box("S", nullptr, 0, 0, 200, 20)->addComponent<Slider>();
    s->maxValue = 10;
    s->wholeNumbers = true;
    std::vector<float> seen;
    s->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    s->setValue(3.2f);
    s->setValue(2.8f);  // rounds to 3 again: no change
    s->setValue(12);
    s->setValueWithoutNotify(1);
    EXPECT_EQ(seen, (std::vector<float>{3, 10}));
    EXPECT_FLOAT_EQ(s->value(), 1);
}

TEST_F(SliderTest, HandleHierarchyTracksTheValueAndDragMovesIt) {
    GameObject* obj = box("ZoomingSlider", nullptr, 100, 100, 220, 40);
    auto* s = obj->addComponent<Slider>();
    Text* label = s->makeSliderHierarchy();
    s->minValue = 0;
    s->maxValue = 4;
    s->wholeNumbers = true;

    // The path the zoom code walks: "Handle Slide Area", first child, its first child's text.
    GameObject* area = obj->findChild("Handle Slide Area");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->child(0)->child(0)->getComponent<Text>(), label);

    s->setValue(2);
    frame();
    // Slide area is the slider less 10 units each side: 110..310; the value 2/4 puts the
    // handle centre at 210.
    EXPECT_NEAR(s->handleRect->screenRect().center().x, 210, 1e-3);
    EXPECT_NEAR(s->fillRect->screenRect().xMax(), 110 + 100 + 5, 1e-3);  // fill reaches the handle (+5 overhang)

    // Touch the track at 3/4 and drag to the far left.
    std::vector<float> seen;
    s->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    down({260, 120});
    EXPECT_FLOAT_EQ(s->value(), 3);
    move({40, 120});
    EXPECT_FLOAT_EQ(s->value(), 0);
    up({40, 120});
    EXPECT_EQ(seen, (std::vector<float>{3, 0}));

    // A grab on the handle keeps its offset: pressing 8 px right of its centre does not jump.
    s->setValue(2);
    frame();
    down({218, 120});
    EXPECT_FLOAT_EQ(s->value(), 2);
    up({218, 120});

    // Not interactable: touches do nothing.
    s->interactable = false;
    down({300, 120});
    up({300, 120});
    EXPECT_FLOAT_EQ(s->value(), 2);

    // After a resize the handle still sits at the value.
    input().setScreenSize(640, 480);
    frame();
    EXPECT_NEAR(s->handleRect->screenRect().center().x, 210, 1e-3);
}

TEST_F(SliderTest, VerticalFilledSliderSetsFillAmount) {
    GameObject* obj = box("Health", nullptr, 0, 0, 20, 200);
    auto* s = obj->addComponent<Slider>();
    s->direction = Slider::Direction::BottomToTop;
    s->maxValue = 100;
    GameObject* fill = box("Fill", obj, 0, 0, 20, 200);
    auto* img = fill->addComponent<Image>();
    img->type = Image::Type::Filled;
    s->fillRect = fill->getComponent<RectTransform>();
    s->setValue(25);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    down({10, 150});  // 3/4 up the slider
    EXPECT_NEAR(s->value(), 75, 1e-3);
    up({10, 150});
}

TEST_F(SliderTest, ToggleFlipsOnClickAndShowsItsMark) {
    Image* bg = image("Sound", nullptr, 0, 0, 50, 50);
    auto* t = bg->gameObject().addComponent<Toggle>();
    Image* mark = image("Checkmark", &bg->gameObject(), 5, 5, 40, 40);
    mark->raycastTarget = false;
    t->graphic = mark;
    std::vector<bool> seen;
    t->onValueChanged.addListener([&](bool on) { seen.push_back(on); });
    tap({25, 25});
    EXPECT_FALSE(t->isOn());
    EXPECT_FLOAT_EQ(mark->shownAlpha(), 0);
    tap({25, 25});
    EXPECT_TRUE(t->isOn());
    EXPECT_FLOAT_EQ(mark->shownAlpha(), 1);
    t->setIsOn(true);  // no change, no event
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace mk::test
