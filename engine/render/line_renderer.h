#pragma once
/// Draws a polyline through its points as a camera-facing ribbon (debug traces, bullet paths).
/// Points are world positions (useWorldSpace) or local to the object. Unlit, blended by the
/// colours' alpha, fogged. Main thread only.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mk {

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.05f;  ///< metres
    float endWidth = 0.05f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    void setPositions(std::vector<Vec3> p) { positions = std::move(p); }
    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Points in world space.
    Vec3 worldPoint(size_t i) const;

    void onEnable() override;
    void onDisable() override;
    std::string_view typeName() const override { return "LineRenderer"; }
};

}  // namespace mk
