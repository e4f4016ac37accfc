/*
 * Runs one mission from set-up to result. At the start it picks the level by the manager's mission
 * number, places the player, shortens the time limit by difficulty and starts the timer. Two
 * delayed routines end the mission as won or lost. Both act only while the status is GAME_PLAY and
 * then change it, so the first to get there decides the outcome.
 */
#include "game/mission/game_controller.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/game_manager.h"
#include "game/core/player.h"
#include "game/core/ui_manager.h"
#include "game/mission/level.h"
#include "game/mission/timer.h"

namespace mk {

// Drops the fraction; out-of-range or non-finite values (bad data) stay representable.
static int32_t wholeSeconds(float s) {
    if (!std::isfinite(s)) return 0;
    // Truncation goes towards zero: 12.9 gives 12 and -0.5 gives 0. The limits are compared as
    // double, which holds them exactly, because casting a value outside the range is undefined.
    const double w = std::trunc(static_cast<double>(s));
    if (w > 2147483647.0) return INT32_MAX;
    if (w < -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(w);
}

void GameController::awake() { GameManager::CONTROLLER = Ref<MissionControl>(this); }

GameController* GameController::current() {
    // Gives null when no controller is registered or the registered one is of another type, so
    // callers must check.
    return dynamic_cast<GameController*>(GameManager::CONTROLLER.get());
}

EnemyTally* GameController::levelInPlay() const { return currentLevel(); }

Level* GameController::currentLevel() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    // Missions count from 1 and the list from 0. Widening before the subtraction keeps even the
    // smallest stored number from overflowing, and the range check then rejects it.
    const long long index = static_cast<long long>(gm->currentLevel) - 1;
    if (index < 0 || index >= static_cast<long long>(levels.size())) return nullptr;
    return levels[static_cast<size_t>(index)].get();
}

float GameController::difficultyFactor(int32_t mode) {
    switch (mode) {
        case 2: return 2.f / 3.f;
        case 3: return 0.5f;
        default: return 1.f;
    }
}

// Walks down from 8 stars, losing one for each step not exceeded. With 45 s left of 100, the steps
// 70, 60 and 50 fail and 40 passes, giving 5. At 10 % or less, or with a limit of 0, the result is
// 1.
int32_t GameController::starsFor(float remaining, float limit) {
    // Seconds × 100 first, then the division: whole seconds give exact percentages, so 60 s of
    // 100 is exactly 60 % (dividing first would make it 60.000002 % and one star more).
    const double p = limit > 0 ? static_cast<double>(remaining) * 100.0 / limit : 0.0;
    // Strictly greater at each step: exactly 70 % is 7 stars.
    static constexpr double kSteps[] = {70, 60, 50, 40, 30, 20, 10};
    int32_t stars = 8;
    for (double s : kSteps) {
        if (p > s) return stars;
        --stars;
    }
    return 1;
}

void GameController::start() {
    GameManager* gm = GameManager::Instance();
    if (gm) {
        // The last mission's results are cleared even when the status check below stops the
        // set-up.
        gm->isReadyToFinish = false;
        gm->levelStars = 0;
        gm->levelRemainingTime = 0;
    }
    if (UIManager* ui = GameManager::UI.get()) ui->Show(SCREEN_NAME::GAME_PLAY);
    if (!gm || gm->gameStatus != GAME_STATUS::GAME_PLAY) return;

    Level* level = currentLevel();
    if (!level) {
        Log::warn("GameController: mission " + std::to_string(gm->currentLevel) +
                  " has no level in this scene (it has " + std::to_string(levels.size()) +
                  "); nothing is started");
        return;
    }
    level->gameObject().setActive(true);

    if (Player* p = GameManager::player.get(); p && level->playerSpawningPoint) {
        p->transform().setPosition(level->playerSpawningPoint->position());
        p->transform().setRotation(level->playerSpawningPoint->rotation());
    }

    // The difficulty shortens the limit itself, so everything that reads it agrees.
    level->LevelTime *= difficultyFactor(gm->mode);

    if (Timer* t = Timer::current()) {
        t->RemainingTime = level->LevelTime;
        t->StartCountdown();
    }
    started_ = true;
}

Routine GameController::CompleteLevel() {
    // Taken before the wait, because the controller may be destroyed during those two seconds; the
    // test after it then ends the routine before any member is used.
    Ref<GameController> self(this);
    co_await waitSeconds(2.0);
    if (!self) co_return;
    Player::setInputEnabled(false);
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->gameStatus != GAME_STATUS::GAME_PLAY) co_return;

    const Timer* timer = Timer::current();
    const Level* level = currentLevel();
    const float remaining = timer ? timer->RemainingTime : 0.f;
    // A missing timer or level counts as 0 here, which gives one star.
    gm->levelStars = starsFor(remaining, level ? level->LevelTime : 0.f);
    gm->levelRemainingTime = wholeSeconds(remaining);
    gm->gameStatus = GAME_STATUS::SUCCESS;
    if (UIManager* ui = GameManager::UI.get()) ui->Show(SCREEN_NAME::LEVEL_COMPLETE);
}

Routine GameController::GameOver() {
    Ref<GameController> self(this);
    co_await waitSeconds(2.0);
    if (!self) co_return;
    Player::setInputEnabled(false);
    GameManager* gm = GameManager::Instance();
    // If CompleteLevel got there first, the status is already SUCCESS and the win stands.
    if (!gm || gm->gameStatus != GAME_STATUS::GAME_PLAY) co_return;
    gm->gameStatus = GAME_STATUS::GAME_OVER;
    if (UIManager* ui = GameManager::UI.get()) ui->Show(SCREEN_NAME::GAME_OVER);
}

}  // namespace mk
