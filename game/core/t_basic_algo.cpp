#include "game/core/t_basic_algo.h"

#include "engine/core/engine.h"
#include "engine/tween/param_tween.h"
#include "game/core/ui_screen.h"

namespace mk {

void t_BasicAlgo::startTween(Vec3 from, Vec3 to, bool show) {
    if (ParamTween* old = running_.get(); old && !old->finished())
        gameObject().engine().destroy(old);
    TweenParams p;
    p.set("from", from).set("to", to).set("time", time).set("looptype", "none");
    // Called straight rather than by message name, so the transition works whether or not the
    // data registry has been filled (the names stay registered for scene data).
    // A replaced tween is destroyed only at the end of the frame and may still step once in
    // it; the generation keeps such a stale step from moving or hiding the screen.
    Ref<t_BasicAlgo> self(this);
    const uint32_t gen = ++generation_;
    p.onUpdate([self, gen](const Value& v) {
        if (t_BasicAlgo* t = self.get(); t && t->generation_ == gen) t->UpdateToValue(v.toVec3());
    });
    p.onComplete([self, gen, show] {
        t_BasicAlgo* t = self.get();
        if (!t || t->generation_ != gen) return;
        show ? t->CallBack_Show() : t->CallBack_Hide();
    });
    if (show) p.set("easetype", static_cast<int>(easeType));
    // The tween shows its start value only from the next frame; apply it now so a screen never
    // flashes at its resting place for a frame.
    UpdateToValue(from);
    running_ = Ref<ParamTween>(ParamTween::valueTo(gameObject(), p));
}

void t_BasicAlgo::Show() { startTween(fromValue, toValue, true); }

void t_BasicAlgo::Hide() { startTween(toValue, hideValue, false); }

void t_BasicAlgo::CallBack_Show() {
    running_.reset();
    if (auto* screen = gameObject().getComponent<UIScreen>(); screen && screen->isTimeScaleSetZero)
        gameObject().engine().setTimeScale(0.f);
}

void t_BasicAlgo::CallBack_Hide() {
    running_.reset();
    gameObject().setActive(false);
}

void t_BasicAlgo::UpdateToValue(Vec3 v) {
    Transform& t = transform();
    switch (tweenType) {
        case t_TYPE::SCALE: t.setLocalScale(v); break;
        case t_TYPE::ROTATE: t.setLocalEulerAngles(v); break;
        case t_TYPE::TRANSLATE: t.setLocalPosition(v); break;
    }
}

bool t_BasicAlgo::running() const {
    const ParamTween* t = running_.get();
    return t && !t->finished();
}

}  // namespace mk
