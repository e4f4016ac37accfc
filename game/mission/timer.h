#pragma once
/// The mission countdown: seconds left, counted down once per second of game time and shown
/// as mm:ss in a HUD text. Reaching exactly 0 while the mission is played starts the level
/// controller's game-over routine.
///
/// The countdown routine belongs to the mission, not to the HUD it is shown on: StartCountdown
/// runs it on the level controller (falling back to the timer's own object), so hiding the HUD
/// for the pause screen does not stop it. At most one countdown runs; starting it while one
/// runs lets the running one go on from the new RemainingTime. Main thread only.

#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/mission_seams.h"

namespace mk {

class Text;

class Timer : public MissionClock {
public:
    std::string_view typeName() const override { return "Timer"; }

    // --- fields ---
    float RemainingTime = 0;  ///< seconds left
    Ref<Text> GUITimer;       ///< where the time is shown (the text on the same object)
    // IsPause (MissionClock): while set, a completed step does not subtract

    /// Creation step: GameManager::TIMER := this; GUITimer := the text on this object.
    void awake() override;
    /// The current scene's countdown (GameManager::TIMER), or nullptr.
    static Timer* current();

    /// The countdown routine (see the header comment for the one-routine rule).
    Routine StartTime();
    /// Starts StartTime() on the mission's level controller (or on this object without one).
    void StartCountdown();
    /// Ends the running countdown (the result screens stop it when shown).
    void StopCountdown();
    /// True while a countdown routine runs.
    bool running() const { return running_; }

    /// mm:ss of a number of seconds: fraction dropped, whole hours not shown (3725 -> "02:05");
    /// a negative time shows as "00:00".
    static std::string format(float seconds);
    /// The text last written by the countdown ("" before its first step).
    const std::string& shownText() const { return shown_; }

private:
    void show(const std::string& text);

    bool running_ = false;
    std::string shown_;
    Ref<Component> owner_;   // the component the running routine belongs to
    RoutineHandle handle_;
};

}  // namespace mk
