#pragma once
/// The seven widget panels and the loader that opens the first one. Each panel wires its buttons
/// when created and unwires them when destroyed; their references are scene data.
///
///   wMainMenu       settings → Setting over it (still shown, no input); mini game → MiniGame
///   wSetting        audio / game / save → their panels over it; close → Pop
///   wAudioSettings, wGameSettings, wSaveChanges   close (or yes / no) → pop their own id
///   wMiniGame       close → Pop with tween; space while the main menu is on the stack draws
///                   "Your Lucky # N" (1..98)
///   wPopUp          close → Pop (no panel pushes it)
///   LoadMainMenuWidget   pushes MainMenu on its first run.

#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/presentation/widget.h"

namespace mk {

/// A widget whose buttons call the manager; bind() keeps the listener ids to unwire them.
class ButtonWidget : public Widget {
public:
    void awake() override;
    void onDestroy() override;

protected:
    virtual void wire() = 0;
    void bind(const Ref<Button>& b, std::function<void()> fn);

private:
    std::vector<std::pair<Ref<Button>, int>> wired_;
};

class wMainMenu : public ButtonWidget {
public:
    std::string_view typeName() const override { return "wMainMenu"; }
    Ref<Button> m_settingButton, m_miniGameButton;

protected:
    void wire() override;
};

class wSetting : public ButtonWidget {
public:
    std::string_view typeName() const override { return "wSetting"; }
    Ref<Button> m_audioButton, m_gameButton, m_saveButton, m_closeButton;

protected:
    void wire() override;
};

class wAudioSettings : public ButtonWidget {
public:
    std::string_view typeName() const override { return "wAudioSettings"; }
    Ref<Button> m_closeButton;

protected:
    void wire() override;
};

class wGameSettings : public ButtonWidget {
public:
    std::string_view typeName() const override { return "wGameSettings"; }
    Ref<Button> m_closeButton;

protected:
    void wire() override;
    bool takesTweenAtCreation() const override { return true; }
};

class wSaveChanges : public ButtonWidget {
public:
    std::string_view typeName() const override { return "wSaveChanges"; }
    Ref<Button> m_yesButton, m_noButton;

protected:
    void wire() override;
};

class wMiniGame : public ButtonWidget {
public:
    std::string_view typeName() const override { return "wMiniGame"; }
    Ref<Button> m_closeButton;
    Ref<Text> m_text;

    void update() override;
    void UpdateWidget() override;

protected:
    void wire() override;
    bool takesTweenAtCreation() const override { return true; }
};

class wPopUp : public ButtonWidget {
public:
    std::string_view typeName() const override { return "wPopUp"; }
    Ref<Button> m_closeButton;

    void Reset();

protected:
    void wire() override;
    bool takesTweenAtCreation() const override { return true; }
};

class LoadMainMenuWidget : public Component {
public:
    std::string_view typeName() const override { return "LoadMainMenuWidget"; }
    void start() override;
};

}  // namespace mk
