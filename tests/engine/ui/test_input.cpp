// Touch routing: the topmost element that takes input, canvas groups, interactable, press and
// release semantics, and the console's click query.
#include "engine/core/methods.h"
#include "tests/engine/ui/ui_fixture.h"

namespace mk::test {
namespace {

using InputTest = UiTest;

TEST_F(InputTest, TouchGoesToTheTopmostElementThatTakesInput) {
    int under = 0, over = 0, other = 0;
    button("Under", nullptr, 100, 100, 200, 100, &under);
    button("Over", nullptr, 150, 120, 50, 50, &over);  // later sibling: drawn on top
    Button* third = button("Third", nullptr, 400, 100, 100, 100, &other);
    // A label drawn on top of the third button is not a raycast target: the touch passes.
    GameObject* label = box("Label", nullptr, 400, 100, 100, 100);
    label->addComponent<Text>()->text = "Go";

    tap({160, 130});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    tap({120, 110});
    EXPECT_EQ(under, 1);
    tap({450, 150});
    EXPECT_EQ(other, 1);
    EXPECT_EQ(ui().elementAt({450, 150}), &third->gameObject());
    EXPECT_EQ(ui().elementAt({10, 10}), nullptr);

    // A child image of a button passes the press up to the button.
    image("Icon", &third->gameObject(), 0, 0, 20, 20);
    tap({405, 105});
    EXPECT_EQ(other, 2);

    // Canvases draw by sortingOrder, so a higher canvas is on top whatever came first.
    GameObject* top = engine.createObject("Overlay");
    top->addComponent<RectTransform>();
    auto* c2 = top->addComponent<Canvas>();
    c2->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    c2->sortingOrder = 5;
    int overlay = 0;
    button("Cover", top, 0, 0, 1280, 720, &overlay);
    canvas->sortingOrder = 10;
    tap({160, 130});
    EXPECT_EQ(over, 2);
    canvas->sortingOrder = 0;
    tap({160, 130});
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(over, 2);
}

TEST_F(InputTest, CanvasGroupsGateInputOfTheirSubtree) {
    int back = 0, front = 0;
    button("Back", nullptr, 0, 0, 400, 400, &back);
    GameObject* panel = box("Panel", nullptr, 0, 0, 400, 400);
    auto* group = panel->addComponent<CanvasGroup>();
    Button* b = button("Front", panel, 100, 100, 100, 100, &front);

    tap({150, 150});
    EXPECT_EQ(front, 1);

    group->blocksRaycasts = false;  // transparent: the touch reaches the button below
    tap({150, 150});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1);

    group->blocksRaycasts = true;
    group->interactable = false;  // takes the touch, does nothing, nothing below gets it
    tap({150, 150});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1);
    EXPECT_FALSE(b->isInteractable());

    group->interactable = true;
    b->interactable = false;  // the control's own flag has the same effect
    tap({150, 150});
    EXPECT_EQ(front + back, 2);

    // ignoreParentGroups cuts the outer group off.
    b->interactable = true;
    group->interactable = false;
    auto* inner = b->gameObject().addComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;
    tap({150, 150});
    EXPECT_EQ(front, 2);
}

TEST_F(InputTest, ButtonClicksOnReleaseOverTheSameButton) {
    int a = 0, bclicks = 0;
    Button* btn = button("A", nullptr, 0, 0, 100, 100, &a);
    button("B", nullptr, 200, 0, 100, 100, &bclicks);
    Image* img = btn->gameObject().getComponent<Image>();

    down({50, 50});
    EXPECT_EQ(a, 0) << "a press alone does not click";
    EXPECT_TRUE(btn->isPressed());
    frame();  // the pressed look is applied when the canvas refreshes
    EXPECT_EQ(img->stateTint(), btn->colors.pressedColor);
    move({250, 50});  // dragged off onto B: not pressed-looking any more
    EXPECT_FALSE(btn->isPressed());
    up({250, 50});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(bclicks, 0) << "B was never pressed";
    EXPECT_EQ(img->stateTint(), btn->colors.normalColor);

    down({50, 50});
    move({250, 50});
    move({60, 60});  // back over A before letting go
    up({60, 60});
    EXPECT_EQ(a, 1);

    down({50, 50});
    step([](Input& in) { in.touchEnded(0, {50, 50}, /*canceled=*/true); });
    EXPECT_EQ(a, 1) << "a cancelled touch never clicks";

    // Down and up between two frames is still a click; so is the mouse (touch 0).
    step([](Input& in) {
        in.touchBegan(0, {50, 50});
        in.touchEnded(0, {50, 50});
    });
    EXPECT_EQ(a, 2);
    step([](Input& in) {
        in.mouseMoved({50, 50});
        in.mouseButtonChanged(0, true);
    });
    step([](Input& in) { in.mouseButtonChanged(0, false); });
    EXPECT_EQ(a, 3);

    // Input written between frames (the platform's frame start then makes a new touch
    // stationary and drops an ended one before the UI sees it) still clicks once.
    input().touchBegan(0, {50, 50});
    frame();
    input().touchEnded(0, {50, 50});
    frame();
    frame();
    EXPECT_EQ(a, 4);

    // A button deactivated while held does not click on release.
    down({50, 50});
    btn->gameObject().setActive(false);
    up({50, 50});
    EXPECT_EQ(a, 4);
}

