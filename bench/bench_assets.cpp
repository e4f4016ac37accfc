// Start-up cost of the asset kit: the first registration (everything generated) and a second
// one (everything cached), plus the slowest single makers, in milliseconds.
#include <chrono>
#include <cstdio>
#include <functional>

#include "engine/core/engine.h"
#include "game/assets/assets.h"
#include "game/assets/prop_models.h"
#include "game/assets/sounds.h"
#include "game/assets/surface_textures.h"
#include "game/assets/terrain_gen.h"
#include "game/assets/ui_sprites.h"

namespace {

// Runs f exactly once and returns the elapsed wall-clock time, so each figure is a single sample
// that includes any wait or preemption, with no averaging or warm-up run.
double ms(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    // The double period keeps fractions of a millisecond: 1,500 microseconds come back as 1.5.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
    using namespace mk;
    using namespace mk::game;
    // Pieces first (each made fresh, outside the kit's caches).
    std::printf("%-28s %8.1f ms\n", "scope sprite 1024", ms([] { sprites::scope(1024); }));
    std::printf("%-28s %8.1f ms\n", "terrain detail 512", ms([] { textures::terrainDetail(1); }));
    // The heights are computed inside the timed call, so this figure covers both the height field
    // and the mesh built from it.
    std::printf("%-28s %8.1f ms\n", "terrain 129x129 mesh", ms([] { terrainMesh(terrainHeights(TerrainDesc{})); }));
    std::printf("%-28s %8.1f ms\n", "music loop", ms([] { synthesizeSound("music_loop"); }));
    std::printf("%-28s %8.1f ms\n", "explosion", ms([] { synthesizeSound("explosion"); }));
    // One total for the whole list, with the soundNames() call itself inside the timing.
    double sounds = ms([] {
        for (const std::string& n : soundNames()) synthesizeSound(n);
    });
    std::printf("%-28s %8.1f ms\n", "all sounds", sounds);

    // Constructed outside the timed calls, so engine start-up is not part of the first
    // registration's figure.
    Engine engine;
    double first = ms([&] { registerAssets(engine); });
    // Copied before the second registration, so the counts printed below describe the first one.
    const AssetKitReport r = lastAssetReport();
    double second = ms([&] { registerAssets(engine); });
    std::printf("%-28s %8.1f ms  (%d meshes, %d materials, %d textures, %d sprites, %d sounds, %d clips)\n",
                "registerAssets, first", first, r.meshes, r.materials, r.textures, r.sprites, r.clips, r.animations);
    std::printf("%-28s %8.1f ms\n", "registerAssets, again", second);
    return 0;
}
