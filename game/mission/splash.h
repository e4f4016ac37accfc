#pragma once
/// The splash scene's component: fills a bar over about 3.3 s with its percentage beside it and
/// loads the next scene of the build list (the menu) 3.5 s of game time after its first run, or
/// later when the start-up work behind it (startupWorkDone) is not finished by then. The menu is
/// read and prepared behind the splash once that work is done, and held until then.
/// Main thread only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace mk {

class Image;
class Text;

class Splash : public Component {
public:
    std::string_view typeName() const override { return "Splash"; }

    // --- fields (scene data) ---
    Ref<Image> loadingBar;            ///< drawn partly filled; fill 0..1 is the bar's length
    Ref<Text> loadingPercentageText;  ///< the fill in percent ("42 %")

    /// Seconds of game time from the first run to the menu's load.
    static constexpr double kDelay = 3.5;
    /// Fill gained per second of game time.
    static constexpr float kFillRate = 0.3f;

    void start() override;
    void update() override;
    Routine loadNext();

    /// "n %" with n = fraction × 100 rounded to the nearest integer, halves to even.
    static std::string percentText(float fraction);
};

}  // namespace mk
