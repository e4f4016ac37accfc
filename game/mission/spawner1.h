#pragma once
/// An enemy spawner: while fewer active objects tagged "Enemy" exist than its cap
/// (ObjectCount), it creates a copy of ObjectSpawn every TimeSpawn seconds of the game clock,
/// 20 units above a random whole-unit point of the square of half-width Radiun around itself
/// (the offsets run from −Radiun to Radiun − 1), with no rotation and a random uniform scale
/// of 5 to 19. The interval counts from the last spawn, not from when a place became free; the
/// first spawn comes once the game clock passes TimeSpawn. The marker's renderer, if it has
/// one, is switched off at first run.
///
/// The cap counts tagged objects, not enemies: a soldier whose two hit zones carry the tag
/// counts twice. A spawner without a template or with an interval of 0 or less logs one line
/// at first run and spawns nothing. Main thread; per-frame phase.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/field_codec.h"

namespace mk {

class Spawner1 : public Component {
public:
    std::string_view typeName() const override { return "Spawner1"; }

    // --- fields (scene data, in the game's order) ---
    TemplateRef ObjectSpawn;       ///< what is spawned
    float timeSpawnTemp = 0.f;     ///< game clock of the last spawn (s)
    float TimeSpawn = 20.f;        ///< interval (s)
    float ObjectCount = 0.f;       ///< cap on active objects tagged "Enemy"
    int32_t Radiun = 0;            ///< half-width of the spawn square (whole units)

    void start() override;
    void update() override;

    /// Active objects tagged "Enemy" in the loaded scenes (walked without building a list).
    static int countEnemies(const Engine& engine);

private:
    bool broken_ = false;
};

}  // namespace mk
