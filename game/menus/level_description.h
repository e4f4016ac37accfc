#pragma once
/// The mission briefing, opened by the weapon shop's start over the shop (its object is
/// activated directly, not through the screen manager).
///
///  - LevelDescriptionScreen: the briefing's controller. On its first run it asks the ad manager
///    for an interstitial (video network first); its start button opens the loading screen.
///    It also writes "SNIPER  ·  MISSION 3" into missionTitle at every activation (for a
///    mission from 1 to 36), before the children type.
///  - LevelDesText: on the briefing's text element. At every activation it hides NextButton,
///    picks the briefing of GameManager's mode and mission (the Assault list in Assault mode,
///    the Sniper list in any other) and types it (see TypedText); NextButton shows once the
///    last character is typed. The 36 + 36 briefings are scene data, shown exactly as written.
///    For a mission outside 1 to 36 (or past the end of a list) nothing is chosen and the
///    element's present text is typed again.
/// Main thread only.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/menus/typewriter.h"

namespace mk {

class Text;

class LevelDescriptionScreen : public Component {
public:
    std::string_view typeName() const override { return "LevelDescriptionScreen"; }

    // --- fields (scene data) ---
    Ref<Text> missionTitle;  ///< the heading naming mode and mission (may be empty)

    void onEnable() override;
    /// First run: the interstitial of the briefing.
    void start() override;
    /// Click, then the loading screen.
    void OnStartButton();
};

class LevelDesText : public TypedText {
public:
    std::string_view typeName() const override { return "LevelDesText"; }

    // --- fields (scene data) ---
    Ref<GameObject> NextButton;             ///< hidden while typing
    std::vector<std::string> SniperTexts;   ///< entry n-1: the briefing of Sniper mission n
    std::vector<std::string> AssaultTexts;  ///< the same for Assault

    void onEnable() override;

protected:
    void finished() override;
};

}  // namespace mk
