/*
 * Declares the menu components to the data registry: a name for each type, and for its listed
 * members a string paired with a member pointer. registerMenus is the entry point and ends by
 * calling registerShopAndBriefing, which holds the shop, showcase and briefing types. The compiler
 * checks the member pointers but not the strings, so a mistyped or renamed string still builds and
 * leaves whatever looks up the old name without a match. A new member stays out of the registry
 * until it gets a line here.
 */
#include "engine/audio/audio_source.h"
#include "engine/data/type_builder.h"
#include "engine/data/ui_fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/core/transform.h"
#include "game/game.h"
#include "game/menus/gun_showcase.h"
#include "game/menus/level_description.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"
#include "game/menus/selection_menu.h"
#include "game/menus/settings_menu.h"
#include "game/menus/options_menu.h"
#include "game/menus/top_bar.h"
#include "game/menus/typewriter.h"
#include "game/presentation/actor.h"

namespace mk::game {

namespace {

void registerShopAndBriefing() {
    // The two gun lists are ordered, since entry 0 is shown as tier 1. currentGun is overwritten
    // from the stored guns when the screen is enabled, so a value from data doesn't last beyond
    // that. OnRewardedVideoCompletedShop pays out coins and one health on each call, while
    // OnRewardedVideoButton just asks for the video.
    registerType<SelectionMenu>("SelectionMenu")
        .base<UIScreen>()
        .field("GunsSniper", &SelectionMenu::GunsSniper)
        .field("GunsAssault", &SelectionMenu::GunsAssault)
        .field("coinsText", &SelectionMenu::coinsText)
        .field("GunPowerText", &SelectionMenu::GunPowerText)
        .field("LevelPowerText", &SelectionMenu::LevelPowerText)
        .field("dialogue", &SelectionMenu::dialogue)
        .field("dialogueText", &SelectionMenu::dialogueText)
        .field("PlayerGamePlayHealth", &SelectionMenu::PlayerGamePlayHealth)
        .field("currentGun", &SelectionMenu::currentGun)
        .field("LevelDesScreen", &SelectionMenu::LevelDesScreen)
        .field("GunPowerBar", &SelectionMenu::GunPowerBar)
        .field("LevelPowerBar", &SelectionMenu::LevelPowerBar)
        .field("priceText", &SelectionMenu::priceText)
        .field("gunText", &SelectionMenu::gunText)
        .field("missionText", &SelectionMenu::missionText)
        .field("Showcase", &SelectionMenu::Showcase)
        .method("OnBuyButton", &SelectionMenu::OnBuyButton)
        .method("OnStartMissionButton", &SelectionMenu::OnStartMissionButton)
        .method("OnRewardedVideoButton", &SelectionMenu::OnRewardedVideoButton)
        .method("OnCloseDialogueButton", &SelectionMenu::OnCloseDialogueButton)
        .method("OnBackButton", &SelectionMenu::OnBackButton)
        .method("OnRewardedVideoCompletedShop", &SelectionMenu::OnRewardedVideoCompletedShop);
    // Four values and no method: this type is set up through its fields and offers nothing here to
    // call by name.
    registerType<ShowcaseGun>("ShowcaseGun")
        .field("kind", &ShowcaseGun::kind)
        .field("tier", &ShowcaseGun::tier)
        .field("length", &ShowcaseGun::length)
        .field("layer", &ShowcaseGun::layer);
    registerType<Turntable>("Turntable").field("degreesPerSecond", &Turntable::degreesPerSecond);
    registerType<ShowcaseView>("ShowcaseView").field("window", &ShowcaseView::window);

    registerType<LevelDescriptionScreen>("LevelDescriptionScreen")
        .field("missionTitle", &LevelDescriptionScreen::missionTitle)
        .method("OnStartButton", &LevelDescriptionScreen::OnStartButton);
    registerType<LevelDesText>("LevelDesText")
        .field("txt", &LevelDesText::txt)
        .field("story", &LevelDesText::story)
        .field("TypingSound", &LevelDesText::TypingSound)
        .field("NextButton", &LevelDesText::NextButton)
        .field("SniperTexts", &LevelDesText::SniperTexts)
        .field("AssaultTexts", &LevelDesText::AssaultTexts);
    // txt, story and TypingSound repeat names used for LevelDesText. They are separate entries,
    // since each chain belongs to its own type and binds that type's members.
    registerType<TextWritingScript>("TextWritingScript")
        .field("txt", &TextWritingScript::txt)
        .field("story", &TextWritingScript::story)
        .field("TypingSound", &TextWritingScript::TypingSound);
    registerType<AutoType>("AutoType")
        .field("letterPause", &AutoType::letterPause)
        .field("message", &AutoType::message)
        .field("Typer", &AutoType::Typer)
        .field("AutoPlay", &AutoType::AutoPlay)
        .method("StartTyping", &AutoType::StartTyping)
        .method("StopTyping", &AutoType::StopTyping);
}

}  // namespace

// Registers the menus components with the data registry.
void registerMenus() {
    // The strings are the registered names, odd spelling included, such as the lower-case b in
    // OnMoreGamesbutton; tidying one here would break lookups by the present name.
    registerType<MainMenu>("MainMenu")
        .base<UIScreen>()
        .field("settingsObject", &MainMenu::settingsObject)
        .field("modeSelectionObject", &MainMenu::modeSelectionObject)
        .method("OnPlayButton", &MainMenu::OnPlayButton)
        .method("OnModeSelectionButton", &MainMenu::OnModeSelectionButton)
        .method("OnMoreGamesbutton", &MainMenu::OnMoreGamesbutton)
        .method("OnRateUsButton", &MainMenu::OnRateUsButton)
        .method("OnSettingsButton", &MainMenu::OnSettingsButton);
    // Not the same type as ModeSelection below: this one carries the LevelsSniper and
    // LevelsAssault fields and the button methods.
    registerType<ModeSelectionUI>("ModeSelectionUI")
        .base<UIScreen>()
        .field("LevelsSniper", &ModeSelectionUI::LevelsSniper)
        .field("LevelsAssault", &ModeSelectionUI::LevelsAssault)
        .method("OnSniperMissionsButtons", &ModeSelectionUI::OnSniperMissionsButtons)
        .method("OnAssaultMissionsButtons", &ModeSelectionUI::OnAssaultMissionsButtons)
        .method("OnBackButton", &ModeSelectionUI::OnBackButton);
    // Lists no members of its own, so beyond its name this entry declares just the link to
    // UIScreen.
    registerType<ModeSelection>("ModeSelection").base<UIScreen>();
    registerType<CrossPromo>("CrossPromo").method("CrossPromoAD", &CrossPromo::CrossPromoAD);

    // Several members come in pairs, one for sniper and one for assault, so a change to one side
    // may need the same on its twin. The three chapter buttons have a method each, so a further
    // button of that kind needs its own method and its own entry here.
    registerType<LevelSelection>("LevelSelection")
        .base<UIScreen>()
        .field("levelsSniper", &LevelSelection::levelsSniper)
        .field("levelsAssault", &LevelSelection::levelsAssault)
        .field("SniperChapters", &LevelSelection::SniperChapters)
        .field("AssaultChapters", &LevelSelection::AssaultChapters)
        .field("ScreenObjects", &LevelSelection::ScreenObjects)
        .field("ChaptersLocks", &LevelSelection::ChaptersLocks)
        .field("playButton", &LevelSelection::playButton)
        .field("SniperTitle", &LevelSelection::SniperTitle)
        .field("AssaultTitle", &LevelSelection::AssaultTitle)
        .field("previousLevel", &LevelSelection::previousLevel)
        .method("OnChapter1Button", &LevelSelection::OnChapter1Button)
        .method("OnChapter2Button", &LevelSelection::OnChapter2Button)
        .method("OnChapter3Button", &LevelSelection::OnChapter3Button)
        .method("OnLevelButton", &LevelSelection::OnLevelButton)
        .method("OnLevelButtonAssault", &LevelSelection::OnLevelButtonAssault)
        .method("OnPlayButton", &LevelSelection::OnPlayButton)
        .method("OnBackButton", &LevelSelection::OnBackButton);
    // This type and the next register the same string, level, but each binds its own class's
    // member, so the type name tells them apart.
    registerType<LevelItem>("LevelItem").field("level", &LevelItem::level);
    registerType<LevelItemsAssault>("LevelItemsAssault").field("level", &LevelItemsAssault::level);

    // No fields or methods, because the screen builds its widgets in code from the option table
    // and wires its own listeners.
    registerType<OptionsMenu>("OptionsMenu");
    // Open is listed so that a button's onClick can name it; it starts from the object it sits on
    // to find the canvas to cover.
    registerType<OptionsOpener>("OptionsOpener").method("Open", &OptionsOpener::Open);
    // Unlike OptionsMenu, this type exposes its texts, images and sprites as fields to be filled
    // from data, and its button handlers as methods.
    registerType<SettingsMenu>("SettingsMenu")
        .field("controllerText", &SettingsMenu::controllerText)
        .field("modeText", &SettingsMenu::modeText)
        .field("onSprite", &SettingsMenu::onSprite)
        .field("offSprite", &SettingsMenu::offSprite)
        .field("soundImage", &SettingsMenu::soundImage)
        .field("musicImage", &SettingsMenu::musicImage)
        .field("modeNumber", &SettingsMenu::modeNumber)
        .field("controllerNumber", &SettingsMenu::controllerNumber)
        .method("OnSoundIndicatorButton", &SettingsMenu::OnSoundIndicatorButton)
        .method("OnMusicIndicatorButton", &SettingsMenu::OnMusicIndicatorButton)
        .method("OnModeIndicatorButton", &SettingsMenu::OnModeIndicatorButton)
        .method("OnControlsIndicatorButton", &SettingsMenu::OnControlsIndicatorButton)
        .method("OnMenuButton", &SettingsMenu::OnMenuButton)
        .method("OnBackButton", &SettingsMenu::OnBackButton);
    registerType<SettingButton>("SettingButton")
        .field("ToggleButtonActor", &SettingButton::ToggleButtonActor)
        .method("OnToggleSet", &SettingButton::OnToggleSet);
    registerType<SettingsItem>("SettingsItem")
        .field("normalSprite", &SettingsItem::normalSprite)
        .field("selectedSprite", &SettingsItem::selectedSprite)
        .field("buttonImage", &SettingsItem::buttonImage);

    registerType<UITopBar>("UITopBar")
        .field("score", &UITopBar::score)
        .field("coins", &UITopBar::coins)
        .field("Health", &UITopBar::Health);
    registerType<GenerateCoin>("GenerateCoin")
        .field("Target", &GenerateCoin::Target)
        .field("Score", &GenerateCoin::Score)
        .method("UpdateScore", &GenerateCoin::UpdateScore);

    // Without this call the shop, showcase and briefing types would stay unregistered, since that
    // function is local to this file and has no other caller.
    registerShopAndBriefing();
}

}  // namespace mk::game
