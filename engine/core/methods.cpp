/*
 * Finds and calls component methods by name in one shared table: invoke() asks find(), which
 * starts at the component's own type and falls back to its registered bases.
 */
#include "engine/core/methods.h"

namespace mk {

MethodRegistry& MethodRegistry::global() {
    static MethodRegistry r;
    return r;
}

const MethodRegistry::Method* MethodRegistry::find(std::type_index type,
                                                   std::string_view name) const {
    if (auto it = table_.find(type); it != table_.end())
        if (auto m = it->second.find(name); m != it->second.end()) return &m->second;
    // Bases are searched depth first in the order inherit() added them, and the first match wins.
    // They must not form a cycle, or an unknown name would recurse forever.
    if (auto b = bases_.find(type); b != bases_.end())
        for (const auto& base : b->second)
            if (const Method* m = find(base, name)) return m;
    return nullptr;
}

const MethodRegistry::Method* MethodRegistry::find(const Component& c,
                                                   std::string_view name) const {
    return find(std::type_index(typeid(c)), name);
}

bool MethodRegistry::invoke(Component& c, std::string_view name, const Value& arg) const {
    const Method* m = find(c, name);
    if (!m) return false;
    m->invoke(c, arg);
    return true;
}

}  // namespace mk
