#pragma once
/// The tracer streak behind a flying bullet: a LineRenderer on the same object drawn through
/// the bullet's last positions, bright at the bullet and fading to nothing Length metres
/// behind it. It makes the bullet readable in the bullet camera's follow shot, where the round
/// itself is a few centimetres long. A bullet handed out again by the reuse pool starts a new
/// streak where it is placed; a parked one draws none. Main thread only (late per-frame phase).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/reuse_pool.h"

namespace mk {

class LineRenderer;

class BulletTrail : public Component, public Reusable {
public:
    std::string_view typeName() const override { return "BulletTrail"; }

    // --- fields (scene data) ---
    float Length = 6.f;                              ///< metres of streak behind the bullet
    float Width = 0.035f;                            ///< metres at the bullet, 0 at the tail
    Color HeadColor{1.f, 0.86f, 0.45f, 1.f};
    Color TailColor{1.f, 0.55f, 0.15f, 0.f};

    void start() override;
    void lateUpdate() override;
    void reused() override;
    void rest() override;

    /// The points drawn, the bullet's position first.
    const std::vector<Vec3>& points() const { return points_; }

private:
    LineRenderer* line();
    /// The streak begins anew at the bullet.
    void begin();
    std::vector<Vec3> points_;
    bool resting_ = false;
};

}  // namespace mk
