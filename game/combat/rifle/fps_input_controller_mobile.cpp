#include "game/combat/rifle/fps_input_controller_mobile.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/rifle/fps_controller.h"
#include "game/combat/rifle/gun_handdle.h"
#include "game/combat/rifle/gun.h"
#include "game/core/mission_seams.h"
#include "game/core/options.h"

namespace mk {

namespace {

GameObject* findNamed(GameObject& root, std::string_view name) {
    GameObject* found = nullptr;
    root.forEachDescendant([&](GameObject& g) {
        if (!found && g.name() == name) found = &g;
    });
    return found;
}

}  // namespace

int32_t FPSInputControllerMobile::zoomLevelFor(float v) { return roundToEven(v); }

std::string FPSInputControllerMobile::zoomLabelFor(float v) {
    return std::to_string(static_cast<int>(v) + 2) + "x";
}

void FPSInputControllerMobile::awake() {
    if (!gunHanddle) gunHanddle = Ref<GunHanddle>(gameObject().getComponent<GunHanddle>());
    if (!FPSmotor) FPSmotor = Ref<FPSController>(gameObject().getComponentInChildren<FPSController>(true));
}

void FPSInputControllerMobile::start() {
    gameObject().engine().time().targetFrameRate = 60;
    placeLookArea();
    findHudControls();
}

void FPSInputControllerMobile::findHudControls() {
    // Sliders left empty in the player's data are the HUD's own. The HUD may wake after the
    // player, so this is asked again until both are found.
    MissionHud* hud = MissionHud::current();
    if (!hud) return;
    if (!zoomSlider && hud->zoomSlider()) {
        zoomSlider = Ref<Slider>(hud->zoomSlider());
        ensureZoomLabel();
        SetZoom();
    }
    if (!SensSlider)
        if (GameObject* s = findNamed(hud->gameObject(), "SensSlider")) SensSlider = Ref<Slider>(s->getComponent<Slider>());
}

void FPSInputControllerMobile::ensureZoomLabel() {
    Slider* s = zoomSlider.get();
    GameObject* area = s ? s->gameObject().findChild("Handle Slide Area") : nullptr;
    GameObject* handle = area ? area->child(0) : nullptr;
    if (!handle || handle->childCount() > 0) return;
    // The handle carries the zoom reading ("2x"); a HUD without the label gets one.
    GameObject* label = gameObject().engine().createObject("Text", handle);
    auto* rt = label->addComponent<RectTransform>();
    rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->setSizeDelta({64, 28});
    rt->setAnchoredPosition({-66, 0});  // beside the handle, clear of it
    auto* t = label->addComponent<Text>();
    t->fontSize = 18;
    t->fontStyle = Text::FontStyle::Bold;
    t->alignment = TextAnchor::MiddleRight;
    t->raycastTarget = false;
}

void FPSInputControllerMobile::placeLookArea() {
    const Input& in = Input::current();
    lastWidth_ = in.screenWidth();
    lastHeight_ = in.screenHeight();
    // The left-handed layout mirrors the HUD: the look area takes the right 60% instead.
    leftHanded_ = PlayerOptions::of(gameObject().engine()).flag("leftHanded");
    const float w = 0.6f * static_cast<float>(lastWidth_);
    touchAim.anchor = TouchScreenVal::Anchor::TopLeft;
    touchAim.rect = Rect{leftHanded_ ? static_cast<float>(lastWidth_) - w : 0.f, 0, w, static_cast<float>(lastHeight_)};
}

void FPSInputControllerMobile::update() {
    const Input& in = Input::current();
    // A desktop window can change size: the look area keeps its share of the screen.
    const PlayerOptions& options = PlayerOptions::of(gameObject().engine());
    if (in.screenWidth() != lastWidth_ || in.screenHeight() != lastHeight_ || options.flag("leftHanded") != leftHanded_)
        placeLookArea();
    if (!zoomSlider || !SensSlider) findHudControls();
    if (Slider* s = SensSlider.get()) TouchSensMult = s->value();
    const Vec2 d = touchAim.OnDragDirection(true);
    if (FPSController* m = FPSmotor.get()) {
        // The player's sensitivity on top of the HUD slider; through the scope the scoped
        // multiplier on top of the gun's own zoom scaling.
        const Gun* gun = gunHanddle ? gunHanddle->activeGun() : nullptr;
        float sens = TouchSensMult * options.number("lookSensitivity");
        if (gun && gun->Zooming) sens *= options.number("scopedSensitivity");
        const float ySign = options.flag("invertY") ? 1.f : -1.f;
        m->mouseDirection = Vec2{d.x, ySign * d.y} * sens;
        m->jumpInput = in.jumpDown();
    }
}

void FPSInputControllerMobile::onDisable() {
    // Without this the last frame's look input would keep turning the frozen view.
    if (FPSController* m = FPSmotor.get()) m->mouseDirection = {};
}

void FPSInputControllerMobile::onGUI() { touchAim.Draw(); }

float FPSInputControllerMobile::ZoomFactor() const {
    const Slider* s = zoomSlider.get();
    return s ? s->value() : 0.f;
}

void FPSInputControllerMobile::SetZoom() {
    Slider* s = zoomSlider.get();
    if (!s) return;
    const float v = s->value();
    if (GunHanddle* h = gunHanddle.get()) h->ZoomToggle(zoomLevelFor(v));
    GameObject* area = s->gameObject().findChild("Handle Slide Area");
    GameObject* handle = area ? area->child(0) : nullptr;
    GameObject* label = handle ? handle->child(0) : nullptr;
    if (Text* t = label ? label->getComponent<Text>() : nullptr) t->text = zoomLabelFor(v);
}

void FPSInputControllerMobile::OnShootButton() {
    if (GunHanddle* h = gunHanddle.get()) h->Shoot();
}

void RifleDesktopControls::update() {
    const Input& in = Input::current();
    const PlayerOptions& options = PlayerOptions::of(gameObject().engine());
    FPSInputControllerMobile* input = gameObject().getComponent<FPSInputControllerMobile>();
    GunHanddle* guns = gameObject().getComponent<GunHanddle>();

    int zoomStep = 0;
    if (const float wheel = in.scrollDelta(); wheel != 0.f) zoomStep = wheel > 0.f ? 1 : -1;
    if (in.keyDown(options.text("keyZoomIn"))) zoomStep = 1;
    if (in.keyDown(options.text("keyZoomOut"))) zoomStep = -1;
    if (zoomStep != 0 && input) {
        if (Slider* s = input->zoomSlider.get()) {
            const float before = s->value();
            s->setValue(before + static_cast<float>(zoomStep));
            // The slider's own binding calls SetZoom; calling it again is harmless and covers a
            // slider whose data binds nothing.
            if (s->value() != before) input->SetZoom();
        }
    }
    if ((in.keyDown(options.text("keyFire")) || in.mouseButtonDown(1)) && input) input->OnShootButton();
    if (!guns) return;
    if (in.keyDown(options.text("keyReload"))) guns->Reload();
    // The breath key holds while held, or (toggle) each press holds or lets go. Either shift
    // works when the binding is a shift key.
    std::string breath = options.text("keyHoldBreath");
    const bool shift = breath == "left shift" || breath == "right shift";
    const bool down = shift ? in.keyDown("left shift") || in.keyDown("right shift") : in.keyDown(breath);
    const bool up = shift ? (in.keyUp("left shift") || in.keyUp("right shift")) && !in.key("left shift") && !in.key("right shift")
                          : in.keyUp(breath);
    if (options.text("holdBreath") == "toggle") {
        if (down) {
            holding_ = !holding_;
            guns->HoldBreath(holding_ ? 0 : 1);
        }
    } else {
        if (down) guns->HoldBreath(0);
        if (up) guns->HoldBreath(1);
        holding_ = false;
    }
}

}  // namespace mk
