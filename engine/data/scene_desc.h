#pragma once
/// A scene or template file after reading and checking: the objects to create, with every field
/// value already converted and every template instance expanded. Plain data, built on any thread
/// and shared read-only afterwards (templates are cached and instantiated many times).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/data_value.h"

namespace mk {

struct TypeInfo;
struct FieldInfo;

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    /// In file order; a later entry for the same field (an override) wins.
    std::vector<std::pair<const FieldInfo*, DataValue>> fields;
    std::string where;  ///< "file: /json/path" of the component, for messages
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    /// The root of a template instance: relative paths below it start here.
    bool anchor = false;
    std::string where;

    /// This object and all its descendants.
    size_t count() const;
    /// Descendant by relative path ("." is this object), or nullptr.
    const ObjectDesc* find(std::string_view path) const;
    ObjectDesc* find(std::string_view path) {
        return const_cast<ObjectDesc*>(static_cast<const ObjectDesc*>(this)->find(path));
    }
};

/// A scene file: its root objects.
struct SceneDesc {
    std::string file;  ///< as shown in messages
    std::vector<ObjectDesc> roots;
    size_t objectCount = 0;
};

/// A template file: one object tree.
struct TemplateDesc {
    std::string name;
    std::string file;
    ObjectDesc root;
    size_t objectCount = 0;
};

}  // namespace mk
