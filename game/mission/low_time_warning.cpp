/*
 * Pulses the clock's colour and size while the countdown is low and puts both back through stop.
 * update decides anew each frame whether the warning is on, and saves the text's colour on entry,
 * before the first tint, for stop to restore.
 */
#include "game/mission/low_time_warning.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/mission/timer.h"

namespace mk {

void LowTimeWarning::start() {
    if (!Clock) Clock = Ref<Text>(gameObject().getComponentInChildren<Text>());
    if (const Text* t = Clock.get()) calm_ = t->color;
}

void LowTimeWarning::update() {
    const Timer* timer = Timer::current();
    const bool on = timer && timer->running() && GameManager::status() == GAME_STATUS::GAME_PLAY &&
                    timer->RemainingTime > 0.f && timer->RemainingTime <= WarnSeconds;
    if (!on) {
        stop();
        return;
    }
    Text* t = Clock.get();
    if (!warning_) {
        warning_ = true;
        if (t) calm_ = t->color;
    }
    // A pulse of one beat per second of real time, so the pause of slow motion does not stop it.
    const double now = gameObject().engine().time().unscaledTime;
    // At a whole second beat is 1: WarnColor in full and scale 1.06. Half a second later it is 0:
    // the colour is 60 % of the way to calm_ and the scale is 1.
    const float beat = 0.5f + 0.5f * static_cast<float>(std::cos(now * 2.0 * 3.14159265358979));
    if (t) t->color = lerp(WarnColor, calm_, 0.6f * (1.f - beat));
    gameObject().transform().setLocalScale(Vec3{1.f, 1.f, 1.f} * (1.f + 0.06f * beat));
    // Rounded up, 9.2 s counts as 10. The first warned frame also plays the sound, as lastSecond_
    // is then -1.
    const auto second = static_cast<int32_t>(std::ceil(timer->RemainingTime));
    if (second != lastSecond_) {
        lastSecond_ = second;
        if (AudioSource* a = gameObject().getComponent<AudioSource>()) a->play();
    }
}

void LowTimeWarning::onDisable() { stop(); }

void LowTimeWarning::stop() {
    // update calls this every frame outside the window; returning here leaves colour and scale
    // alone unless a warning was showing.
    if (!warning_) return;
    warning_ = false;
    lastSecond_ = -1;
    if (Text* t = Clock.get()) t->color = calm_;
    gameObject().transform().setLocalScale({1, 1, 1});
}

}  // namespace mk
