// libFuzzer target for the scene and template loader with the game's real registry (every game
// component and its fields) and the real templates of content/: any bytes must give either a
// clean error or a scene that builds and runs a frame, never a crash, a hang or a leak.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "tests/fuzz/fuzz_game.h"

namespace {

mk::Engine& fuzzEngine() {
    static mk::Engine* engine = [] {
        mk::Engine* e = mk::fuzz::newHeadlessGame();
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mk::Engine& engine = fuzzEngine();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto& lib = mk::TemplateLibrary::of(engine);
    auto scene = mk::readSceneText(lib, text, "fuzz.json");
    if (scene.ok()) {
        std::string error;
        if (mk::addSceneObjects(engine, *scene.desc, error)) {
            engine.frame(1.f / 60.f);
            for (mk::Scene* s : {&engine.activeScene(), &engine.persistentScene()})
                while (s->rootCount() > 0) engine.destroyImmediate(s->roots().back().get());
            engine.setTimeScale(1);
        }
    }
    // The same bytes as a template file.
    mk::DataParser parser(&lib);
    auto t = parser.parseTemplate(text, "fuzz-template.json", "Fuzz");
    (void)t;
    mk::Log::clear();
    return 0;
}
