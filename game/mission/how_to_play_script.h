#pragma once
/// The hint sequence: three pointing hands shown one after another, then the script switches
/// its own object off. From its first run: 1 s of nothing, hand1 for 3 s, hand2 for 4 s,
/// hand3 for 5 s; 13 s in all, in game time (it stands still while paused). Unset hands are
/// skipped, their waits kept. Hidden part way (the pause screen hides the HUD, which stops the
/// sequence), it takes its hand down and goes on from that hand when shown again, so no hint
/// stays up for the rest of the mission. Main thread.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class HowToPlayScript : public Component {
public:
    std::string_view typeName() const override { return "HowToPlayScript"; }

    Ref<GameObject> hand1, hand2, hand3;  ///< the hint objects (inactive in the scene)

    void start() override;
    void onEnable() override;
    void onDisable() override;
    /// The sequence (started by the first run), from the step it had reached.
    Routine group1();

private:
    bool started_ = false;
    int step_ = 0;  // 0: the first second; 1-3: that hand is up; 4: done
};

}  // namespace mk
