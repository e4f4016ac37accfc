#pragma once
/// The level selection (LEVEL_SELECTION): a chapter panel with three chapters of twelve
/// missions per mode, each chapter's grid of mission buttons, and Play.
///
/// Progress comes from "LEVEL_Sniper" / "LEVEL_Assault" (the highest unlocked mission): mission
/// n is open when the mode's value is n or more; chapter 2's lock icon goes at 13, chapter 3's at
/// 25. A stored value below 1 counts as 1 (mission 1 is always open: the first run writes 1, so
/// less is a damaged store) and one above 37 as 37, so no stored number locks the player out.
/// Clicking an open mission makes it the current one and enlarges its button (1 s scale tween,
/// exponential ease-out); Play then leads to the weapon shop, or, while the scene has none, to
/// the loading screen with gun 1. Mission buttons are named with their number and carry a
/// LevelItem (Sniper) or LevelItemsAssault whose child 1 is the lock icon. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/core/game_status.h"
#include "game/core/ui_screen.h"

namespace mk {

class Engine;

/// Missions per chapter and chapters per mode.
inline constexpr int kMissionsPerChapter = 12;
inline constexpr int kChapters = 3;

/// The mode's unlock value as the screens use it: the stored value held to 1..37.
int32_t unlockedLevel(Engine& engine, GAME_MODE mode);

class LevelSelection : public UIScreen {
public:
    std::string_view typeName() const override { return "LevelSelection"; }

    /// The resting and the chosen mission button's scale.
    static constexpr Vec3 kNormalScale{0.7000431f, 0.7638571f, 1.120069f};
    static constexpr Vec3 kSelectedScale{0.9648761f, 1.052832f, 1.543803f};

    // --- fields (scene data) ---
    std::vector<Ref<GameObject>> levelsSniper;     ///< entry n-1: the button of Sniper mission n
    std::vector<Ref<GameObject>> levelsAssault;    ///< the same for Assault
    std::vector<Ref<GameObject>> SniperChapters;   ///< the three Sniper grids
    std::vector<Ref<GameObject>> AssaultChapters;  ///< the three Assault grids
    std::vector<Ref<GameObject>> ScreenObjects;    ///< [0] chapter panel, [1] Sniper grids, [2] Assault grids
    std::vector<Ref<GameObject>> ChaptersLocks;    ///< lock icons of chapters 2 and 3
    Ref<GameObject> playButton;
    /// The screen's titles ("SNIPER MISSIONS", "ASSAULT MISSIONS"); the current mode's shows.
    Ref<GameObject> SniperTitle;
    Ref<GameObject> AssaultTitle;
    int32_t previousLevel = 0;                     ///< the enlarged mission's number, 0: none

    /// Creation: the mode goes back to Sniper, except on the way back from a mission's result
    /// (status SELECTION), where the mode just played stays, so CONTINUE after an Assault
    /// mission leads to the Assault missions.
    void awake() override;
    /// Activation: every grid hidden, the current mode's title and chapter locks.
    void onEnable() override;
    /// Deactivation: back to the chapter panel, Play hidden.
    void onDisable() override;

    void OnChapter1Button() { openChapter(1); }
    void OnChapter2Button() { openChapter(2); }
    void OnChapter3Button() { openChapter(3); }
    void OnLevelButton(int level) { chooseLevel(level, GAME_MODE::Sniper); }
    void OnLevelButtonAssault(int level) { chooseLevel(level, GAME_MODE::Assault); }
    void OnPlayButton();
    void OnBackButton();

private:
    void openChapter(int c);
    void chooseLevel(int level, GAME_MODE mode);
    void hideGrids();
    void setPlayShown(bool shown);
};

/// The lock icon of a Sniper mission button, refreshed at every activation.
class LevelItem : public Component {
public:
    std::string_view typeName() const override { return "LevelItem"; }
    int32_t level = 0;  ///< the mission number (the button's name)
    void awake() override;
    void onEnable() override;
};

/// The lock icon of an Assault mission button, set once when it first runs.
class LevelItemsAssault : public Component {
public:
    std::string_view typeName() const override { return "LevelItemsAssault"; }
    int32_t level = 0;
    void awake() override;
    void start() override;
};

/// The mission number in a button's name ("12" → 12); 0 when the name is not a number.
int32_t levelFromName(const GameObject& button);
/// Shows the button's lock icon (child 1) exactly when its mission is above the mode's unlock.
void refreshLock(GameObject& button, int32_t level, GAME_MODE mode);

}  // namespace mk
