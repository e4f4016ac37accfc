#pragma once
/// Actor: plays one small animation of a UI element (scale, rotation, position or colour) by
/// the chained tweening library, forward or in reverse. The settings' toggle buttons play it
/// forward when switched on and back when switched off; every flying coin of the top bar gets
/// one for its position tween.
///
///   {"Actor": {"Type": "Scale", "IsActive": true, "Time": 0.25, "IsOnce": true,
///              "TweenType": "easeOutBack", "From": [1, 1, 1, 0], "To": [1.15, 1.15, 1, 0]}}
///
/// Lifecycle: first run plays forward when IsAutoPlay; so does every later activation once it
/// has played; deactivation removes every running tween of the object's transform. Timing is
/// game time. Main thread only.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/chain_tween.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui_event.h"

namespace mk {

enum class ActingType : int32_t { Scale = 0, Rotation = 1, Position = 2, Color = 3 };
enum class ActorLoopType : int32_t { PingPong = 0, StartOver = 1 };

/// How an Actor plays (scene data; the component starts with an empty record).
struct ActorSettings {
    bool IsActive = false;    ///< acting allowed at all
    bool IsActing = false;    ///< set while a position ping-pong runs
    float Time = 0.f;         ///< seconds of one run
    float DelayTime = 0.f;    ///< seconds before it starts
    int32_t TweenCount = 0;   ///< runs / trips of a counted loop
    bool IsAutoPlay = false;
    bool IsLoop = false;      ///< loop without end
    bool IsOnce = false;      ///< play a single time
    EaseType TweenType = EaseType::linear;
    ActorLoopType LoopType = ActorLoopType::PingPong;
    /// Start and end: x, y, z (scale, Euler degrees, or screen fractions for positions) and w
    /// (the alpha of a canvas-group fade); colours as r, g, b, a.
    Vec4 From, To;
};

/// The local position that puts a UI element's pivot at a screen point given as fractions of
/// the screen width and height (z kept); for an object outside a canvas, (x, y) as they are.
/// The element itself is left where it was.
Vec3 localAtScreenFraction(GameObject& element, Vec2 fraction);

class Actor : public Component {
public:
    std::string_view typeName() const override { return "Actor"; }

    // --- fields (scene data) ---
    ActingType Type = ActingType::Scale;
    ActorSettings ActorData;
    UiEvent<> OnStart;  ///< fired when an acting starts
    UiEvent<> OnStop;   ///< fired when it ends

    void start() override;
    void onEnable() override;
    void onDisable() override;

    /// Plays the acting of Type forward (nothing unless ActorData.IsActive).
    void PerformActing();
    /// Plays it back toward From (nothing unless ActorData.IsActive).
    void PerformReverseActing();
    /// Places the object at from at once and moves it to to over time seconds after delay,
    /// once, with ease; fires OnStop at the end. UI elements (with a RectTransform) take screen
    /// pixels, other objects world positions. Ignores ActorData.
    void DoPositionTween(Vec3 from, Vec3 to, float time, float delay, EaseType ease);

    bool firstRunPending() const { return onFirstRun_; }

private:
    ChainTween act(bool forward);
    ChainTween scaleActing(bool forward);
    ChainTween rotationActing(bool forward);
    ChainTween positionActing(bool forward);
    ChainTween colorActing(bool forward);
    /// The local position that puts the element at a screen point (screen fractions for UI).
    Vec3 localAtScreenFraction(Vec4 fraction);
    ChainTween timed(ChainTween t) const;
    void stopped();

    bool onFirstRun_ = true;
};

}  // namespace mk
