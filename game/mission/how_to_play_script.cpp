#include "game/mission/how_to_play_script.h"

#include "engine/core/game_object.h"

namespace mk {

namespace {

void show(const Ref<GameObject>& hand, bool on) {
    if (GameObject* g = hand.get()) g->setActive(on);
}

}  // namespace

void HowToPlayScript::start() { startRoutine(group1()); }

Routine HowToPlayScript::group1() {
    co_await waitSeconds(1);
    show(hand1, true);
    co_await waitSeconds(3);
    show(hand1, false);
    show(hand2, true);
    co_await waitSeconds(4);
    show(hand2, false);
    show(hand3, true);
    co_await waitSeconds(5);
    show(hand3, false);
    gameObject().setActive(false);
}

}  // namespace mk
