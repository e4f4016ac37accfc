#pragma once
/// The mission's answer to the desktop and the phone around it, on an object that stays active
/// through the pause (the mission canvas):
///  - Esc toggles the pause: during play it is the HUD's pause button, on the pause screen its
///    resume button.
///  - Losing the window's focus, or the app going to the background, pauses a running mission
///    (as the pause button does) and silences every sound where it is; the focus coming back
///    brings the sound back and leaves the pause screen up for the player to resume.
/// Main thread only.

#include "engine/core/component.h"

namespace mk {

class MissionFocus : public Component {
public:
    std::string_view typeName() const override { return "MissionFocus"; }

    /// Whether losing the focus silences the sound (scene data; on by default).
    bool MuteWithoutFocus = true;

    void update() override;
    void onDisable() override;

    /// True while this component holds the sound paused.
    bool muting() const { return muting_; }

private:
    void focusLost();
    void focusBack();

    bool focused_ = true;
    bool muting_ = false;
};

}  // namespace mk
