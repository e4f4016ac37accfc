#pragma once
/// Small components for frame animations, fades and simple switches, placed by scene data:
///
///   SpriteAnimation  plays `sprites` on the Image of its object, each held frameDuration
///                    seconds: once (ending on the last frame), looping (frames 1..n-1 again and
///                    again) or back and forth (1..n-1, then n-2..0). Frame 0 is what the image
///                    shows already. With automaticDestroy the component goes after
///                    destructionDelay seconds and the image keeps its last frame.
///   fade             fades `img` from opaque white to transparent over one second of game
///                    time, and ends fully clear however long its last frame was.
///   TurnAnimOn       holds the object's Animator off for the first 2 seconds of play (for good
///                    when the game is not playing, as in a menu).
///   StopAnim         stops the Animator and removes the object 5 seconds after `Enemy` went
///                    inactive.
///   Trunoff          a button handler (pupup) that clicks and closes the panel `PopUp`.
///
///   {"SpriteAnimation": {"sprites": ["hand_up", "hand_down"], "frameDuration": 0.4,
///                        "loopType": "loop"}}
///
/// All waits are game time: at time scale 0 everything stands still. A SpriteAnimation with no
/// sprites, or a looping one with fewer than two, is reported once in the log and shows what it
/// has without looping. Main thread only.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/param_tween.h"
#include "engine/ui/image.h"

namespace mk {

class SpriteAnimation : public Component {
public:
    std::string_view typeName() const override { return "SpriteAnimation"; }

    std::vector<Sprite> sprites;
    float frameDuration = 0.f;
    LoopType loopType = LoopType::none;
    bool isStartOnAwake = true;
    bool automaticDestroy = false;
    float destructionDelay = 5.f;
    Ref<Image> ThisImage;  ///< the Image on the same object (taken at creation)

    void awake() override;
    void start() override;
    /// Starts the frame routine (it restarts itself for loops).
    void StartAnimation();

    /// Index of the frame shown last (0 until the first step).
    int frame() const { return frame_; }

private:
    Routine run();
    void show(int i);
    int frame_ = 0;
};

class fade : public Component {
public:
    std::string_view typeName() const override { return "fade"; }

    Ref<Image> img;

    void start() override;
    void update() override;

    /// The fading value (1 at the start, below 0 once done).
    float alpha() const { return a_; }

private:
    void set();
    float a_ = 1.f;
    bool running_ = false;
};

class TurnAnimOn : public Component {
public:
    std::string_view typeName() const override { return "TurnAnimOn"; }
    void start() override;

private:
    Routine enableLater();
};

class StopAnim : public Component {
public:
    std::string_view typeName() const override { return "StopAnim"; }

    Ref<GameObject> Enemy;

    void update() override;

private:
    bool acted_ = false;
};

class Trunoff : public Component {
public:
    std::string_view typeName() const override { return "Trunoff"; }

    Ref<GameObject> PopUp;

    void pupup();
};

}  // namespace mk
