#include "game/core/ui_manager.h"

#include "engine/core/engine.h"
#include "game/core/game_manager.h"

namespace mk {

// The menu scene's place in the build list.
static constexpr int kMenuBuildIndex = 1;

void UIManager::awake() {
    GameManager::UI = Ref<UIManager>(this);
    CurrentScreen = SCREEN_NAME::MAIN_MENU;
    LastScreen = SCREEN_NAME::MAIN_MENU;
}

void UIManager::start() {
    const bool menuScene =
        gameObject().engine().scenes().activeScene().buildIndex() == kMenuBuildIndex;
    if (menuScene && GameManager::status() == GAME_STATUS::SELECTION)
        Show(SCREEN_NAME::LEVEL_SELECTION);
    else
        Show(SCREEN_NAME::MAIN_MENU);
}

void UIManager::Show(SCREEN_NAME sName) {
    LastScreen = CurrentScreen;
    UIScreen* target = GetUI(sName);
    if (!target) return;
    CurrentScreen = target->Name;
    if (UIScreen* previous = GetUI(LastScreen)) previous->HideScreen();
    target->gameObject().setActive(true);
}

UIScreen* UIManager::GetUI(SCREEN_NAME sName) const {
    for (const Ref<UIScreen>& s : UI_LIST)
        if (s && s->Name == sName) return s.get();
    return nullptr;
}

}  // namespace mk
