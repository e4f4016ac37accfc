/*
 * Pauses the mission when focus is lost or the pause key goes down, and mutes the sound while
 * focus is away. update compares the input's focus with focused_ and acts only on a change;
 * muting_ records that the mute is this component's own, so focusBack lifts no other. Getting
 * focus back restores the sound but leaves the mission paused.
 */
#include "game/mission/mission_focus.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "game/core/game_manager.h"
#include "game/core/options.h"
#include "game/core/ui_manager.h"
#include "game/mission/game_play_ui.h"

namespace mk {

namespace {

void pauseMission() {
    if (GamePlayUI* hud = GamePlayUI::current()) hud->OnPauseButton();
}

}  // namespace

void MissionFocus::update() {
    const Input& in = Input::current();
    if (in.hasFocus() != focused_) {
        focused_ = in.hasFocus();
        if (focused_) focusBack();
        else focusLost();
    }
    if (!in.keyDown(PlayerOptions::of(gameObject().engine()).text("keyPause"))) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Chosen by status, the same key pauses and resumes; in other states it does nothing.
    if (gm->gameStatus == GAME_STATUS::GAME_PLAY) {
        pauseMission();
    } else if (gm->gameStatus == GAME_STATUS::PAUSE) {
        UIManager* ui = GameManager::UI.get();
        if (UIScreen* pause = ui ? ui->GetUI(SCREEN_NAME::PAUSE) : nullptr) pause->OnResumeButton();
    }
}

void MissionFocus::focusLost() {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->gameStatus == GAME_STATUS::GAME_PLAY) pauseMission();
    if (!MuteWithoutFocus) return;
    AudioSystem& audio = AudioSystem::of(gameObject().engine());
    // Sound the settings already switched off stays theirs to switch back on.
    if (!audio.paused()) {
        audio.setPaused(true);
        muting_ = true;
    }
}

void MissionFocus::focusBack() {
    if (!muting_) return;
    muting_ = false;
    AudioSystem::of(gameObject().engine()).setPaused(false);
}

void MissionFocus::onDisable() {
    // Leaving the mission (menu, restart) must not leave the sound switched off.
    focusBack();
    // If this is enabled again without focus, the next update sees a change and runs focusLost
    // anew.
    focused_ = true;
}

}  // namespace mk
