#include "game/core/ui_screen.h"

#include "engine/core/engine.h"
#include "game/core/game_manager.h"
#include "game/core/i_show_hide_tween.h"
#include "game/core/ui_manager.h"
#include "game/core/mission_seams.h"

namespace mk {

std::string_view screenName(SCREEN_NAME n) {
    static constexpr std::string_view names[] = {
        "MAIN_MENU", "SELECTION_MENU", "GAME_PLAY", "PAUSE",          "GAME_OVER",    "LEVEL_COMPLETE",
        "LEVEL_SELECTION", "SETTINGS", "LOADING",  "MODE_SELECTION", "CAR_SELECTION"};
    const int i = static_cast<int>(n);
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "?";
}

IShowHideTween* UIScreen::transition() const {
    return dynamic_cast<IShowHideTween*>(tweenBehaviour.get());
}

void UIScreen::awake() {
    tweenBehaviour.reset();
    for (auto& c : gameObject().components())
        if (dynamic_cast<IShowHideTween*>(c.get())) {
            tweenBehaviour = Ref<Component>(c.get());
            break;
        }
}

void UIScreen::onEnable() {
    if (IShowHideTween* t = transition())
        t->Show();
    else if (isTimeScaleSetZero)
        gameObject().engine().setTimeScale(0.f);
}

void UIScreen::HideScreen() {
    if (IShowHideTween* t = transition())
        t->Hide();
    else
        gameObject().setActive(false);
}

void UIScreen::OnMenuButton() {
    Engine& e = gameObject().engine();
    e.setTimeScale(1.f);
    GameManager::playButtonSound();
    GameManager::setStatus(GAME_STATUS::BEGIN);
    e.scenes().loadScene("Menu");
}

void UIScreen::OnRestartButton() {
    Engine& e = gameObject().engine();
    e.setTimeScale(1.f);
    GameManager::playButtonSound();
    GameManager::setStatus(GAME_STATUS::GAME_PLAY);
    e.scenes().loadScene(e.scenes().activeScene().buildIndex());
}

void UIScreen::OnResumeButton() {
    // The countdown's flag goes first, so no step can complete between the two and subtract.
    if (GameManager::TIMER) GameManager::TIMER->IsPause = false;
    GameManager::playButtonSound();
    GameManager::setStatus(GAME_STATUS::GAME_PLAY);
    gameObject().engine().setTimeScale(1.f);
    if (GameManager::UI) GameManager::UI->Show(SCREEN_NAME::GAME_PLAY);
}

}  // namespace mk
