#pragma once
/// The component registry: every component type that data may create lists its name, a factory,
/// its fields under the names the game uses and its bases. Methods that data binds or messages
/// call live in mk::MethodRegistry (engine/core/methods.h); the type builder fills both.
///
/// Registration happens at start-up on the main thread (see type_builder.h for the chain);
/// afterwards the registry is only read, also from the worker thread that prepares a scene.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/data/data_value.h"

namespace mk {

class Component;
class GameObject;
struct ComponentDesc;

/// What a field holds, as data sees it.
enum class FieldKind : uint8_t {
    Int, Float, Bool, String, Enum, Vec2, Vec3, Color, Quat,
    ObjectRef, TransformRef, ComponentRef, Template, Asset, Calls, List
};

/// The full type of a field: its kind, plus the enumeration, component or asset type it names
/// and, for lists, the element type.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::type_index target = typeid(void);
    std::shared_ptr<const FieldType> element;
    /// Calls only: a method that takes an argument may go without a constant and then gets the
    /// event's own value (a slider's value).
    bool passesValue = false;
    /// Calls only: a call may name no component and target the object itself ("SetActive").
    bool objectTargets = false;

    /// True when setting the field needs the scene built first (references, calls, lists of them).
    bool needsResolve() const;
    /// What a value must look like, for messages ("a number", "a list of [x, y, z] arrays").
    std::string describe() const;
};

/// Names and numbers of one enumeration.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* nameOf(int v) const;
    const int* valueOf(std::string_view n) const;
};

/// Turns paths into objects while a scene or template instance is being built.
class Resolver {
public:
    virtual ~Resolver() = default;
    /// The object at path (see data_value.h), or nullptr after recording why.
    virtual GameObject* object(const RefPath& path) = 0;
    /// Records a failure (where: what was expected); the build fails cleanly afterwards.
    virtual void fail(std::string message) = 0;
};

/// One field of a component type.
struct FieldInfo {
    std::string name;
    FieldType type;
    /// Sets the field from a checked value (main thread, during a build).
    std::function<void(Component&, const DataValue&, Resolver&)> set;
    /// Reads the field back (the console's get); references read as the object's path.
    std::function<DataValue(const Component&)> get;
};

/// A registered component type.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    /// Adds a new component of this type to an object; empty for types data cannot create.
    std::function<Component*(GameObject&)> create;
    /// True when a component is of this type or derives from it.
    std::function<bool(const Component&)> isInstance;
    std::vector<std::type_index> bases;
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::vector<std::string> methods;  ///< names registered through the builder (for suggestions)
    /// Work a component of this type does ahead of its build from its checked data alone, on
    /// the thread that prepares the scene (its results go into caches the build then finds, so
    /// the build's frame is cheaper and builds exactly what it would have). Empty for most.
    std::function<void(const ComponentDesc&)> prepare;

    /// The field by name: this type's own, then its bases', then the common "enabled".
    const FieldInfo* findField(std::string_view name) const;
    /// Every field name this type answers (own and inherited), for suggestions.
    std::vector<std::string> fieldNames() const;
    /// Every method name this type answers (own and inherited), for suggestions.
    std::vector<std::string> methodNames() const;
    /// True when this type is t or derives from it through registered bases.
    bool isA(std::type_index t) const;
};

class TypeRegistry {
public:
    /// The process-wide registry (like MethodRegistry::global()).
    static TypeRegistry& global();

    /// Adds (or returns the existing) entry for a C++ type under a data name.
    TypeInfo& add(std::string name, std::type_index type);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    /// The registered type of a component's dynamic type, or nullptr.
    const TypeInfo* typeOf(const Component& c) const;
    /// Every registered type name, for suggestions.
    std::vector<std::string> typeNames() const;

    EnumInfo& addEnum(std::string name, std::type_index type);
    const EnumInfo* findEnum(std::type_index type) const;

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
};

/// The closest of candidates to word by edit distance, or "" when none is close enough.
std::string closestName(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace mk
