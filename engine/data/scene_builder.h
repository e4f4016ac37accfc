#pragma once
/// Creates scene objects from checked descriptions (main thread). Two phases: every object and
/// component is created and given its plain field values; then references, template and asset
/// fields that name other objects are resolved. The caller holds the Engine::CreationBatch, so
/// awake/onEnable run only after both phases, when the batch closes. A failure in the second
/// phase destroys everything the build made: nothing half-built stays in the scene.

#include <string>
#include <vector>

#include "engine/data/scene_desc.h"
#include "engine/data/type_registry.h"

namespace mk {

class Engine;
class GameObject;

class SceneBuilder : public Resolver {
public:
    explicit SceneBuilder(Engine& engine) : engine_(engine) {}

    /// Builds roots under parent (nullptr: as roots of the current scene). On success made holds
    /// the new root objects; on failure nothing is left and error says why.
    bool build(const std::vector<const ObjectDesc*>& roots, GameObject* parent,
               std::vector<GameObject*>& made, std::string& error);

    GameObject* object(const RefPath& path) override;
    void fail(std::string message) override;

private:
    struct Deferred {
        Component* component;
        const FieldInfo* field;
        const DataValue* value;
        GameObject* anchor;  // nullptr: relative paths start at the built roots
    };
    GameObject* create(const ObjectDesc& d, GameObject* parent, GameObject* anchor);

    Engine& engine_;
    std::vector<Deferred> deferred_;
    std::vector<GameObject*> roots_;
    GameObject* anchor_ = nullptr;
    std::vector<std::string> errors_;
};

}  // namespace mk
