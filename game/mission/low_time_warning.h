#pragma once
/// The countdown's warning in the last seconds of a mission: while a running countdown shows
/// WarnSeconds or fewer (and the mission is played), the clock's text turns WarnColor and
/// pulses, and the AudioSource on this object (scene data, a short beep) sounds once for every
/// second that ticks away. Outside that window the text keeps the colour it had. Placed by
/// scene data on the clock's frame. Main thread only (per frame).

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace mk {

class Text;

class LowTimeWarning : public Component {
public:
    std::string_view typeName() const override { return "LowTimeWarning"; }

    // --- fields (scene data) ---
    Ref<Text> Clock;                    ///< the countdown's text (the first Text below when empty)
    float WarnSeconds = 10.f;           ///< the warning starts at this many seconds left
    Color WarnColor{1.f, 0.25f, 0.18f, 1.f};

    void start() override;
    void update() override;
    void onDisable() override;

    /// True while the warning shows.
    bool warning() const { return warning_; }

private:
    void stop();

    bool warning_ = false;
    Color calm_{1, 1, 1, 1};
    int32_t lastSecond_ = -1;
};

}  // namespace mk
