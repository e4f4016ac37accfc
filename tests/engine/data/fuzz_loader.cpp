// libFuzzer target for the scene and template loader: any bytes must give either a clean error
// or a scene that builds, never a crash, a hang or a leak.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "tests/engine/data/test_components.h"

namespace {

mk::Engine& fuzzEngine() {
    static mk::Engine* engine = [] {
        mk::test::registerTestComponents();
        auto* e = new mk::Engine();
        auto& lib = mk::TemplateLibrary::of(*e);
        lib.setContentDir("/nonexistent-fuzz-content");
        lib.addSource("Soldier", R"({"components": {"Health": {"target": "Body"}}, "children": [{"name": "Body"}]})");
        lib.addSource("Button", R"({"components": {"LevelSelection": {}, "Clicker": {"onClick": [
            {"target": ".", "component": "LevelSelection", "method": "OnLevelButton", "arg": 1}]}}})");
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
            while (engine.activeScene().rootCount() > 0)
                engine.destroyImmediate(engine.activeScene().roots().back().get());
        }
    }
    // The same bytes as a template file.
    mk::DataParser parser(&lib);
    auto t = parser.parseTemplate(text, "fuzz-template.json", "Fuzz");
    (void)t;
    return 0;
}
