#include "game/results/level_complete.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/core/app_constants.h"
#include "game/core/game_manager.h"
#include "game/core/stored_sum.h"
#include "game/mission/timer.h"
#include "game/results/ads_manager.h"
#include "game/results/mission_in_play.h"

namespace mk {

namespace {
// A mission's preference key, as AppConstants::key spells it ("LEVEL_STARS7"), kept in place:
// the score sums every mission's keys in the winning frame.
class MissionKey {
public:
    MissionKey(std::string_view prefix, int32_t n) {
        if (prefix.size() + 12 > sizeof buf_) {
            long_ = AppConstants::key(prefix, n);
            view_ = long_;
            return;
        }
        std::copy(prefix.begin(), prefix.end(), buf_);
        char* end = std::to_chars(buf_ + prefix.size(), buf_ + sizeof buf_, n).ptr;
        view_ = std::string_view(buf_, static_cast<size_t>(end - buf_));
    }
    MissionKey(const MissionKey&) = delete;
    operator std::string_view() const { return view_; }

private:
    char buf_[48];
    std::string long_;
    std::string_view view_;
};
}  // namespace

std::string_view LevelComplete::unlockKey() const { return AppConstants::LEVEL_Sniper; }
std::string_view LevelCompleteAssault::unlockKey() const { return AppConstants::LEVEL_Assault; }

std::string LevelCompleteScreen::elapsedText(float levelTime, float remaining) {
    // The difference in single precision, as the countdown keeps its seconds, then widened.
    const float e = levelTime - remaining;
    const double d = static_cast<double>(e);
    if (!std::isfinite(d) || std::fabs(d) > 9.0e15) return "00:00";
    // To the nearest millisecond (halves away from zero), then whole seconds only.
    const long long ms = std::llround(d * 1000.0);
    const long long whole = std::llabs(ms) / 1000;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%02lld:%02lld", ms < 0 ? "-" : "", (whole / 60) % 60, whole % 60);
    return buf;
}

void LevelCompleteScreen::awake() {
    UIScreen::awake();
    startRoutine(LevelCompleteText());
}

void LevelCompleteScreen::onEnable() {
    UIScreen::onEnable();
    recordWin();
}

Routine LevelCompleteScreen::LevelCompleteText() {
    if (GameManager::status() != GAME_STATUS::SUCCESS) co_return;
    Ref<LevelCompleteScreen> self(this);
    if (GameObject* d = Des.get()) d->setActive(true);
    if (GameObject* m = MainScreen.get()) m->setActive(false);
    co_await waitSeconds(messageSeconds());
    if (!self) co_return;
    if (GameObject* d = Des.get()) d->setActive(false);
    if (GameObject* m = MainScreen.get()) m->setActive(true);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialVideoAd();
}

void LevelCompleteScreen::recordWin() {
    Preferences& prefs = gameObject().engine().prefs();
    GameManager* gm = GameManager::Instance();
    const int32_t current = gm ? gm->currentLevel : 1;

    addStored(prefs, AppConstants::GamePlayHealth, 1);

    Timer* timer = timerInPlay();
    if (timer) timer->StopCountdown();

    // Unlock: the stored value plus one, not the won mission plus one.
    const int32_t unlocked = prefs.getInt(unlockKey());
    if (current >= unlocked) prefs.setInt(unlockKey(), saturatingAdd(unlocked, 1));

    // Best results only: a worse or equal replay leaves them.
    const MissionKey starsKey(AppConstants::LEVEL_STARS, current);
    const MissionKey timeKey(AppConstants::LEVEL_REMAINING_TIME, current);
    if (gm && gm->levelStars > prefs.getInt(starsKey)) prefs.setInt(starsKey, gm->levelStars);
    if (gm && gm->levelRemainingTime > prefs.getInt(timeKey)) prefs.setInt(timeKey, gm->levelRemainingTime);

    const Level* level = levelInPlay();
    if (Text* t = completionTime.get())
        t->text = elapsedText(level ? level->LevelTime : 0.f, timer ? timer->RemainingTime : 0.f);

    // The score: stars × seconds left over every mission up to the unlock value (after the
    // unlock above). The sum starts afresh each time so a second showing cannot double it.
    const int32_t bound = prefs.getInt(unlockKey());
    if (bound > kMissionsPerMode)
        Log::warn("LevelComplete: stored " + std::string(unlockKey()) + " " + std::to_string(bound) +
                  " is beyond the " + std::to_string(kMissionsPerMode) + " missions; the score sums those");
    int64_t sum = 0;
    for (int32_t n = 1; n <= std::min(bound, kMissionsPerMode); ++n)
        sum += static_cast<int64_t>(prefs.getInt(MissionKey(AppConstants::LEVEL_STARS, n))) *
               prefs.getInt(MissionKey(AppConstants::LEVEL_REMAINING_TIME, n));
    totalScore = saturatingAdd(0, sum);
    prefs.setInt(AppConstants::SCORES, totalScore);
    if (Text* t = scoreUI.get()) t->text = std::to_string(totalScore);

    // Coins on every win, replays included.
    const int32_t reward = saturatingAdd(0, 500LL * (level ? level->TotalEnemies : 0));
    if (Text* t = coinsUI.get()) t->text = std::to_string(reward);
    addStored(prefs, AppConstants::TOTAL_STARS, reward);
}

void LevelCompleteScreen::OnContinueButton() {
    GameManager::playButtonSound();
    GameManager::setStatus(GAME_STATUS::SELECTION);
    Engine& e = gameObject().engine();
    e.setTimeScale(1.f);
    e.scenes().loadScene("Menu");
}

}  // namespace mk
