#pragma once
/// The player's reticle colour on the mission HUD (colour-blind friendly choices): the scope's
/// reticle gets a tinted copy of its lines laid over it (the "scope_reticle" sprite, the same
/// lines in white), the flat scope lines and the crosshair of the unscoped view take the colour
/// too. "classic" leaves everything as the HUD's data draws it. The red on-enemy crosshair
/// stays red: it is a signal, not the reticle. Sits on the HUD's root; main thread only.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mk {

class Image;

class ReticleColour : public Component {
public:
    std::string_view typeName() const override { return "ReticleColour"; }
    void start() override;
    void update() override;

    /// The colour the reticle draws in now (the classic black when classic).
    Color colour() const { return colour_; }

private:
    struct Tinted {
        Image* image;
        Color original;
    };
    void apply(const std::string& choice);

    std::vector<Tinted> tinted_;
    Image* overlay_ = nullptr;
    Color colour_{0, 0, 0, 1};
    int revision_ = -1;
};

}  // namespace mk
