#pragma once
/// Two small movers for HUD pop-ups, placed by scene data:
///  - PopBanner: a wave banner's life. From its first run it grows from half size to full
///    over `grow` seconds, holds, fades its CanvasGroup out over the last `fade` seconds and
///    removes its object after `lifetime` seconds. Real time, so slow motion and the pause do
///    not keep it on screen. A banner from the ReusePool goes back there instead of being
///    removed, and shown again it looks and runs as a new one: its first frame on screen at
///    the template's size and opacity, the pop counted from the next.
///  - HintBob: a pointing hand's nudge: its RectTransform moves back and forth by `amplitude`
///    canvas units along `direction`, `speed` times a second, around where data put it.
/// Main thread; late per-frame phase.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/reuse_pool.h"

namespace mk {

class PopBanner : public Component, public Reusable {
public:
    std::string_view typeName() const override { return "PopBanner"; }
    float lifetime = 2.5f;  ///< seconds on screen
    float grow = 0.25f;     ///< seconds of the pop
    float fade = 0.5f;      ///< seconds of the fade at the end

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void reused() override;
    void rest() override { resting_ = true; }

private:
    double born_ = 0;
    Vec3 scale_{1, 1, 1};    // the template's look, put back when shown again
    float alpha_ = 1;
    bool resting_ = false;   // parked by its pool
    int64_t shownIn_ = -1;   // frame it was handed out again in; it counts from the next
};

class HintBob : public Component {
public:
    std::string_view typeName() const override { return "HintBob"; }
    Vec2 direction{0, 1};    ///< the way the hand points
    float amplitude = 14.f;  ///< canvas units
    float speed = 1.5f;      ///< nudges per second

    void onEnable() override;
    void lateUpdate() override;

private:
    Vec3 home_{};
    bool haveHome_ = false;
    double since_ = 0;
};

}  // namespace mk
