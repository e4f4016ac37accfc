#pragma once
/// The root of a UI tree, drawn over the 3D cameras in screen space.
///
/// Canvas units: the canvas covers the whole screen; one canvas unit is scaleFactor() screen
/// pixels, so the canvas is (screen width / scale) × (screen height / scale) units with the
/// origin at the BOTTOM-LEFT corner. The scale comes from the screen size (Input's) and:
///  - ConstantPixelSize: `scaleFactor` as set (1: one unit per pixel);
///  - ScaleWithScreenSize: the screen compared with `referenceResolution`. With `screenMatchMode`
///    MatchWidthOrHeight: matched on width (0) or height (1) or between (`matchWidthOrHeight`,
///    blended in log space so halving and doubling weigh the same). With Expand: the smaller of
///    the two ratios, so the whole reference rectangle is always on screen and the canvas only
///    grows past it (wider on 19.5:9, taller on 4:3). A 1280×720 reference on a 2560×1440 screen
///    gives scale 2 either way; on 1560×720 Expand gives 1 (a 1560×720 canvas).
///
/// Root canvases draw in ascending `sortingOrder` (ties: the order their roots were created);
/// a canvas nested under another canvas is drawn as part of its parent's tree. Inside a canvas
/// elements draw in hierarchy order: depth first, a parent before its children, later siblings
/// on top. Inactive objects and disabled graphics are not drawn.
/// Adding a Canvas installs the UI system (UiSystem) in the engine if it is not there yet.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mk {

class Canvas : public Component {
public:
    enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode : uint8_t { MatchWidthOrHeight, Expand };

    std::string_view typeName() const override { return "Canvas"; }
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // --- fields (scene data) ---
    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    /// Units per pixel for ConstantPixelSize (values <= 0 read as 1).
    float constantScaleFactor = 1.f;
    /// Reference screen size for ScaleWithScreenSize, pixels.
    Vec2 referenceResolution{1280, 720};
    /// How ScaleWithScreenSize compares the screen with the reference.
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// MatchWidthOrHeight: 0 = match width, 1 = match height.
    float matchWidthOrHeight = 0.f;

    /// Screen pixels per canvas unit for the current screen size (always > 0).
    float scaleFactor() const;
    /// Screen size in pixels (Input's).
    Vec2 screenSize() const;
    /// Canvas size in canvas units (screen size / scaleFactor).
    Vec2 size() const;
    /// True when no Canvas sits above this one.
    bool isRootCanvas() const;
};

}  // namespace mk
