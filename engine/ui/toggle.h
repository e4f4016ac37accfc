#pragma once
/// An on/off switch: a click flips isOn and fires onValueChanged(isOn); `graphic` (the mark) is
/// shown while on and hidden while off.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace mk {

class Toggle : public Selectable {
public:
    std::string_view typeName() const override { return "Toggle"; }

    /// The mark shown while on (scene data).
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the state; fires onValueChanged when it changed.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }

    void onPointerClick(const PointerEvent&) override;
    void refresh() override;

private:
    bool isOn_ = true;
};

}  // namespace mk
