/*
 * Handles the presses of the settings panel. Each menu handler first plays the button click, then
 * changes one setting and redraws the icon or label that shows it. Difficulty and controls are
 * numbers from 1 to 3 stepped by one shared helper, sound is a flag in the game manager, and music
 * is the audio system's pause state. Both exits lead to the main menu, and one of them also asks
 * for an ad.
 */
#include "game/menus/settings_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/menus/menu_calls.h"
#include "game/presentation/actor.h"

namespace mk {

namespace {

// Cycles 1, 2, 3 and back to 1. A number outside that range, such as 0 or 7, also goes to 1, so
// bad scene data recovers at the next press.
int32_t nextOf(int32_t n) { return n >= 3 || n < 1 ? 1 : n + 1; }

void setText(const Ref<Text>& t, const char* s) {
    if (Text* x = t.get()) x->text = s;
}

void setSprite(const Ref<Image>& i, const Sprite& s) {
    if (Image* x = i.get()) x->sprite = s;
}

}  // namespace

const char* SettingsMenu::modeLabel(int32_t n) {
    static const char* labels[] = {"EASY", "NORMAL", "HARD"};
    return labels[n >= 1 && n <= 3 ? n - 1 : 0];
}

const char* SettingsMenu::controllerLabel(int32_t n) {
    static const char* labels[] = {"ARCADE", "SINGLE", "Multiplayer"};
    return labels[n >= 1 && n <= 3 ? n - 1 : 0];
}

void SettingsMenu::start() {
    setText(controllerText, "ARCADE");
    setText(modeText, "EASY");
    setSprite(soundImage, onSprite);
    setSprite(musicImage, onSprite);
}

void SettingsMenu::OnSoundIndicatorButton() {
    GameManager::playButtonSound();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The flag flips first, so the icon and the mute below both follow the new value. Without a
    // manager the icon stays as it was.
    gm->isSound = !gm->isSound;
    setSprite(soundImage, gm->isSound ? onSprite : offSprite);
    if (AudioSource* click = gm->buttonSound.get()) click->mute = !gm->isSound;
}

void SettingsMenu::OnMusicIndicatorButton() {
    GameManager::playButtonSound();
    AudioSystem& audio = AudioSystem::of(gameObject().engine());
    // The audio system's own state decides the direction; the panel keeps no flag for music.
    if (audio.paused()) {
        audio.setPaused(false);
        setSprite(musicImage, onSprite);
    } else {
        setSprite(musicImage, offSprite);
        audio.setPaused(true);
    }
}

void SettingsMenu::OnModeIndicatorButton() {
    GameManager::playButtonSound();
    modeNumber = nextOf(modeNumber);
    setText(modeText, modeLabel(modeNumber));
    // GameController::start reads this number when a mission begins, so a change does not alter a
    // limit already set.
    if (GameManager* gm = GameManager::Instance()) gm->mode = modeNumber;
}

void SettingsMenu::OnControlsIndicatorButton() {
    GameManager::playButtonSound();
    controllerNumber = nextOf(controllerNumber);
    setText(controllerText, controllerLabel(controllerNumber));
}

void SettingsMenu::OnMenuButton() {
    GameManager::playButtonSound();
    showScreen(SCREEN_NAME::MAIN_MENU);
}

void SettingsMenu::OnBackButton() {
    GameManager::playButtonSound();
    showScreen(SCREEN_NAME::MAIN_MENU);
    askAdsManager(gameObject().engine(), "ShowInterstitialMobileAd");
}

void SettingButton::OnToggleSet(bool value) {
    Actor* a = ToggleButtonActor.get();
    if (!a) return;
    value ? a->PerformActing() : a->PerformReverseActing();
}

}  // namespace mk
