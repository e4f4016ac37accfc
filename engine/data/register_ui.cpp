// Data names of the UI components: canvases, rect transforms, images, texts, buttons, sliders,
// toggles, canvas groups.

#include "engine/data/components.h"
#include "engine/data/ui_fields.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace mk {

// Enums come first, then the component types. Graphic and Selectable carry the names shared by the
// types that list them as base, so a common field is added there once.
void registerUiComponents() {
    AssetRegistry::global().setKindName<Sprite>("sprite");
    AssetRegistry::global().setKindName<Font>("font");
    // The registered string need not follow the C++ name: nested enums drop their class here,
    // while Image::Type goes by "ImageType" and Slider::Direction by "SliderDirection". Keep each
    // string distinct from the others.
    registerEnum<Canvas::ScaleMode>("ScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    registerEnum<Canvas::ScreenMatchMode>("ScreenMatchMode", {{"MatchWidthOrHeight", 0}, {"Expand", 1}});
    // Numbered row by row, three to a row: the value is row * 3 + column, counting from 0.
    // LowerCenter is row 2, column 1, so 2 * 3 + 1 = 7.
    registerEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                                            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                            {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
    registerEnum<HorizontalWrapMode>("HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}});
    // "Overflow" also appears in HorizontalWrapMode. The two belong to different enums, so the
    // field's type decides which one is meant.
    registerEnum<VerticalWrapMode>("VerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}});
    registerEnum<Text::FontStyle>("FontStyle", {{"Normal", 0}, {"Bold", 1}});
    registerEnum<Image::Type>("ImageType", {{"Simple", 0}, {"Filled", 1}, {"Sliced", 2}});
    registerEnum<Image::FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    registerEnum<Selectable::Transition>("Transition", {{"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2}});
    // Values 0 and 1 are the horizontal directions, 2 and 3 the vertical ones.
    registerEnum<Slider::Direction>("SliderDirection", {{"LeftToRight", 0}, {"RightToLeft", 1},
                                                        {"BottomToTop", 2}, {"TopToBottom", 3}});

    // The field matchWidthOrHeight and the ScreenMatchMode value "MatchWidthOrHeight" differ only
    // in their first letter, but they are separate settings: one is a member, the other a choice
    // for screenMatchMode.
    registerType<Canvas>("Canvas")
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("scaleMode", &Canvas::scaleMode)
        .field("constantScaleFactor", &Canvas::constantScaleFactor)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("screenMatchMode", &Canvas::screenMatchMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    // Every value goes through its setter and not into a member, so RectTransform's own code runs
    // on each write.
    registerType<RectTransform>("RectTransform")
        .property<Vec2>("anchorMin", [](const RectTransform& r) { return r.anchorMin(); },
                        [](RectTransform& r, Vec2 v) { r.setAnchorMin(v); })
        .property<Vec2>("anchorMax", [](const RectTransform& r) { return r.anchorMax(); },
                        [](RectTransform& r, Vec2 v) { r.setAnchorMax(v); })
        .property<Vec2>("pivot", [](const RectTransform& r) { return r.pivot(); },
                        [](RectTransform& r, Vec2 v) { r.setPivot(v); })
        .property<Vec2>("sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
                        [](RectTransform& r, Vec2 v) { r.setSizeDelta(v); })
        .property<Vec2>("anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
                        [](RectTransform& r, Vec2 v) { r.setAnchoredPosition(v); });

    // The base of Image and Text: color and raycastTarget are bound here for both.
    registerType<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    // fillAmount is the one name here with a setter; the others, including type and fillMethod,
    // write the member directly. type takes the ImageType names, so "Filled" stores 1.
    registerType<Image>("Image")
        .base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .property<float>("fillAmount", [](const Image& i) { return i.fillAmount(); },
                         [](Image& i, float f) { i.setFillAmount(f); });
    // The cast picks the setText that takes a std::string; a bare &Text::setText is ambiguous when
    // the function is overloaded. The field text writes the member, while the method setText calls
    // the function.
    registerType<Text>("Text")
        .base<Graphic>()
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontStyle", &Text::fontStyle)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("verticalOverflow", &Text::verticalOverflow)
        .field("lineSpacing", &Text::lineSpacing)
        .method("setText", static_cast<void (Text::*)(std::string)>(&Text::setText));

    // The three colours sit inside the nested colors struct. A pointer to a Selectable member
    // cannot reach into it, so they use getter and setter lambdas, which lets data name them as if
    // they were direct fields.
    registerType<Selectable>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("transition", &Selectable::transition)
        .property<Color>("normalColor", [](const Selectable& s) { return s.colors.normalColor; },
                         [](Selectable& s, Color c) { s.colors.normalColor = c; })
        .property<Color>("pressedColor", [](const Selectable& s) { return s.colors.pressedColor; },
                         [](Selectable& s, Color c) { s.colors.pressedColor = c; })
        .property<Color>("disabledColor", [](const Selectable& s) { return s.colors.disabledColor; },
                         [](Selectable& s, Color c) { s.colors.disabledColor = c; })
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("pressedSprite", &Selectable::pressedSprite)
        .field("disabledSprite", &Selectable::disabledSprite);
    // uiEventCalls receives the type's finished builder chain, then the event's data name and the
    // member that holds it. press is bound as a method, so it can be called by name.
    uiEventCalls(registerType<Button>("Button").base<Selectable>().method("press", &Button::press), "onClick",
                 &Button::onClick);
    // The value property uses setValueWithoutNotify, so that filling in a slider from data does
    // not raise onValueChanged. The method setValue is the separate route through the normal
    // setter; keep the two apart.
    uiEventCalls(registerType<Slider>("Slider")
                     .base<Selectable>()
                     .field("fillRect", &Slider::fillRect)
                     .field("handleRect", &Slider::handleRect)
                     .field("direction", &Slider::direction)
                     .field("minValue", &Slider::minValue)
                     .field("maxValue", &Slider::maxValue)
                     .field("wholeNumbers", &Slider::wholeNumbers)
                     .property<float>("value", [](const Slider& s) { return s.value(); },
                                      [](Slider& s, float v) { s.setValueWithoutNotify(v); })
                     .method("setValue", &Slider::setValue),
                 "onValueChanged", &Slider::onValueChanged);
    // Follows the slider: the property isOn is set without notifying, the method setIsOn goes
    // through the normal setter. graphic is the toggle's own field, distinct from targetGraphic of
    // Selectable.
    uiEventCalls(registerType<Toggle>("Toggle")
                     .base<Selectable>()
                     .field("graphic", &Toggle::graphic)
                     .property<bool>("isOn", [](const Toggle& t) { return t.isOn(); },
                                     [](Toggle& t, bool on) { t.setIsOnWithoutNotify(on); })
                     .method("setIsOn", &Toggle::setIsOn),
                 "onValueChanged", &Toggle::onValueChanged);
    // interactable here is the group's own member; Selectable registers the same string for its
    // own, and the names are kept per type.
    registerType<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace mk
