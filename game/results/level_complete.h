#pragma once
/// The result screens of a won mission: LevelComplete in the Sniper scene, LevelCompleteAssault
/// in the Assault scene. The two are twins and differ only in the unlock key (LEVEL_Sniper /
/// LEVEL_Assault, which also bounds the score sum) and in how long the message panel stays
/// before the results panel (6 / 8 seconds of game time).
///
/// On every activation the screen records the win: one play-health point, the countdown
/// stopped, the next mission unlocked when the won one is the highest unlocked (or above), the
/// best stars and best seconds left of the mission (only when better), the elapsed time, the
/// total score (stars × seconds left over every unlocked mission) and the coins (500 per enemy,
/// on every win). On its first activation, when the status is SUCCESS, it shows the message
/// panel `Des`, then the results panel `MainScreen` together with an interstitial.
/// Continue goes back to the menu scene with status SELECTION, which opens the level selection.
///
/// Additions to the stored progress saturate at 2147483647 instead of wrapping; a stored unlock
/// value beyond the missions a mode has only sums the missions that exist. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/ui_screen.h"

namespace mk {

class GameObject;
class Preferences;
class Text;

/// The part both result screens share.
class LevelCompleteScreen : public UIScreen {
public:
    // --- fields (scene data) ---
    Ref<Text> completionTime;  ///< the elapsed time, mm:ss
    Ref<Text> scoreUI;         ///< the total score
    Ref<Text> coinsUI;         ///< the coins this win pays
    Ref<GameObject> MainScreen;  ///< the results panel (time, score, coins, Continue)
    Ref<GameObject> Des;         ///< the mission-complete message panel shown first

    /// Missions a mode has: the score sum goes no further, whatever the stored unlock says.
    static constexpr int32_t kMissionsPerMode = 36;

    /// Creation step: the transition, then the message routine.
    void awake() override;
    /// Activation step: the base's, then the result steps.
    void onEnable() override;

    /// Message panel, wait, results panel and an interstitial (only when the status is SUCCESS).
    Routine LevelCompleteText();
    /// Continue: click, status SELECTION, time scale 1, load "Menu".
    void OnContinueButton();

    /// The mode's unlock key and the message panel's seconds.
    virtual std::string_view unlockKey() const = 0;
    virtual double messageSeconds() const = 0;

    /// The elapsed-time text of a time limit and the seconds left: mm:ss of the limit minus the
    /// seconds left, taken to the millisecond, fraction cut off, whole hours dropped (3725 s
    /// gives 02:05). A negative elapsed time (a win within the 30 s a revive adds) keeps its
    /// sign: -00:12.
    static std::string elapsedText(float levelTime, float remaining);

    /// The score last written (tests).
    int32_t totalScoreShown() const { return totalScore; }

private:
    void recordWin();

    int32_t totalScore = 0;
};

class LevelComplete final : public LevelCompleteScreen {
public:
    std::string_view typeName() const override { return "LevelComplete"; }
    std::string_view unlockKey() const override;
    double messageSeconds() const override { return 6.0; }
};

class LevelCompleteAssault final : public LevelCompleteScreen {
public:
    std::string_view typeName() const override { return "LevelCompleteAssault"; }
    std::string_view unlockKey() const override;
    double messageSeconds() const override { return 8.0; }
};

}  // namespace mk
