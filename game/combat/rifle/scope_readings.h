#pragma once
/// The scope's readings for the marksman: the wind (its strength and which way it carries the
/// bullet across the view: "WIND 0.4 m/s  >>" pushes right, "<<" left, "head"/"tail" along
/// the line of sight) and the range of what lies under the crosshair ("RANGE 134 m", "--" when
/// the view ends in the sky). On the scope overlay, so it runs only while the scope is up.
/// Main thread only (per frame).

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace mk {

class Text;

class ScopeReadings : public Component {
public:
    std::string_view typeName() const override { return "ScopeReadings"; }

    // --- fields (scene data) ---
    Ref<Text> WindText;
    Ref<Text> RangeText;
    float MaxRange = 2000.f;  ///< metres the range finder reaches

    void update() override;

    /// The wind's line for a wind vector seen from a view whose forward and right directions
    /// are given (world space).
    static std::string windLabel(Vec3 wind, Vec3 forward, Vec3 right);
    /// The range's line for a distance in metres (negative: nothing in reach).
    static std::string rangeLabel(float metres);
};

}  // namespace mk