TEST_F(InputTest, TwoFingersPressTwoButtons) {
    int a = 0, b = 0;
    button("A", nullptr, 0, 0, 100, 100, &a);
    button("B", nullptr, 200, 0, 100, 100, &b);
    down({50, 50}, 1);
    down({250, 50}, 2);
    EXPECT_TRUE(ui().touchOnUi(1));
    up({250, 50}, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    up({50, 50}, 1);
    EXPECT_EQ(a, 1);
}

class LevelMenu : public Component {
public:
    std::string_view typeName() const override { return "LevelMenu"; }
    void OnLevelButton(int level) { levels.push_back(level); }
    void OnZoom(float v) { zooms.push_back(v); }
    void Close() { ++closes; }
    std::vector<int> levels;
    std::vector<float> zooms;
    int closes = 0;
};

TEST_F(InputTest, PersistentCallsInvokeMethodsByName) {
    auto& reg = MethodRegistry::global();
    reg.add<LevelMenu>("OnLevelButton", &LevelMenu::OnLevelButton);
    reg.add<LevelMenu>("OnZoom", &LevelMenu::OnZoom);
    reg.add<LevelMenu>("Close", &LevelMenu::Close);
    auto* menu = engine.createObject("Menu")->addComponent<LevelMenu>();

    int runtime = 0;
    Button* b = button("Mission5", nullptr, 0, 0, 100, 100, &runtime);
    b->onClick.addPersistentCall(menu, "OnLevelButton", 5);
    b->onClick.addPersistentCall(menu, "Close");
    b->onClick.addPersistentCall(menu, "NoSuchMethod");
    tap({10, 10});
    EXPECT_EQ(menu->levels, std::vector<int>{5});
    EXPECT_EQ(menu->closes, 1);
    EXPECT_EQ(runtime, 1) << "runtime listeners run after the persistent calls";

    // A slider passes its value when no constant is given.
    auto* s = box("Zoom", nullptr, 300, 0, 200, 20)->addComponent<Slider>();
    s->onValueChanged.addPersistentCall(menu, "OnZoom");
    s->setValue(0.25f);
    EXPECT_EQ(menu->zooms, std::vector<float>{0.25f});

    // A destroyed target is skipped; a scene-object target can be switched off.
    GameObject* panel = engine.createObject("Panel");
    PersistentCall hide;
    hide.targetObject = panel;
    hide.method = "SetActive";
    hide.argument = false;
    b->onClick.persistentCalls().push_back(hide);
    engine.destroy(&menu->gameObject());
    frame();
    tap({10, 10});
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(runtime, 2);
}

// A handler that rebinds the event it was called from, and fires it again from inside: the
// firing inside calls what is bound by then, the outer firing goes on with the calls it started
// with, and a later firing calls the new binding.
class Rebinder : public Component {
public:
    std::string_view typeName() const override { return "Rebinder"; }
    UiEvent<> event;
    int counts = 0, laters = 0, agains = 0;
    void Again() {
        ++agains;
        event.persistentCalls().clear();
        event.addPersistentCall(this, "Later");
        event.addPersistentCall(this, "Later");
        event.invoke();
    }
    void Count() { ++counts; }
    void Later() { ++laters; }
};

TEST_F(InputTest, AHandlerThatRebindsOrFiresItsEventAgainChangesOnlyLaterFirings) {
    auto& reg = MethodRegistry::global();
    reg.add<Rebinder>("Again", &Rebinder::Again);
    reg.add<Rebinder>("Count", &Rebinder::Count);
    reg.add<Rebinder>("Later", &Rebinder::Later);
    auto* r = engine.createObject("Rebinder")->addComponent<Rebinder>();
    r->event.addPersistentCall(r, "Again");
    r->event.addPersistentCall(r, "Count");
    r->event.invoke();
    EXPECT_EQ(r->agains, 1);
    EXPECT_EQ(r->laters, 2) << "the firing inside calls the new binding";
    EXPECT_EQ(r->counts, 1) << "the outer firing goes on with its own calls";
    r->event.invoke();
    EXPECT_EQ(r->agains, 1);
    EXPECT_EQ(r->laters, 4);
    EXPECT_EQ(r->counts, 1);
}

TEST_F(InputTest, CanClickExplainsWhyNot) {
    Button* b = button("Play", nullptr, 100, 100, 100, 50, nullptr);
    GameObject* obj = &b->gameObject();
    EXPECT_TRUE(ui().canClick(*obj).ok);

    Image* cover = image("Cover", nullptr, 120, 110, 60, 30);
    ClickCheck c = ui().canClick(*obj);
    EXPECT_EQ(c.reason, ClickCheck::Reason::Covered);
    EXPECT_EQ(c.coveredBy.get(), &cover->gameObject());
    EXPECT_NE(c.why.find("Canvas/Cover"), std::string::npos) << c.why;
    cover->raycastTarget = false;
    EXPECT_TRUE(ui().canClick(*obj).ok);

    b->interactable = false;
    EXPECT_EQ(ui().canClick(*obj).reason, ClickCheck::Reason::NotInteractable);
    b->interactable = true;

    obj->getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui().canClick(*obj).reason, ClickCheck::Reason::NotRaycastTarget);
    obj->getComponent<Image>()->raycastTarget = true;

    obj->addComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(ui().canClick(*obj).reason, ClickCheck::Reason::BlockedByGroup);
    obj->getComponent<CanvasGroup>()->blocksRaycasts = true;

    canvasObj->setActive(false);
    c = ui().canClick(*obj);
    EXPECT_EQ(c.reason, ClickCheck::Reason::Inactive);
    EXPECT_NE(c.why.find("'Canvas' is inactive"), std::string::npos) << c.why;
    canvasObj->setActive(true);

    obj->getComponent<RectTransform>()->setAnchoredPosition({2000, 100});
    EXPECT_EQ(ui().canClick(*obj).reason, ClickCheck::Reason::OffScreen);
    GameObject* loose = engine.createObject("Loose");
    EXPECT_EQ(ui().canClick(*loose).reason, ClickCheck::Reason::NotOnCanvas);
}

}  // namespace
}  // namespace mk::test
