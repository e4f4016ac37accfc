#pragma once
/// A health bar drawn in the world above its owner (a vehicle): a frame and a fill made of flat
/// boxes, turned toward the camera drawn on top each frame, the fill's length and colour (green
/// to red) following a slider's value. The slider holds the real value (a vehicle's
/// `healthCar`); it needs no canvas. Scene data: bar (the slider), fill (the fill box's
/// object, 1 unit long along x, centred), width (metres). Main thread; late per-frame phase.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class Slider;
class Transform;
class MeshRenderer;

class WorldBar : public Component {
public:
    std::string_view typeName() const override { return "WorldBar"; }

    Ref<Slider> bar;       ///< the value shown
    Ref<Transform> fill;   ///< scaled along x by the value, kept flush with the left end
    float width = 2.f;     ///< length of the full fill (metres)

    void lateUpdate() override;

private:
    float shown_ = -1.f;
    Ref<MeshRenderer> fillRenderer_;
};

}  // namespace mk
