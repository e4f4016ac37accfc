#pragma once
/// The weapon shop (SELECTION_MENU), between the level selection and the briefing.
///
/// Each mode has five guns bought strictly in order; the tier (1 to 5) is read from the mode's
/// gun keys at every activation (gun k owned when its key holds exactly 1; a combination that
/// is not 1..k owned with the rest not owned counts as tier 5). The tier becomes
/// GameManager.selectedGun, which the mission equips. Upgrading costs 10000 × the tier in coins
/// ("TOTAL_STARS"); at tier 5 a purchase still takes 50000 and changes nothing but the coins.
/// Starting a mission spends one play-health point ("GamePlayHealth") and opens the briefing;
/// at 0 or less the dialog says why and nothing is spent. A rewarded video, asked for through
/// the ad manager when the scene has one, pays 2000 coins and one point (GameManager routes the
/// reward here while the status is SELECTION). Stored sums saturate at 2147483647, and a second
/// purchase in the frame of a first one is ignored, so one press never pays twice.
///
/// Besides the texts the shop fills two power bars (the gun's and the mission's recommended
/// power), the price, the gun's caption and the mission's caption, and shows its lit showcase
/// (the turning gun model) while it is shown. In Assault mode the Sniper models are hidden too,
/// as both lines share one turntable. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/game_status.h"
#include "game/core/ui_screen.h"

namespace mk {

class Image;
class Text;

class SelectionMenu : public UIScreen {
public:
    std::string_view typeName() const override { return "SelectionMenu"; }

    static constexpr int32_t kTiers = 5;
    static constexpr int32_t kVideoCoins = 2000;

    // --- fields (scene data, except currentGun) ---
    std::vector<Ref<GameObject>> GunsSniper;   ///< entry k-1: the showcase model of Sniper gun k
    std::vector<Ref<GameObject>> GunsAssault;  ///< the same for Assault
    Ref<Text> coinsText;
    Ref<Text> GunPowerText;
    Ref<Text> LevelPowerText;
    Ref<GameObject> dialogue;                  ///< the message dialog; child 1 is its video offer
    Ref<Text> dialogueText;
    Ref<Text> PlayerGamePlayHealth;
    int32_t currentGun = 1;                    ///< the tier of the current mode
    Ref<GameObject> LevelDesScreen;            ///< the briefing, activated by a mission start
    // layout extras
    Ref<Image> GunPowerBar;                    ///< filled to the gun's power
    Ref<Image> LevelPowerBar;                  ///< filled to the recommended power
    Ref<Text> priceText;                       ///< the next purchase's price
    Ref<Text> gunText;                         ///< "SNIPER GUN 2 / 5"
    Ref<Text> missionText;                     ///< "MISSION 3  ·  CHAPTER 1"
    Ref<GameObject> Showcase;                  ///< the 3D showcase, on while the shop shows

    void onEnable() override;
    void onDisable() override;

    void OnBuyButton();
    void OnStartMissionButton();
    void OnRewardedVideoButton();
    void OnCloseDialogueButton();
    void OnBackButton();
    /// The reward of a watched video: +2000 coins, +1 play-health point, dialog hidden.
    void OnRewardedVideoCompletedShop();

    /// The tier the stored keys of mode give (see the header comment).
    static int32_t tierFromStore(Engine& engine, GAME_MODE mode);
    /// The price of the purchase made at tier (10000 × tier).
    static int32_t priceAt(int32_t tier) { return 10000 * tier; }
    /// "Gun Power : 20%" .. "Gun Power : MAX" for tiers 1..5 when the screen opens.
    static std::string powerText(int32_t tier);
    /// "Power Required : 20%" .. for missions 1..36; empty outside.
    static std::string requiredText(int32_t mission);

private:
    void say(const std::string& message, bool offerVideo);
    void showModel(const std::vector<Ref<GameObject>>& list, int32_t number, bool shown);
    void showTier();
    int64_t boughtInFrame_ = -1;
};

}  // namespace mk
