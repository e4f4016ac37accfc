#pragma once
/// A slider: a value between minValue and maxValue, dragged by touch.
///
/// The usual child hierarchy (built by scene data, or by makeSliderHierarchy in tests):
///   Slider
///     Background (Image)
///     Fill Area            -> Fill (Image)          fillRect = Fill
///     Handle Slide Area    -> Handle (Image)        handleRect = Handle
///                               -> Text (optional label, e.g. the zoom "2x")
/// The slider keeps the fill's and the handle's anchors at the value (a Filled fill image gets
/// its fillAmount instead), so they track the value after every change and resize.
/// A touch on the slider jumps the value to the touch along the handle slide area (a touch on
/// the handle itself keeps its grab offset), and dragging moves it.
///
/// value() is always within [minValue, maxValue] (either order of the two works) and, with
/// wholeNumbers, a whole number (rounded half to even). setValue fires onValueChanged when the
/// value changed.

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace mk {

class Slider : public Selectable {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    std::string_view typeName() const override { return "Slider"; }

    // --- fields (scene data) ---
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return constrain(value_); }
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = constrain(v); }
    /// The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void refresh() override;

    /// Creates the standard children (Background, Fill Area/Fill, Handle Slide Area/Handle/Text)
    /// under this slider's object and binds fillRect and handleRect. Returns the handle's Text.
    class Text* makeSliderHierarchy();

private:
    float constrain(float v) const;
    bool horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    void dragTo(Vec2 screenPoint);
    Rect dragArea() const;
    float value_ = 0.f;
    float grabOffset_ = 0.f;  // pixels along the axis between touch and handle centre
};

}  // namespace mk
