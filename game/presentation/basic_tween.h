#pragma once
/// Tween components that scene data places on objects to animate them, each driving one value
/// tween of the named-parameter library (ParamTween) and starting itself on its first run:
///
///   BasicTween    moves, turns or scales a scene object (world or local values);
///   BasicTweenUI  the same for a UI element (a local translation sets the anchored position
///                 from x and y), optionally after a delay;
///   ColorTweenUI  changes the colour of the Image on its object.
///
///   {"BasicTweenUI": {"tweenType": "SCALE", "fromValue": [1, 1, 1], "toValue": [1.08, 1.08, 1],
///                     "easeType": "easeInOutSine", "loopType": "pingPong", "tweeningTime": 0.8}}
///
/// The tween sends "UpdateToValue" / "UpdateToColor" to its own object each frame and, at the
/// end of each run, "StartTween_CallBack" (BasicTween) or "Tween_CallBack" (the UI two); the
/// completion passes the message callBackMessageName to callBackTargetObject when one is set.
/// With destroyAutomatically, BasicTween and ColorTweenUI stop their tween after
/// destructionTime seconds and leave the object; BasicTweenUI removes its whole object (inside
/// an object of ReusePool it hides the object instead, and shows it again and starts afresh
/// when the pool hands that object out again).
/// Everything counts game time. A tweeningTime of zero or less is reported once in the log and
/// jumps to the end value in the next frame (no looping). Main thread only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/param_tween.h"
#include "game/core/reuse_pool.h"

namespace mk {

/// What a BasicTween's value drives.
enum class TWEEN_TYPE : int { TRANSLATE = 0, ROTATE = 1, SCALE = 2 };

/// The settings and start call the three tween components share.
class TweenComponent : public Component {
public:
    EaseType easeType = EaseType::linear;
    LoopType loopType = LoopType::none;
    float tweeningTime = 0.5f;
    std::string callBackMessageName;
    Ref<GameObject> callBackTargetObject;
    bool startOnAwake = true;
    bool destroyAutomatically = false;
    float destructionTime = 5.f;
    /// The running tween of the last start (empty once it ended or was stopped).
    Ref<ParamTween> tweenBehaviour;

    /// Starts a tween from fromValue to toValue (again, if called again).
    virtual void StartTween() = 0;

protected:
    /// Starts the value tween with the receivers' names; from and to are Vec3 or Color.
    void startValueTween(const Value& from, const Value& to, const char* onUpdate, const char* onComplete);
    /// Passes the completion on to callBackTargetObject.
    void forwardCallBack();
    /// Stops the running tween (nothing when it already ended).
    void stopTween();
};

/// The fields of the two tweens whose value is a 3-vector for a transform.
class VectorTween : public TweenComponent {
public:
    TWEEN_TYPE tweenType = TWEEN_TYPE::TRANSLATE;
    Vec3 toValue{};
    Vec3 fromValue{};
    bool isLocal = false;
};

class BasicTween : public VectorTween {
public:
    std::string_view typeName() const override { return "BasicTween"; }

    void start() override;
    void StartTween() override;
    void UpdateToValue(Vec3 v);
    void StartTween_CallBack() { forwardCallBack(); }
};

class BasicTweenUI : public VectorTween, public Reusable {
public:
    std::string_view typeName() const override { return "BasicTweenUI"; }

    float delay = 0.f;  ///< seconds between the first run and the start

    void start() override;
    void update() override;
    void reused() override;
    void rest() override;
    void StartTween() override;
    void UpdateToValue(Vec3 v);
    void Tween_CallBack() { forwardCallBack(); }

private:
    Routine startLater();
    double hideAt_ = -1;  ///< game time to hide a pooled object at (< 0: none)
};

class ColorTweenUI : public TweenComponent {
public:
    std::string_view typeName() const override { return "ColorTweenUI"; }

    Color toValue = Color::white();
    Color fromValue = Color::white();

    void start() override;
    void StartTween() override;
    void UpdateToColor(Color c);
    void Tween_CallBack() { forwardCallBack(); }
};

}  // namespace mk
