#pragma once
/// Two small widgets of the results panel, placed by scene data:
///  - StarGrade: a row of star images; on activation the first GameManager.levelStars of them
///    show the `filled` sprite and the rest the `empty` one (the grade, 1 to 8).
///  - CountUpText: on activation the number in its Text counts up from 0 to the value written
///    there, over `duration` seconds of real time (so it runs whatever the time scale), and
///    ends on exactly that text. Text that is no whole number is left as it is.
/// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace mk {

class Text;

class StarGrade : public Component {
public:
    std::string_view typeName() const override { return "StarGrade"; }

    // --- fields (scene data) ---
    std::vector<Ref<Image>> stars;  ///< left to right
    Sprite filled;
    Sprite empty;

    void onEnable() override;
    /// Shows n stars filled (clamped to the row).
    void show(int32_t n);
    /// Stars shown filled now.
    int32_t shown() const { return shown_; }

private:
    int32_t shown_ = 0;
};

class CountUpText : public Component {
public:
    std::string_view typeName() const override { return "CountUpText"; }

    // --- fields (scene data) ---
    float duration = 1.2f;  ///< seconds of real time

    void onEnable() override;
    void update() override;
    /// True while counting.
    bool counting() const { return counting_; }

private:
    Ref<Text> text_;
    std::string final_;
    long long target_ = 0;
    float elapsed_ = 0;
    bool counting_ = false;
};

}  // namespace mk
