/*
 * Ties the buttons of each panel to pushes and pops on the widget manager. ButtonWidget::awake
 * calls the panel's wire, which hands each button and its action to bind; bind records the
 * listener id in wired_, and onDestroy uses that list to unhook them. The actions go through
 * onManager, which looks the manager up when the button is clicked, so a panel may be wired before
 * a manager exists.
 */
#include "game/presentation/widget_screens.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/platform.h"
#include "game/presentation/widget_manager.h"

namespace mk {

namespace {

// The manager's operations as button actions (nothing when no manager exists).
template <class F>
std::function<void()> onManager(F f) {
    return [f] {
        if (WidgetManager* m = WidgetManager::Instance()) f(*m);
    };
}

}  // namespace

void ButtonWidget::awake() {
    Widget::awake();
    wire();
}

// An empty button reference is skipped, so a panel may leave a button unset.
void ButtonWidget::bind(const Ref<Button>& b, std::function<void()> fn) {
    if (Button* button = b.get()) wired_.emplace_back(b, button->onClick.addListener(std::move(fn)));
}

// A button may be destroyed before its panel, so each reference is tested. Clearing the list makes
// a second call do nothing, which matters because wPopUp::Reset runs this too.
void ButtonWidget::onDestroy() {
    for (auto& [b, id] : wired_)
        if (Button* button = b.get()) button->onClick.removeListener(id);
    wired_.clear();
}

void wMainMenu::wire() {
    bind(m_settingButton, onManager([](WidgetManager& m) { m.Push(WidgetName::Setting, false, true, false, false); }));
    bind(m_miniGameButton, onManager([](WidgetManager& m) { m.Push(WidgetName::MiniGame, true, false, false, false); }));
}

void wSetting::wire() {
    bind(m_audioButton, onManager([](WidgetManager& m) { m.Push(WidgetName::AudioSetting, false, true, false, false); }));
    bind(m_gameButton, onManager([](WidgetManager& m) { m.Push(WidgetName::GameSetting, false, true, false, false); }));
    bind(m_saveButton, onManager([](WidgetManager& m) { m.Push(WidgetName::SaveSetting, false, true, false, false); }));
    bind(m_closeButton, onManager([](WidgetManager& m) { m.Pop(false); }));
}

// Popping by id closes this panel even when another one is above it.
void wAudioSettings::wire() {
    bind(m_closeButton, onManager([](WidgetManager& m) { m.Pop(WidgetName::AudioSetting, false); }));
}

void wGameSettings::wire() {
    bind(m_closeButton, onManager([](WidgetManager& m) { m.Pop(WidgetName::GameSetting, false); }));
}

void wSaveChanges::wire() {
    // Both answers only close the question.
    auto close = onManager([](WidgetManager& m) { m.Pop(WidgetName::SaveSetting, false); });
    bind(m_yesButton, close);
    bind(m_noButton, close);
}

void wMiniGame::wire() {
    bind(m_closeButton, onManager([](WidgetManager& m) { m.Pop(true); }));
}

void wMiniGame::update() {
    if (!Platform::of(gameObject().engine()).input().keyDown("space")) return;
    WidgetManager* m = WidgetManager::Instance();
    if (!m) return;
    if (m->GetWidget(WidgetName::MainMenu))
        if (Text* t = m_text.get()) t->text = "Your Lucky # " + std::to_string(gameObject().engine().random().range(1, 99));
    // The call comes back to wMiniGame::UpdateWidget through the manager, and only if MiniGame is
    // on the stack.
    m->UpdateWidget(WidgetName::MiniGame);
}

void wMiniGame::UpdateWidget() { Log::info("Mini Game UpdateWidget Get Called From Widget Manager"); }

void wPopUp::wire() {
    bind(m_closeButton, onManager([](WidgetManager& m) { m.Pop(false); }));
}

void wPopUp::Reset() { ButtonWidget::onDestroy(); }

// lastActive is false, so a panel already on top is hidden; if MainMenu itself is on the stack,
// Push only logs a warning.
void LoadMainMenuWidget::start() {
    if (WidgetManager* m = WidgetManager::Instance()) m->Push(WidgetName::MainMenu, true, false, false, false);
}

}  // namespace mk
