/*
 * Runs the hint hands as one routine whose progress is kept in step_, so a sequence stopped by
 * hiding can be started again.
 */
#include "game/mission/how_to_play_script.h"

#include "engine/core/game_object.h"

namespace mk {

namespace {

void show(const Ref<GameObject>& hand, bool on) {
    if (GameObject* g = hand.get()) g->setActive(on);
}

}  // namespace

void HowToPlayScript::start() {
    started_ = true;
    startRoutine(group1());
}

void HowToPlayScript::onEnable() {
    // Before the first run start launches the routine itself; without the started_ test two could
    // run at once.
    if (started_ && step_ < 4) startRoutine(group1());
}

void HowToPlayScript::onDisable() {
    for (const Ref<GameObject>* hand : {&hand1, &hand2, &hand3}) show(*hand, false);
}

Routine HowToPlayScript::group1() {
    if (step_ == 0) {
        co_await waitSeconds(1);
        step_ = 1;
    }
    const Ref<GameObject>* hands[] = {&hand1, &hand2, &hand3};
    constexpr double kShown[] = {3, 4, 5};
    while (step_ >= 1 && step_ <= 3) {
        const Ref<GameObject>& hand = *hands[step_ - 1];
        show(hand, true);
        co_await waitSeconds(kShown[step_ - 1]);
        show(hand, false);
        // Counted only after the wait, so a hand hidden part way gets its full time again.
        ++step_;
    }
    gameObject().setActive(false);
}

}  // namespace mk
