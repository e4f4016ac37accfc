#pragma once
/// Point: a short-lived "+N" label drawn with the immediate-mode GUI near the screen position
/// of a world point (the object's position, nudged by up to one unit), rising 30 pixels a
/// second from half the screen height and fading out from about 1.7 s to 1.9 s (its timer grows
/// 30 a second per GUI pass). It never removes itself: whoever places it removes the object
/// (the kill label template does so after 2 s). Game time throughout.
///
///   {"Point": {"Point": 100}}   draws "+100"

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/reuse_pool.h"

namespace mk {

class Point : public Component, public Reusable {
public:
    std::string_view typeName() const override { return "Point"; }

    float points = 0.f;  ///< the number after the plus sign (data: "Point")
    Vec3 PointPosition{};

    void start() override;
    void update() override;
    void onGUI() override;
    /// A label on a pooled object shown again rises and fades anew.
    void reused() override;

    float hitEffect() const { return GetHitEffect; }
    float y() const { return targY; }

private:
    float GetHitEffect = 0.f;
    float targY = 0.f;
};

/// A number the way the label prints it: 100 as "100", 12.5 as "12.5".
std::string pointText(float v);

}  // namespace mk
