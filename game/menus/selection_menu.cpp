/*
 * Runs the screen where guns are upgraded and a mission is started. onEnable works out the owned
 * tier from the stored preferences, copies it to the GameManager and fills in the texts, bars and
 * gun model. Buying takes the price from the star balance, stores the next gun as owned and
 * redraws; starting a mission spends one health and opens the briefing. Coins, health and owned
 * guns live in Preferences and the texts are copies, so a handler that changes a balance writes
 * both. Refusals for lack of coins or health go through say, which then offers a video.
 */
#include "game/menus/selection_menu.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/app_constants.h"
#include "game/core/game_manager.h"
#include "game/core/stored_sum.h"
#include "game/menus/level_selection.h"
#include "game/menus/menu_calls.h"

namespace mk {

namespace {

constexpr const char* kNoMoney = "Not enough money. watch video to get some!";
constexpr const char* kUpgraded = "Upgrade Successful";
constexpr const char* kUpgradedAssault4 = "Upgrade Successfuld";
constexpr const char* kNoHealth = "Not Enought Health watch video to get one,or come back later";

// An unset reference is skipped, here and in fill, so a widget missing from the scene costs its
// display and nothing more.
void put(const Ref<Text>& t, const std::string& s) {
    if (Text* x = t.get()) x->text = s;
}

void fill(const Ref<Image>& bar, float amount) {
    if (Image* i = bar.get()) i->setFillAmount(amount);
}

GAME_MODE currentMode() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GameMode : GAME_MODE::Sniper;
}

std::string_view gunPrefix(GAME_MODE mode) {
    return mode == GAME_MODE::Sniper ? AppConstants::IS_LOCKED_GUN : AppConstants::ASSAULT_IS_LOCKED_GUN;
}

// The recommended power of a mission as a fraction: 1-7, 8-14, 15-21, 22-29, 30-36; 0 outside.
float requiredPower(int32_t mission) {
    if (mission < 1 || mission > kChapters * kMissionsPerChapter) return 0.f;
    // Bands of seven: mission 10 gives (10 - 1) / 7 + 1 = 2 and so 0.4. The next band, 22 to 29,
    // holds eight missions, so the formula stops at 21.
    if (mission <= 21) return 0.2f * static_cast<float>((mission - 1) / 7 + 1);
    return mission <= 29 ? 0.8f : 1.f;
}

}  // namespace

int32_t SelectionMenu::tierFromStore(Engine& engine, GAME_MODE mode) {
    const Preferences& p = engine.prefs();
    const std::string_view prefix = gunPrefix(mode);
    // Owned guns must be 1..k with none above; anything else (a gap, gun 1 missing) is tier 5.
    int32_t owned = 0;
    while (owned < kTiers && BoolPrefs::GetBool(p, AppConstants::key(prefix, owned + 1))) ++owned;
    for (int32_t k = owned + 1; k <= kTiers; ++k)
        if (BoolPrefs::GetBool(p, AppConstants::key(prefix, k))) return kTiers;
    return owned == 0 ? kTiers : owned;
}

std::string SelectionMenu::powerText(int32_t tier) {
    if (tier >= kTiers) return "Gun Power : MAX";
    return "Gun Power : " + std::to_string(20 * std::max(tier, 1)) + "%";
}

std::string SelectionMenu::requiredText(int32_t mission) {
    const float f = requiredPower(mission);
    if (f <= 0.f) return {};
    // Adding 0.5 rounds to the nearest whole, since the float fractions aren't exact and plain
    // truncation could show one percent less.
    return "Power Required : " + std::to_string(static_cast<int>(f * 100.f + 0.5f)) + "%";
}

void SelectionMenu::onEnable() {
    UIScreen::onEnable();
    GameManager::setStatus(GAME_STATUS::SELECTION);
    if (GameObject* s = Showcase.get()) s->setActive(true);
    currentGun = tierFromStore(gameObject().engine(), currentMode());
    // tierFromStore gives 1 to 5, so after this selectedGun isn't 0, the value
    // OnStartMissionButton refuses.
    if (GameManager* gm = GameManager::Instance()) gm->selectedGun = currentGun;
    put(GunPowerText, powerText(currentGun));
    GameManager* gm = GameManager::Instance();
    const int32_t mission = gm ? gm->currentLevel : 0;
    if (const std::string req = requiredText(mission); !req.empty()) {
        put(LevelPowerText, req);
        fill(LevelPowerBar, requiredPower(mission));
        put(missionText, "MISSION " + std::to_string(mission) + "  \u00b7  CHAPTER " +
                             std::to_string((mission - 1) / kMissionsPerChapter + 1));
    }
    showTier();
}

void SelectionMenu::onDisable() {
    if (GameObject* d = dialogue.get()) d->setActive(false);
    if (GameObject* s = Showcase.get()) s->setActive(false);
}

void SelectionMenu::showModel(const std::vector<Ref<GameObject>>& list, int32_t number, bool shown) {
    // Numbers start at 1, and a list shorter than the number of tiers is allowed: a number past
    // its end does nothing.
    if (number < 1 || static_cast<size_t>(number) > list.size()) return;
    if (GameObject* g = list[static_cast<size_t>(number - 1)].get()) g->setActive(shown);
}

