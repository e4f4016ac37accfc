#pragma once
/// The weapon shop's showcase: the asset kit's gun models on a turntable under their own
/// lights, filmed by a camera that draws into the shop's window.
///
///  - ShowcaseGun: builds the kit's model of one gun (kind, tier) under its object when first
///    shown, centred on the object and scaled so its length is `length` metres, on `layer`
///    (the showcase camera's layer, which the menu's world camera leaves out).
///  - Turntable: turns its object about the vertical axis, degreesPerSecond of real time (the
///    gun keeps turning whatever the time scale).
///  - ShowcaseView: on the showcase camera; every frame its viewport follows the screen
///    rectangle of `window` (a UI element of the shop), and the camera draws only while that
///    element is shown.
/// Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class RectTransform;

class ShowcaseGun : public Component {
public:
    std::string_view typeName() const override { return "ShowcaseGun"; }

    // --- fields (scene data) ---
    std::string kind = "Sniper";  ///< "Sniper" or "Assault"
    int32_t tier = 1;             ///< 1 to 5
    float length = 1.f;           ///< metres the model is scaled to, end to end
    int32_t layer = 9;            ///< the showcase layer

    void awake() override;
};

class Turntable : public Component {
public:
    std::string_view typeName() const override { return "Turntable"; }
    float degreesPerSecond = 30.f;
    void update() override;
};

class ShowcaseView : public Component {
public:
    std::string_view typeName() const override { return "ShowcaseView"; }
    Ref<RectTransform> window;  ///< the shop's showcase window
    void lateUpdate() override;
};

}  // namespace mk
