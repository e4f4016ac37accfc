#pragma once
/// Enemy waves: up to three further groups of enemies, waiting inactive in the scene, released
/// each after its own delay counted from the handler's first run (not from the previous group),
/// with wave banners on the HUD's canvas:
///   banner 1 when group 1's delay begins, banner 2 and group 1 at WaitTimeGroup1,
///   banner 3 and group 2 at WaitTimeGroup2, group 3 (no banner) at WaitTimeGroup3.
/// In mission 1 (of either mode) the release of group 3 wins the mission at once: status
/// SUCCESS and the result screen, without the level controller's grading (stars and time stay
/// as the controller set them at the start).
///
/// A group runs only when its list has entries and its delay is above 0, and only while the
/// mission is being played when its routine begins; a wait already running is not cut short by
/// a change of status. A delay given for an empty group, and entries that point nowhere, log
/// one line each at first run; the rest is released all the same. Banners are templates whose
/// own components animate and remove them; an unset banner shows nothing.
/// A wave's start builds nothing: the first run (while the mission loads) runs the held-back
/// enemies' creation steps ahead, so their bodies are built then and the release only switches
/// them on, and makes one of each banner in the ReusePool, where a banner goes back when done.
/// Main thread; routines wait in game time (they stand still while paused).

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/field_codec.h"

namespace mk {

class WaveHandler : public Component {
public:
    std::string_view typeName() const override { return "WaveHandler"; }

    // --- fields (scene data, in the game's order) ---
    float WaitTimeGroup1 = 0.f;                 ///< seconds; 0 or less: never released
    std::vector<Ref<GameObject>> EnemiesGroup1; ///< released in list order
    float WaitTimeGroup2 = 0.f;
    std::vector<Ref<GameObject>> EnemiesGroup2;
    float WaitTimeGroup3 = 0.f;
    std::vector<Ref<GameObject>> EnemiesGroup3;
    int32_t temp = 0;                           ///< unused
    TemplateRef Wave1Object, Wave2Object, Wave3Object;  ///< the banners

    void start() override;

    /// Banner n: a copy of WaveNObject at the origin, under the object tagged "Canvas"
    /// (keeping its world placement).
    void Wave1() { banner(Wave1Object); }
    void Wave2() { banner(Wave2Object); }
    void Wave3() { banner(Wave3Object); }
    /// A banner of template t on the canvas, or nullptr when t is unset or cannot be made.
    GameObject* banner(const TemplateRef& t);

    /// The three release routines (started by the first run).
    Routine group1();
    Routine group2();
    Routine group3();

private:
    void release(const std::vector<Ref<GameObject>>& group);
    static void prepare(const std::vector<Ref<GameObject>>& group);
    void check(int n, float wait, const std::vector<Ref<GameObject>>& group) const;
};

}  // namespace mk
