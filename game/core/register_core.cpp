/*
 * Enters the core components into the type registry, which lets scene data set their fields and
 * call their methods by name. registerCore is the entry point: it registers the enums' value names
 * and the button click sound, then the component types, then the console commands. The ease names
 * and the click are added only where the registries have none yet.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/data/asset_registry.h"
#include "engine/data/type_builder.h"
#include "engine/tween/ease.h"
#include "game/core/game_manager.h"
#include "game/core/init_preferences.h"
#include "game/core/player.h"
#include "game/core/options.h"
#include "game/core/screen_console.h"
#include "game/core/t_basic_algo.h"
#include "game/core/ui_manager.h"
#include "game/core/ui_screen.h"
#include "game/game.h"

namespace mk::game {

namespace {

void registerEnums() {
    // The numbers are written out by hand here and in the tables below, so each must follow its
    // enum's declaration when that changes.
    registerEnum<GAME_STATUS>("GAME_STATUS", {{"BEGIN", 0},
                                              {"GAME_OVER", 1},
                                              {"SUCCESS", 2},
                                              {"PAUSE", 3},
                                              {"GAME_PLAY", 4},
                                              {"SELECTION", 5}});
    registerEnum<GAME_MODE>("GAME_MODE", {{"Sniper", 0}, {"Assault", 1}});
    // A word shared with another enum can have another number: GAME_PLAY is 2 here but 4 in
    // GAME_STATUS, so numbers must not be carried from one to the other.
    registerEnum<SCREEN_NAME>("SCREEN_NAME", {{"MAIN_MENU", 0},
                                              {"SELECTION_MENU", 1},
                                              {"GAME_PLAY", 2},
                                              {"PAUSE", 3},
                                              {"GAME_OVER", 4},
                                              {"LEVEL_COMPLETE", 5},
                                              {"LEVEL_SELECTION", 6},
                                              {"SETTINGS", 7},
                                              {"LOADING", 8},
                                              {"MODE_SELECTION", 9},
                                              {"CAR_SELECTION", 10}});
    // t_BasicAlgo::UpdateToValue switches on these values: SCALE in the data becomes 2 and the
    // tween then drives the local scale.
    registerEnum<t_TYPE>("t_TYPE", {{"TRANSLATE", 0}, {"ROTATE", 1}, {"SCALE", 2}});
    // The tween module owns the curve names; register them here only if nobody did, so a
    // transition's "easeType" can be written by name.
    if (!TypeRegistry::global().findEnum(typeid(EaseType))) {
        EnumInfo& e = TypeRegistry::global().addEnum("EaseType", typeid(EaseType));
        // Counts on the curves being numbered without gaps from 0 to punch. A curve added after
        // punch would get no name here.
        for (int i = 0; i <= static_cast<int>(EaseType::punch); ++i)
            e.values.emplace_back(std::string(easeName(static_cast<EaseType>(i))), i);
    }
}

// The click every button plays (GameManager.buttonSound in the menu scene's data): a short
// falling blip with a tick of noise on top, made once at start-up.
void registerClickSound() {
    // A clip already held under this name stays in place, so a repeated call neither synthesizes
    // nor replaces it.
    if (AssetRegistry::global().find<const AudioClip>("ButtonClick")) return;
    Synth tick = Synth::noise(NoiseColor::White, 0.02f, 11).highPass(2500).decay(0.003f);
    Synth blip = Synth::tone(Waveform::Sine, 1700, 900, 0.06f).fadeIn(0.002f).decay(0.015f);
    // The level is set after the mix, so it covers both sounds together; set earlier, adding the
    // tick would shift it again.
    AudioClipPtr clip = blip.mix(tick, 0.35f).normalize(0.6f).toClip("ButtonClick");
    // The registry keeps assets by their plain type; sources hold clips as const.
    AssetRegistry::global().add<AudioClip>("ButtonClick", std::const_pointer_cast<AudioClip>(clip));
}

}  // namespace

// Registers the core components with the data registry.
void registerCore() {
    registerEnums();
    registerClickSound();

    // The quoted names are the link to the data, so renaming a member is harmless as long as its
    // string stays the same.
    registerType<GameManager>("GameManager")
        .field("currentLevel", &GameManager::currentLevel)
        .field("interstitialAdCounter", &GameManager::interstitialAdCounter)
        .field("levelRemainingTime", &GameManager::levelRemainingTime)
        .field("isInstructionsShown", &GameManager::isInstructionsShown)
        .field("gameStatus", &GameManager::gameStatus)
        .field("isSound", &GameManager::isSound)
        .field("levelStars", &GameManager::levelStars)
        .field("isReadyToFinish", &GameManager::isReadyToFinish)
        .field("GameMode", &GameManager::GameMode)
        .field("selectedGun", &GameManager::selectedGun)
        .field("adShownOnLevelSelection", &GameManager::adShownOnLevelSelection)
        .field("mode", &GameManager::mode)
        .field("buttonSound", &GameManager::buttonSound)
        .method("OnRewardedVideoAdCompleted", &GameManager::OnRewardedVideoAdCompleted);

    registerType<InitPreferences>("InitPreferences");
    // No fields are listed because healthBar is handed over at run time by the combat code.
    registerType<Player>("Player");

    registerType<UIScreen>("UIScreen")
        .field("Name", &UIScreen::Name)
        .field("isTimeScaleSetZero", &UIScreen::isTimeScaleSetZero)
        .method("HideScreen", &UIScreen::HideScreen)
        .method("OnMenuButton", &UIScreen::OnMenuButton)
        .method("OnRestartButton", &UIScreen::OnRestartButton)
        .method("OnResumeButton", &UIScreen::OnResumeButton);

    // The name Show leads to ShowByNumber, so a caller going through the registry passes a
    // screen's number.
    registerType<UIManager>("UIManager")
        .field("UI_LIST", &UIManager::UI_LIST)
        .field("CurrentScreen", &UIManager::CurrentScreen)
        .field("LastScreen", &UIManager::LastScreen)
        .method("Show", &UIManager::ShowByNumber);

    // toValue serves both transitions, as the end of a show and the start of a hide. With the
    // defaults a screen slides in from x -2500 to 0 and leaves towards 2500. The running tween and
    // its generation are not registered, being state of the current transition.
    registerType<t_BasicAlgo>("t_BasicAlgo")
        .field("tweenType", &t_BasicAlgo::tweenType)
        .field("toValue", &t_BasicAlgo::toValue)
        .field("fromValue", &t_BasicAlgo::fromValue)
        .field("hideValue", &t_BasicAlgo::hideValue)
        .field("easeType", &t_BasicAlgo::easeType)
        .field("time", &t_BasicAlgo::time)
        .method("Show", &t_BasicAlgo::Show)
        .method("Hide", &t_BasicAlgo::Hide)
        .method("CallBack_Show", &t_BasicAlgo::CallBack_Show)
        .method("CallBack_Hide", &t_BasicAlgo::CallBack_Hide)
        .method("UpdateToValue", &t_BasicAlgo::UpdateToValue);

    registerScreenConsole();
    registerOptionsConsole();
}

}  // namespace mk::game
