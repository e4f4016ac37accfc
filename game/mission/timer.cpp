#include "game/mission/timer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/mission/game_controller.h"

namespace mk {

void Timer::awake() {
    GameManager::TIMER = Ref<MissionClock>(this);
    GUITimer = Ref<Text>(gameObject().getComponent<Text>());
}

Timer* Timer::current() { return dynamic_cast<Timer*>(GameManager::TIMER.get()); }

std::string Timer::format(float seconds) {
    // Whole seconds only; minutes wrap at the hour, as the HUD has room for two digits each.
    const double whole = seconds > 0 && std::isfinite(seconds) ? std::floor(seconds) : 0.0;
    const long long s = static_cast<long long>(std::fmod(whole, 3600.0));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", s / 60, s % 60);
    return buf;
}

void Timer::show(const std::string& text) {
    shown_ = text;
    if (Text* t = GUITimer.get()) t->text = text;
}

Routine Timer::StartTime() {
    // One countdown per mission: a second start leaves the running one to go on from the new
    // RemainingTime.
    if (running_) co_return;
    Ref<Timer> self(this);
    running_ = true;
    struct Clear {
        Ref<Timer> t;
        ~Clear() {
            if (Timer* p = t.get()) p->running_ = false;
        }
    } clear{self};

    if (!(RemainingTime > 0)) co_return;
    // Each second ends one second of game time after the last one was due, not after the frame
    // that ended it: on long frames the countdown would otherwise lose the overshoot every
    // second (at 5 frames a second, one second in ten).
    const TimeState& clock = gameObject().engine().time();
    double due = clock.time + 1.0;
    co_await waitSeconds(1.0);
    for (;;) {
        if (!self) co_return;
        if (!IsPause) RemainingTime -= 1.f;
        show(format(RemainingTime));
        if (RemainingTime == 0.f && GameManager::status() == GAME_STATUS::GAME_PLAY) {
            if (GameController* c = GameController::current()) c->startRoutine(c->GameOver());
        }
        if (!(RemainingTime > 0)) co_return;
        due += 1.0;
        co_await waitSeconds(due - clock.time);
    }
}

void Timer::StartCountdown() {
    if (running_) return;
    Component* owner = this;
    if (GameController* c = GameController::current(); c && c->gameObject().activeInHierarchy())
        owner = c;
    owner_ = Ref<Component>(owner);
    handle_ = owner->startRoutine(StartTime());
}

void Timer::StopCountdown() {
    if (Component* o = owner_.get()) o->stopRoutine(handle_);
    handle_ = {};
    owner_.reset();
}

}  // namespace mk
