#pragma once
/// The menus' top bar and its tap effect.
///
/// UITopBar writes the total score ("SCORES"), the coin balance ("TOTAL_STARS") and the
/// play-health points ("GamePlayHealth") into its three texts whenever it is activated and when
/// it first runs; it does not watch them in between.
///
/// GenerateCoin: every frame in which a pointer goes down it creates the template "coin" under
/// its own transform, flies it from the pointer to Target in 1 s (exponential ease-in) through
/// an Actor, and counts the tap in Score as "{6}" (the count starts at 5 and shows as "{5}"
/// from the component's first frame). A coin removes itself a moment after it has landed.
/// Main thread only.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class Text;
class Transform;

class UITopBar : public Component {
public:
    std::string_view typeName() const override { return "UITopBar"; }

    // --- fields (scene data) ---
    Ref<Text> score;
    Ref<Text> coins;
    Ref<Text> Health;

    void onEnable() override { refresh(); }
    void start() override { refresh(); }
    /// Writes the three stored values into the texts now.
    void refresh();
};

class GenerateCoin : public Component {
public:
    std::string_view typeName() const override { return "GenerateCoin"; }

    /// Seconds a coin takes to reach the target.
    static constexpr float kFlightTime = 1.f;
    /// Seconds a landed coin stays on the target before it goes.
    static constexpr float kRestTime = 0.3f;

    // --- fields (scene data) ---
    Ref<Transform> Target;  ///< where the coins fly (the coin counter)
    Ref<Text> Score;        ///< shows the tap count in braces

    /// Shows the count before the first tap ("{5}"), whatever text the layout gave Score.
    void start() override { showScore(); }
    void update() override;
    /// Counts one tap and writes the count in braces into Score ("{6}" after the first).
    void UpdateScore();
    int32_t taps() const { return score_; }

private:
    void showScore();
    int32_t score_ = 5;
};

}  // namespace mk
