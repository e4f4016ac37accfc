#pragma once
/// The values that scene and template files give to component fields, after the file was read
/// and checked against the registry. A DataValue is plain data (no pointers into the scene), so
/// a scene can be read and checked on a worker thread and built later on the main thread.
///
/// References are kept as paths until the build resolves them (see content/README.md):
///   "Hud/Text"    relative: from the root of the tree the value is written in (a template's root,
///                 a template instance's root for its overrides, the scene's roots in a scene file)
///   "."           the root of that tree itself
///   "/Canvas/Hud" absolute: from the roots of the loaded scenes (the one being built and the
///                 objects that survive loads), resolved when the scene or instance is built.

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/value.h"

namespace mk {

/// A reference by path, to an object, a transform or a component (the field decides which).
struct RefPath {
    std::string path;
    bool absolute = false;
    /// Where the value was written ("content/scenes/Menu.json: /objects/2/components/X/y"), for
    /// the error when it cannot be resolved.
    std::string where;
};

/// One persistent call of an event: call `method` on the `component` of the object at `target`,
/// with the constant `arg` (empty for a method that takes none).
struct CallBinding {
    RefPath target;
    std::string component;
    std::string method;
    Value arg;
};

/// A checked field value. Numbers are already the field's type (an enumeration is its number,
/// a rotation is a Quat). Lists hold their elements; asset and template fields hold the name.
struct DataValue {
    using List = std::vector<DataValue>;
    using Calls = std::vector<CallBinding>;
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, Quat, List, RefPath,
                 Calls>
        v;

    DataValue() = default;
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, DataValue>)
    DataValue(T x) : v(std::move(x)) {}

    template <class T>
    const T* get() const {
        return std::get_if<T>(&v);
    }
    bool empty() const { return std::holds_alternative<std::monostate>(v); }
};

}  // namespace mk
