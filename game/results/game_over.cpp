/*
 * Moves the mission into its game-over state when the screen first runs, and back to play when the
 * revive handler is called. The button handler grants nothing itself: it only asks AdsManager for
 * the video, and the revive is a separate entry point.
 */
#include "game/results/game_over.h"

#include "engine/core/engine.h"
#include "engine/ui/slider.h"
#include "game/core/game_manager.h"
#include "game/core/player.h"
#include "game/core/ui_manager.h"
#include "game/mission/timer.h"
#include "game/results/ads_manager.h"
#include "game/results/mission_in_play.h"

namespace mk {

void GameOver::start() {
    UIScreen::onEnable();
    GameManager::isVideoShown = false;
    GameManager::setStatus(GAME_STATUS::GAME_OVER);
}

void GameOver::OnRewardedVideoButtonHealth() {
    GameManager::playButtonSound();
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewVideo();
}

void GameOver::OnRewardedVideoAdCompletedGameOverStop() {
    gameObject().engine().setTimeScale(1.f);
    if (Slider* s = healthSlider.get()) s->setValue(s->value() + kReviveHealth);
    GameManager::isVideoShown = true;
    if (Timer* t = timerInPlay()) {
        const Level* level = levelInPlay();
        // The limit replaces whatever time was left: a 120 s mission resumes with 150 s. With no
        // Level in play only the 30 extra seconds remain.
        t->RemainingTime = (level ? level->LevelTime : 0.f) + kReviveExtraSeconds;
        t->StartCountdown();  // one countdown: a running one goes on from the new value
    }
    GameManager::setStatus(GAME_STATUS::GAME_PLAY);
    if (UIManager* ui = GameManager::UI.get()) ui->Show(SCREEN_NAME::GAME_PLAY);
    Player::setInputEnabled(true);
    gameObject().setActive(false);
}

}  // namespace mk
