#pragma once
/// The left-handed layout of the mission HUD: while the player's leftHanded option is on, every
/// element pinned below the top row (the shoot button, the zoom and sensitivity sliders, the
/// health bar, the how-to-play hints inside their full-screen layer) sits at the same place on
/// the other side; the look area follows on its own (FPSInputControllerMobile). The top row
/// (pause button, timer, enemy count, beside the score in the top-left corner) and full-width
/// pieces stay where they are. Mirroring twice gives
/// the layout back exactly, so switching the option during a mission is safe.
/// Sits on the HUD's root; main thread only.

#include "engine/core/component.h"

namespace mk {

class RectTransform;

class HudMirror : public Component {
public:
    std::string_view typeName() const override { return "HudMirror"; }
    void start() override { update(); }
    void update() override;

    /// True while the layout is the mirrored one.
    bool mirrored() const { return mirrored_; }
    /// Puts one element at the same place on the other side of its parent (no-op for
    /// elements stretched across or centred); its children pinned to its centre with a
    /// sideways offset take the offset to the other side too.
    static void mirror(RectTransform& rt);

private:
    bool mirrored_ = false;
};

}  // namespace mk
