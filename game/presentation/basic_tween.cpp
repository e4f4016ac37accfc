/*
 * Starts, applies and ends the value tweens of three components. startValueTween packs the
 * settings into named parameters and hands over two message names; the tween then sends each value
 * to UpdateToValue or UpdateToColor and its completion to a callback that ends in forwardCallBack.
 * All of them keep the last started tween in tweenBehaviour, through which the timed stops and
 * stopTween reach it. BasicTweenUI also keeps a deadline, hideAt_, for objects inside the reuse
 * pool, which update checks and rest clears.
 */
#include "game/presentation/basic_tween.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_params.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace mk {

namespace {

// Stops the tween held in `tween` after `seconds` of game time (the object stays).
Routine stopAfter(Ref<ParamTween>& tween, float seconds) {
    // The parameter refers to the component's own field, so the tween stopped is the one held when
    // the wait ends, even if StartTween ran again meanwhile. The component must outlive this
    // routine.
    co_await waitSeconds(seconds);
    if (ParamTween* t = tween.get()) t->gameObject().engine().destroy(t);
}

}  // namespace

void TweenComponent::startValueTween(const Value& from, const Value& to, const char* onUpdate,
                                     const char* onComplete) {
    float time = tweeningTime;
    LoopType loop = loopType;
    // Written as a negated comparison so that a NaN time is caught here too.
    if (!(time > 0.f)) {
        Log::once("tween-time:" + gameObject().name(), LogLevel::Warning,
                  std::string(typeName()) + " on '" + gameObject().name() + "': tweeningTime " +
                      std::to_string(tweeningTime) + " is not above zero; it jumps to its end value");
        time = 0.f;
        loop = LoopType::none;  // a zero-length loop would complete every frame
    }
    // Both callbacks travel as names, so each must match a method registered for the component's
    // type. The enums go in as plain integers.
    TweenParams p;
    p.set("from", from)
        .set("to", to)
        .set("time", time)
        .set("easetype", static_cast<int>(easeType))
        .set("onUpdate", onUpdate)
        .set("looptype", static_cast<int>(loop))
        .set("oncomplete", onComplete)
        .set("oncompletetarget", static_cast<Object*>(&gameObject()));
    tweenBehaviour = Ref<ParamTween>(ParamTween::valueTo(gameObject(), p));
}

void TweenComponent::forwardCallBack() {
    if (GameObject* target = callBackTargetObject.get()) target->sendMessage(callBackMessageName);
}

void TweenComponent::stopTween() {
    if (ParamTween* t = tweenBehaviour.get()) gameObject().engine().destroy(t);
}

// --- BasicTween ---

void BasicTween::start() {
    if (startOnAwake) StartTween();
    // The time counts from the first run, not from the end of the tween: with destructionTime 5
    // and a looping tween of 0.5 s, about ten runs play.
    if (destroyAutomatically) startRoutine(stopAfter(tweenBehaviour, destructionTime));
}

void BasicTween::StartTween() { startValueTween(fromValue, toValue, "UpdateToValue", "StartTween_CallBack"); }

void BasicTween::UpdateToValue(Vec3 v) {
    Transform& t = transform();
    switch (tweenType) {
        case TWEEN_TYPE::TRANSLATE: isLocal ? t.setLocalPosition(v) : t.setPosition(v); break;
        case TWEEN_TYPE::ROTATE: isLocal ? t.setLocalEulerAngles(v) : t.setEulerAngles(v); break;
        // Scale has only a local form, so isLocal makes no difference here.
        case TWEEN_TYPE::SCALE: t.setLocalScale(v); break;
    }
}

// --- BasicTweenUI ---

Routine BasicTweenUI::startLater() {
    co_await waitSeconds(delay);
    StartTween();
}

void BasicTweenUI::start() {
    if (startOnAwake) {
        if (delay > 0.f)
            startRoutine(startLater());
        else
            StartTween();
    }
    if (!destroyAutomatically) return;
    Engine& e = gameObject().engine();
    const ReusePool& pool = ReusePool::of(e);
    // Being inside a pooled object is enough, so the search climbs through every parent. The
    // deadline includes the start delay: begun at time 10 with delay 1 and destructionTime 5, the
    // object hides at 15, four seconds after the tween starts.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (pool.holds(g)) {
            hideAt_ = e.time().time + destructionTime;
            return;
        }
    e.destroy(&gameObject(), destructionTime);
}

void BasicTweenUI::update() {
    if (hideAt_ < 0 || gameObject().engine().time().time < hideAt_) return;
    // Cleared before hiding, so a later activation is not hidden again by the old deadline.
    hideAt_ = -1;
    stopTween();
    gameObject().setActive(false);
}

void BasicTweenUI::rest() {
    hideAt_ = -1;
    stopTween();
    gameObject().setActive(false);
}

void BasicTweenUI::reused() {
    gameObject().setActive(true);
    if (started()) start();  // else its first run comes as for a new object
}

void BasicTweenUI::StartTween() { startValueTween(fromValue, toValue, "UpdateToValue", "Tween_CallBack"); }

void BasicTweenUI::UpdateToValue(Vec3 v) {
    Transform& t = transform();
    auto* rect = gameObject().getComponent<RectTransform>();
    switch (tweenType) {
        case TWEEN_TYPE::TRANSLATE:
            // An anchored position takes x and y only; without a RectTransform the local z is
            // kept; a world position uses all three numbers.
            if (isLocal && rect)
                rect->setAnchoredPosition({v.x, v.y});
            else if (isLocal)
                t.setLocalPosition({v.x, v.y, t.localPosition().z});
            else
                t.setPosition(v);
            break;
        case TWEEN_TYPE::ROTATE: isLocal ? t.setLocalEulerAngles(v) : t.setEulerAngles(v); break;
        case TWEEN_TYPE::SCALE: t.setLocalScale(v); break;
    }
}

// --- ColorTweenUI ---

void ColorTweenUI::start() {
    if (startOnAwake) StartTween();
    // With startOnAwake off there is no tween yet, so no stop is scheduled.
    if (destroyAutomatically && tweenBehaviour) startRoutine(stopAfter(tweenBehaviour, destructionTime));
}

void ColorTweenUI::StartTween() { startValueTween(fromValue, toValue, "UpdateToColor", "Tween_CallBack"); }

void ColorTweenUI::UpdateToColor(Color c) {
    if (auto* img = gameObject().getComponent<Image>()) img->color = c;
}

}  // namespace mk