// The model of the tier on, every other model off; the bar, price and caption to match.
void SelectionMenu::showTier() {
    const bool sniper = currentMode() == GAME_MODE::Sniper;
    const auto& mine = sniper ? GunsSniper : GunsAssault;
    const auto& other = sniper ? GunsAssault : GunsSniper;
    for (int32_t k = 1; k <= kTiers; ++k) {
        showModel(mine, k, k == currentGun);
        // The other mode's models are switched off too, as they may still be on from a visit in
        // that mode.
        showModel(other, k, false);
    }
    fill(GunPowerBar, 0.2f * static_cast<float>(std::clamp(currentGun, 1, kTiers)));
    put(priceText, std::to_string(priceAt(std::clamp(currentGun, 1, kTiers))));
    put(gunText, std::string(sniper ? "SNIPER" : "ASSAULT") + " GUN " + std::to_string(currentGun) + " / 5");
}

void SelectionMenu::say(const std::string& message, bool offerVideo) {
    put(dialogueText, message);
    GameObject* d = dialogue.get();
    if (!d) return;
    // The offer is found by position, as the dialogue's second child, so reordering the children
    // changes what is shown or hidden.
    if (GameObject* offer = d->child(1)) offer->setActive(offerVideo);
    d->setActive(true);
}

void SelectionMenu::OnBuyButton() {
    Engine& e = gameObject().engine();
    // Two presses landing in one frame (two fingers, a double dispatch) pay once.
    if (boughtInFrame_ == e.time().frameCount) return;
    Preferences& p = e.prefs();
    const int32_t tier = std::clamp(currentGun, 1, kTiers);
    const int32_t price = priceAt(tier);
    const int32_t balance = p.getInt(AppConstants::TOTAL_STARS);
    if (balance < price) {
        say(kNoMoney, true);
        return;
    }
    // Marked after the balance check, so a refused press doesn't use up the frame.
    boughtInFrame_ = e.time().frameCount;
    const GAME_MODE mode = currentMode();
    const int32_t next = tier < kTiers ? tier + 1 : kTiers;
    currentGun = next;
    if (tier < kTiers) {
        const auto& list = mode == GAME_MODE::Sniper ? GunsSniper : GunsAssault;
        showModel(list, tier, false);
        showModel(list, next, true);
    }
    put(coinsText, std::to_string(balance - price));
    addStored(p, AppConstants::TOTAL_STARS, -int64_t{price});
    // This key is what tierFromStore reads the next time the screen is enabled; currentGun alone
    // wouldn't outlast that.
    BoolPrefs::SetBool(p, AppConstants::key(gunPrefix(mode), next), true);
    say(mode != GAME_MODE::Sniper && next == 4 && tier == 3 ? kUpgradedAssault4 : kUpgraded, false);
    if (GameManager* gm = GameManager::Instance()) gm->selectedGun = next;
    put(GunPowerText, tier < kTiers ? powerText(next) : "Gun Power : 100%");
    showTier();
}

void SelectionMenu::OnStartMissionButton() {
    GameManager::playButtonSound();
    Preferences& p = gameObject().engine().prefs();
    const int32_t health = p.getInt(AppConstants::GamePlayHealth);
    // The checks for health, a gun and an open briefing come before the spend, so a refused start
    // costs nothing.
    if (health < 1) {
        say(kNoHealth, true);
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (gm && gm->selectedGun == 0) return;
    GameObject* briefing = LevelDesScreen.get();
    // A second start while the briefing is already open (a double tap) spends nothing more.
    if (briefing && briefing->activeSelf()) return;
    put(PlayerGamePlayHealth, std::to_string(health - 1));
    addStored(p, AppConstants::GamePlayHealth, -1);
    if (briefing) briefing->setActive(true);
}

void SelectionMenu::OnRewardedVideoButton() {
    GameManager::playButtonSound();
    // Asks for the video and grants nothing; the reward is paid in OnRewardedVideoCompletedShop.
    askAdsManager(gameObject().engine(), "ShowRewVideo");
}

void SelectionMenu::OnRewardedVideoCompletedShop() {
    Preferences& p = gameObject().engine().prefs();
    // The texts show the sums addStored returns. Coins and health are both paid, whichever
    // shortage opened the dialogue.
    put(coinsText, std::to_string(addStored(p, AppConstants::TOTAL_STARS, kVideoCoins)));
    put(PlayerGamePlayHealth, std::to_string(addStored(p, AppConstants::GamePlayHealth, 1)));
    if (GameObject* d = dialogue.get()) d->setActive(false);
}

void SelectionMenu::OnCloseDialogueButton() {
    GameManager::playButtonSound();
    if (GameObject* d = dialogue.get()) d->setActive(false);
}

void SelectionMenu::OnBackButton() {
    // The time scale belongs to the engine and not to this screen, so it's put back to normal
    // before the next screen is shown.
    gameObject().engine().setTimeScale(1.f);
    GameManager::playButtonSound();
    showScreen(SCREEN_NAME::LEVEL_SELECTION);
    askAdsManager(gameObject().engine(), "ShowInterstitialMobileAd");
}

}  // namespace mk
