#pragma once
/// A screen transition that tweens one vector of the screen's own transform: its local
/// position (TRANSLATE, the anchored position of a UI element), its local rotation by Euler
/// angles in degrees (ROTATE) or its local scale (SCALE).
///
/// Show runs fromValue -> toValue over `time` with `easeType`; Hide runs toValue -> hideValue
/// with the tween library's default ease and deactivates the screen at its end. Both run in
/// game time, so at time scale 0 a transition stands still. Starting one transition stops the
/// other if it is still running (two would fight over the transform, and a stale hide would
/// switch a freshly shown screen off). Main thread only.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "game/core/i_show_hide_tween.h"

namespace mk {

class ParamTween;

enum class t_TYPE : int32_t { TRANSLATE = 0, ROTATE = 1, SCALE = 2 };

class t_BasicAlgo : public Component, public IShowHideTween {
public:
    std::string_view typeName() const override { return "t_BasicAlgo"; }

    // --- fields (scene data) ---
    t_TYPE tweenType = t_TYPE::TRANSLATE;
    Vec3 toValue{0, 0, 0};           ///< the shown state
    Vec3 fromValue{-2500, 0, 0};     ///< where a show starts
    Vec3 hideValue{2500, 0, 0};      ///< where a hide ends
    EaseType easeType = EaseType::linear;
    float time = 0.5f;               ///< seconds of each transition

    void Show() override;
    void Hide() override;
    /// End of the show: stops game time when the screen asks for it.
    void CallBack_Show() override;
    /// End of the hide: deactivates the screen's object.
    void CallBack_Hide() override;
    /// Per-step callback: applies v to the transform as tweenType says.
    void UpdateToValue(Vec3 v);

    /// True while a show or hide transition is running.
    bool running() const;

private:
    void startTween(Vec3 from, Vec3 to, bool show);
    Ref<ParamTween> running_;
    uint32_t generation_ = 0;  // of the current transition; older tweens' callbacks are ignored
};

}  // namespace mk
