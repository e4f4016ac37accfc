/*
 * Builds the table through which data reaches the mission components: a type string leads to a
 * class, and a field or method string to one of its members. The strings are the contract with the
 * scene data, so a C++ member can be renamed freely while its string stays, but changing a string
 * cuts off the data that uses it. The function has to run before data naming these types is read.
 */
#include "engine/data/type_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/mission/custom_action_camera.h"
#include "game/mission/game_controller.h"
#include "game/mission/game_play_ui.h"
#include "game/mission/hud_mirror.h"
#include "game/mission/reticle_colour.h"
#include "game/mission/how_to_play_script.h"
#include "game/mission/level.h"
#include "game/mission/loading_screen.h"
#include "game/mission/low_time_warning.h"
#include "game/mission/mission_console.h"
#include "game/mission/mission_focus.h"
#include "game/mission/spawner1.h"
#include "game/mission/splash.h"
#include "game/mission/timer.h"
#include "game/mission/wave_handler.h"

namespace mk::game {

// Registers the mission components with the data registry, and the mission's console commands.
void registerMission() {
    // RemainingEnemies goes through Level's getter and setter, so a value written from data runs
    // setRemainingEnemies() instead of landing straight in a member.
    registerType<Level>("Level")
        .field("LevelTime", &Level::LevelTime)
        .field("playerSpawningPoint", &Level::playerSpawningPoint)
        .property<int32_t>(
            "RemainingEnemies", [](const Level& l) { return l.RemainingEnemies(); },
            [](Level& l, int32_t v) { l.setRemainingEnemies(v); })
        .field("TotalEnemies", &Level::TotalEnemies);

    // ReticleColour needs no fields: its start() finds the images by their paths under the HUD.
    registerType<HudMirror>("HudMirror");
    registerType<ReticleColour>("ReticleColour");
    registerType<GameController>("GameController").field("levels", &GameController::levels);

    // Timer::awake() points GUITimer at the text on its own object, replacing a reference set
    // before it. StartCountdown is offered rather than the StartTime routine because it keeps the
    // owner and handle that StopCountdown needs.
    registerType<Timer>("Timer")
        .field("RemainingTime", &Timer::RemainingTime)
        .field("GUITimer", &Timer::GUITimer)
        .field("IsPause", &Timer::IsPause)
        .method("StartCountdown", &Timer::StartCountdown)
        .method("StopCountdown", &Timer::StopCountdown);

    registerType<CustomActionCamera>("CustomActionCamera")
        .field("ActionCam", &CustomActionCamera::ActionCam)
        .field("RemainingEnemies", &CustomActionCamera::RemainingEnemies)
        .field("TotalEnemies", &CustomActionCamera::TotalEnemies);

    registerType<GamePlayUI>("GamePlayUI")
        .base<UIScreen>()
        .field("ZoomFocusSign", &GamePlayUI::ZoomFocusSign)
        .field("BulletEffect", &GamePlayUI::BulletEffect)
        .field("ZoomSlider", &GamePlayUI::ZoomSlider)
        .field("HowToPlayObject", &GamePlayUI::HowToPlayObject)
        .field("EnemiesUI", &GamePlayUI::EnemiesUI)
        .field("Crosshair", &GamePlayUI::Crosshair)
        .method("OnPauseButton", &GamePlayUI::OnPauseButton)
        .method("DisableMiniMap", &GamePlayUI::DisableMiniMap);

    registerType<GamePause>("GamePause").base<UIScreen>();

    registerType<LowTimeWarning>("LowTimeWarning")
        .field("Clock", &LowTimeWarning::Clock)
        .field("WarnSeconds", &LowTimeWarning::WarnSeconds)
        .field("WarnColor", &LowTimeWarning::WarnColor);

    // Only the switch is data; the focus and muting flags are run-time state and stay
    // unregistered.
    registerType<MissionFocus>("MissionFocus").field("MuteWithoutFocus", &MissionFocus::MuteWithoutFocus);

    registerType<LoadingScreen>("LoadingScreen")
        .base<UIScreen>()
        .field("loadingPercentageText", &LoadingScreen::loadingPercentageText)
        .field("sceneName", &LoadingScreen::sceneName);

    // The delay and the fill rate are compile-time constants in Splash, so data can set only the
    // two references.
    registerType<Splash>("Splash")
        .field("loadingBar", &Splash::loadingBar)
        .field("loadingPercentageText", &Splash::loadingPercentageText);

    // A group needs both a filled list and a delay above 0: with a delay of 0 its routine starts
    // but returns before releasing anyone.
    registerType<WaveHandler>("WaveHandler")
        .field("WaitTimeGroup1", &WaveHandler::WaitTimeGroup1)
        .field("EnemiesGroup1", &WaveHandler::EnemiesGroup1)
        .field("WaitTimeGroup2", &WaveHandler::WaitTimeGroup2)
        .field("EnemiesGroup2", &WaveHandler::EnemiesGroup2)
        .field("WaitTimeGroup3", &WaveHandler::WaitTimeGroup3)
        .field("EnemiesGroup3", &WaveHandler::EnemiesGroup3)
        .field("temp", &WaveHandler::temp)
        .field("Wave1Object", &WaveHandler::Wave1Object)
        .field("Wave2Object", &WaveHandler::Wave2Object)
        .field("Wave3Object", &WaveHandler::Wave3Object)
        .method("Wave1", &WaveHandler::Wave1)
        .method("Wave2", &WaveHandler::Wave2)
        .method("Wave3", &WaveHandler::Wave3);

    // timeSpawnTemp is run-time state that data can also preset, which shifts the first spawn: 10
    // with a TimeSpawn of 20 holds it back until the clock reads 30.
    registerType<Spawner1>("Spawner1")
        .field("ObjectSpawn", &Spawner1::ObjectSpawn)
        .field("timeSpawnTemp", &Spawner1::timeSpawnTemp)
        .field("TimeSpawn", &Spawner1::TimeSpawn)
        .field("ObjectCount", &Spawner1::ObjectCount)
        .field("Radiun", &Spawner1::Radiun);

    registerType<HowToPlayScript>("HowToPlayScript")
        .field("hand1", &HowToPlayScript::hand1)
        .field("hand2", &HowToPlayScript::hand2)
        .field("hand3", &HowToPlayScript::hand3);

    registerMissionConsole();
}

}  // namespace mk::game
