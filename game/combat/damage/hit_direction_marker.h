#pragma once
/// The HUD's mark of where a hit came from: a red bar on the edge of the screen, in the
/// direction of the shooter as seen from the player's view (on the right edge for a shooter to
/// the right, on the bottom edge for one behind and below...), fading out over showTime seconds
/// of real time so it reads the same in the bullet camera's slow motion. Sits on a HUD object
/// that spans the screen; `Arrow` is the bar image, a child pinned to the centre.
/// The bar keeps off the HUD's panels named in keepClear (the marker's siblings, each with all
/// that lies under it): where its spot would touch one, it slides along its edge toward the
/// edge's middle until it is clear. PlayerDamageManager calls Show for each hit. Main thread only.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace mk {

class Image;
class Transform;

class HitDirectionMarker : public Component {
public:
    std::string_view typeName() const override { return "HitDirectionMarker"; }

    Ref<Image> Arrow;        ///< the bar image (its colour's alpha is driven here)
    Ref<Transform> View;     ///< the player's view (the main camera when empty)
    float showTime = 1.5f;   ///< seconds of real time the mark stays
    float margin = 24;       ///< canvas units between the bar and the screen's edge
    float length = 140;      ///< canvas units along the edge
    float thickness = 16;    ///< canvas units across it
    /// Names of the HUD panels (the marker object's siblings) the bar keeps off; a name not
    /// found is passed over.
    std::vector<std::string> keepClear;
    float clearance = 8;     ///< canvas units kept between the bar and those panels

    /// Marks a hit that came from source (world position).
    void Show(Vec3 source);
    /// Angle of the last mark on the screen, degrees (0 right, 90 up, 180 left, 270 down).
    float lastAngle() const { return angle_; }
    /// True while the mark shows.
    bool showing() const;

    void start() override;
    void update() override;

private:
    Transform* view() const;
    /// True when a bar of size `size` centred at `centre` (canvas units) comes within
    /// clearance of a keepClear panel.
    bool touchesPanel(Vec2 centre, Vec2 size) const;
    float angle_ = 0;
    double shownAt_ = -1e9;
    float alpha_ = 0.85f;
};

}  // namespace mk
