/*
 * Gives the data registry the name, base type, fields and callable methods of the results
 * components, all from one function. Each string stands beside a member pointer: the compiler
 * checks the pointer but not the spelling of the string, so a renamed member leaves its string as
 * it was. The shared result screen is registered ahead of the two types that name it as their
 * base.
 */
#include "engine/ads/ads_console.h"
#include "engine/data/type_builder.h"
#include "engine/data/ui_fields.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/results/ads_manager.h"
#include "game/results/game_over.h"
#include "game/results/level_complete.h"
#include "game/results/result_widgets.h"

namespace mk::game {


// Registers the results components with the data registry, and the ads console commands.
void registerResults() {
    // The twins share their fields and Continue; data binds Continue on the shared base, so
    // one template serves both scenes.
    registerType<LevelCompleteScreen>("LevelCompleteScreen")
        .base<UIScreen>()
        .field("completionTime", &LevelCompleteScreen::completionTime)
        .field("scoreUI", &LevelCompleteScreen::scoreUI)
        .field("coinsUI", &LevelCompleteScreen::coinsUI)
        .field("MainScreen", &LevelCompleteScreen::MainScreen)
        .field("Des", &LevelCompleteScreen::Des)
        .method("OnContinueButton", &LevelCompleteScreen::OnContinueButton);
    // The shared screen has pure virtual functions and cannot be instantiated; these two final
    // classes can. They add no fields, since they differ only in what unlockKey and messageSeconds
    // return.
    registerType<LevelComplete>("LevelComplete").base<LevelCompleteScreen>();
    registerType<LevelCompleteAssault>("LevelCompleteAssault").base<LevelCompleteScreen>();

    // The revive's health and extra seconds are compile-time constants, not fields, so data
    // registered here cannot tune them.
    registerType<GameOver>("GameOver")
        .base<UIScreen>()
        .field("healthSlider", &GameOver::healthSlider)
        .method("OnRewardedVideoButtonHealth", &GameOver::OnRewardedVideoButtonHealth)
        .method("OnRewardedVideoAdCompletedGameOverStop", &GameOver::OnRewardedVideoAdCompletedGameOverStop);

    // One filled and one empty sprite serve the whole row; the number of entries in stars sets the
    // highest grade it can show.
    registerType<StarGrade>("StarGrade")
        .field("stars", &StarGrade::stars)
        .field("filled", &StarGrade::filled)
        .field("empty", &StarGrade::empty);
    // The number to reach is not a field: it is read from the object's Text on activation.
    registerType<CountUpText>("CountUpText").field("duration", &CountUpText::duration);

    // ShowRewVideo and ShowInterstitialVideoAd also have direct C++ callers, the game over button
    // and the win message routine, so a change to either reaches beyond the data that binds them.
    registerType<AdsManager>("AdsManager")
        .field("AndroidInstID", &AdsManager::AndroidInstID)
        .field("AndroidBannerID", &AdsManager::AndroidBannerID)
        .field("AndroidRewardedID", &AdsManager::AndroidRewardedID)
        .field("AndroidAppID", &AdsManager::AndroidAppID)
        .field("VideoAdAppIdAndroid", &AdsManager::VideoAdAppIdAndroid)
        .field("requestTestDevices", &AdsManager::requestTestDevices)
        .field("requestKeywords", &AdsManager::requestKeywords)
        .field("requestGender", &AdsManager::requestGender)
        .field("requestBirthday", &AdsManager::requestBirthday)
        .field("requestChildDirected", &AdsManager::requestChildDirected)
        .field("requestExtras", &AdsManager::requestExtras)
        .field("simLoadDelay", &AdsManager::simLoadDelay)
        .field("simInterstitialSeconds", &AdsManager::simInterstitialSeconds)
        .field("simRewardedSeconds", &AdsManager::simRewardedSeconds)
        .method("ShowInterstitialMobileAd", &AdsManager::ShowInterstitialMobileAd)
        .method("ShowInterstitialVideoAd", &AdsManager::ShowInterstitialVideoAd)
        .method("ShowRewVideo", &AdsManager::ShowRewVideo)
        .method("ShowBanner", &AdsManager::ShowBanner)
        .method("HideBanner", &AdsManager::HideBanner)
        .method("RequestMobileAdsBoth", &AdsManager::RequestMobileAdsBoth);

    ads::registerAdsConsole();
}

}  // namespace mk::game
