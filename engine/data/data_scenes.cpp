/*
 * Turns scene text into a checked SceneDesc and a checked SceneDesc into live objects. Both read
 * functions end in readSceneText, which runs a parser against the template library, and both build
 * functions end in buildScene, which hands the roots to a SceneBuilder. addDataScene wraps the two
 * halves as callbacks for the scene manager: the first reads the file and runs the prepare hooks,
 * the second gets that result as an untyped pointer and builds from it.
 */
#include "engine/data/data_scenes.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/data/templates.h"
#include "engine/data/type_registry.h"

namespace mk {

ParseResult<SceneDesc> readSceneText(TemplateLibrary& library, std::string_view text, const std::string& file,
                                     const std::function<void(float)>& progress) {
    // The parser tracks which templates are being read, so each call gets its own and no cycle
    // state carries over.
    DataParser parser(&library);
    return parser.parseScene(text, file, progress);
}

ParseResult<SceneDesc> readSceneFile(TemplateLibrary& library, const std::filesystem::path& file,
                                     const std::function<void(float)>& progress) {
    std::string text, error;
    if (!readTextFile(file, text, error)) {
        ParseResult<SceneDesc> r;
        r.error = error;
        return r;
    }
    return readSceneText(library, text, TemplateLibrary::displayPath(file), progress);
}

namespace {
// Handles an object's own components before its children, depth first; components without a
// prepare hook are skipped.
void prepareObject(const ObjectDesc& o) {
    for (const ComponentDesc& c : o.components)
        if (c.type && c.type->prepare) c.type->prepare(c);
    for (const ObjectDesc& child : o.children) prepareObject(child);
}
}  // namespace

void prepareComponents(const SceneDesc& scene) {
    for (const ObjectDesc& root : scene.roots) prepareObject(root);
}

bool buildScene(Engine& engine, const SceneDesc& scene, std::string& error) {
    // These pointers lead into scene.roots, so the description must stay alive and unchanged until
    // build returns.
    std::vector<const ObjectDesc*> roots;
    roots.reserve(scene.roots.size());
    for (auto& r : scene.roots) roots.push_back(&r);
    SceneBuilder builder(engine);
    std::vector<GameObject*> made;
    return builder.build(roots, nullptr, made, error);
}

bool addSceneObjects(Engine& engine, const SceneDesc& scene, std::string& error) {
    Engine::CreationBatch batch(engine);
    return buildScene(engine, scene, error);
}

int addDataScene(Engine& engine, const std::string& name) {
    TemplateLibrary* library = &TemplateLibrary::of(engine);
    std::filesystem::path file = library->contentDir() / "scenes" / (name + ".json");
    // Captures by value because the callback runs after this function's locals are gone; the
    // library itself must outlive the registration.
    auto prepare = [library, file](const std::function<void(float)>& progress) -> std::shared_ptr<void> {
        // Reading the file is the first tenth; its root objects (and the templates they name,
        // read on first use) share the rest in order.
        progress(0.f);
        // Maps the parser's share onto the remaining nine tenths: 0 gives 0.1, 0.5 gives 0.55 and
        // 1 gives 1.
        ParseResult<SceneDesc> r =
            readSceneFile(*library, file, [&progress](float share) { progress(0.1f + 0.9f * share); });
        if (!r.ok()) {
            SceneManager::explainFailure(r.error);
            return nullptr;
        }
        prepareComponents(*r.desc);
        return r.desc;
    };
    auto build = [](Engine& e, Scene&, const std::shared_ptr<void>& prepared) {
        // The cast must name the type that prepare returned, since shared_ptr<void> no longer
        // carries it.
        auto desc = std::static_pointer_cast<const SceneDesc>(prepared);
        if (!desc) return false;
        std::string error;
        if (!buildScene(e, *desc, error)) {
            SceneManager::explainFailure(error);
            return false;
        }
        return true;
    };
    return engine.scenes().addScene(name, build, prepare);
}

}  // namespace mk
