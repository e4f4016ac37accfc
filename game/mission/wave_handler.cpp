#include "game/mission/wave_handler.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/canvas_popup.h"
#include "game/core/game_manager.h"
#include "game/core/reuse_pool.h"
#include "game/core/ui_manager.h"

namespace mk {

namespace {

bool playing() { return GameManager::status() == GAME_STATUS::GAME_PLAY; }

}  // namespace

void WaveHandler::check(int n, float wait, const std::vector<Ref<GameObject>>& group) const {
    const std::string who = "WaveHandler on '" + gameObject().path() + "': group " + std::to_string(n);
    if (group.empty()) {
        if (wait > 0.f) Log::warn(who + " has a delay of " + std::to_string(wait) + " s but no enemies; nothing is released");
        return;
    }
    size_t missing = 0;
    for (const auto& r : group) missing += r ? 0 : 1;
    if (missing > 0)
        Log::warn(who + " has " + std::to_string(missing) + " of " + std::to_string(group.size()) +
                  " enemies missing; the others are released");
}

void WaveHandler::prepare(const std::vector<Ref<GameObject>>& group) {
    for (const auto& r : group)
        if (GameObject* g = r.get(); g && !g->activeInHierarchy()) {
            g->awakeAhead();
            ReusePool::readyAhead(*g);  // its dead bodies and hit pop-ups
        }
}

void WaveHandler::start() {
    check(1, WaitTimeGroup1, EnemiesGroup1);
    check(2, WaitTimeGroup2, EnemiesGroup2);
    check(3, WaitTimeGroup3, EnemiesGroup3);
    // What a wave's start would build is built now, while the mission loads: the held-back
    // soldiers' bodies (they stay inactive until their release) and one of each banner.
    prepare(EnemiesGroup1);
    prepare(EnemiesGroup2);
    prepare(EnemiesGroup3);
    Engine& e = gameObject().engine();
    for (const TemplateRef* t : {&Wave1Object, &Wave2Object, &Wave3Object}) reserveOnCanvas(e, *t, 1);
    // The three run side by side; each delay counts from now.
    if (!EnemiesGroup1.empty()) startRoutine(group1());
    if (!EnemiesGroup2.empty()) startRoutine(group2());
    if (!EnemiesGroup3.empty()) startRoutine(group3());
}

GameObject* WaveHandler::banner(const TemplateRef& t) { return instantiateOnCanvas(gameObject().engine(), t); }

void WaveHandler::release(const std::vector<Ref<GameObject>>& group) {
    for (const auto& r : group)
        if (GameObject* g = r.get()) g->setActive(true);
}

Routine WaveHandler::group1() {
    if (!playing() || WaitTimeGroup1 <= 0.f) co_return;
    Wave1();
    co_await waitSeconds(WaitTimeGroup1);
    Wave2();
    release(EnemiesGroup1);
}

Routine WaveHandler::group2() {
    if (!playing() || WaitTimeGroup2 <= 0.f) co_return;
    co_await waitSeconds(WaitTimeGroup2);
    Wave3();
    release(EnemiesGroup2);
}

Routine WaveHandler::group3() {
    if (!playing() || WaitTimeGroup3 <= 0.f) co_return;
    co_await waitSeconds(WaitTimeGroup3);
    release(EnemiesGroup3);
    // Mission 1 ends with its third group, whatever the status is by then.
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->currentLevel != 1) co_return;
    gm->gameStatus = GAME_STATUS::SUCCESS;
    if (UIManager* ui = GameManager::UI.get()) ui->Show(SCREEN_NAME::LEVEL_COMPLETE);
}

}  // namespace mk
