#pragma once
/// The screen manager of one scene: shows screens by name and remembers the current and the
/// last one. Each scene with screens has one; it takes over GameManager::UI at its creation.
/// Main thread only.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/ui_screen.h"

namespace mk {

class UIManager : public Component {
public:
    std::string_view typeName() const override { return "UIManager"; }

    // --- fields ---
    std::vector<Ref<UIScreen>> UI_LIST;  ///< the scene's screens, in a fixed order (scene data)
    SCREEN_NAME CurrentScreen = SCREEN_NAME::MAIN_MENU;
    SCREEN_NAME LastScreen = SCREEN_NAME::MAIN_MENU;

    /// Creation step: registers in GameManager::UI; current and last screen MAIN_MENU.
    void awake() override;
    /// First run: the level selection in the menu scene after a result (status SELECTION),
    /// the main menu otherwise.
    void start() override;

    /// Shows the screen registered as sName and hides the previous one. An unknown name only
    /// moves CurrentScreen into LastScreen.
    void Show(SCREEN_NAME sName);
    /// Data binding form of Show (the name's number).
    void ShowByNumber(int sName) { Show(static_cast<SCREEN_NAME>(sName)); }

    /// The first screen registered as sName, or nullptr.
    UIScreen* GetUI(SCREEN_NAME sName) const;
    /// The same screen as the screen class the caller expects, or nullptr.
    template <class T>
    T* GetUI(SCREEN_NAME sName) const {
        return dynamic_cast<T*>(GetUI(sName));
    }
};

}  // namespace mk
