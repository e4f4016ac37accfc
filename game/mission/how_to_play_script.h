#pragma once
/// The hint sequence: three pointing hands shown one after another, then the script switches
/// its own object off. From its first run: 1 s of nothing, hand1 for 3 s, hand2 for 4 s,
/// hand3 for 5 s; 13 s in all, in game time (it stands still while paused). Unset hands are
/// skipped, their waits kept. Main thread.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class HowToPlayScript : public Component {
public:
    std::string_view typeName() const override { return "HowToPlayScript"; }

    Ref<GameObject> hand1, hand2, hand3;  ///< the hint objects (inactive in the scene)

    void start() override;
    /// The sequence (started by the first run).
    Routine group1();
};

}  // namespace mk
