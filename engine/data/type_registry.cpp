/*
 * Holds the process-wide tables that describe component types and enumerations, and answers
 * questions about them by data name or by C++ type. add and addEnum fill the tables; nothing here
 * takes a lock, so registration must be over before another thread reads. A TypeInfo stores its
 * bases as type indexes only, and findField, fieldNames, methodNames and isA look each one up
 * again and recurse into it. The name lists feed closestName, which picks a suggestion for a
 * misspelt word.
 */
#include "engine/data/type_registry.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/methods.h"

namespace mk {

// A builder's prepareAhead skips fields for which this is true, because its resolver yields no
// objects. Template and Asset count as plain here, and a list takes the answer of its element
// type, so a list of lists is followed down.
bool FieldType::needsResolve() const {
    switch (kind) {
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
        case FieldKind::ComponentRef:
        case FieldKind::Calls: return true;
        case FieldKind::List: return element && element->needsResolve();
        default: return false;
    }
}

std::string FieldType::describe() const {
    switch (kind) {
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::Bool: return "true or false";
        case FieldKind::String: return "a string";
        // With BEGIN and GAME_OVER registered for GAME_STATUS this gives "a name or number of
        // GAME_STATUS (BEGIN, GAME_OVER)". An enumeration that is not registered still gets a
        // general text.
        case FieldKind::Enum: {
            const EnumInfo* e = TypeRegistry::global().findEnum(target);
            std::string s = "a name or number of " + (e ? e->name : std::string("an enumeration"));
            if (e && !e->values.empty()) {
                s += " (";
                for (size_t i = 0; i < e->values.size(); ++i)
                    s += (i ? ", " : "") + e->values[i].first;
                s += ")";
            }
            return s;
        }
        case FieldKind::Vec2: return "an [x, y] array";
        case FieldKind::Vec3: return "an [x, y, z] array";
        case FieldKind::Color: return "an [r, g, b] or [r, g, b, a] array (0..1) or \"#rrggbb[aa]\"";
        case FieldKind::Quat: return "Euler angles in degrees [x, y, z]";
        case FieldKind::ObjectRef: return "an object path or null";
        case FieldKind::TransformRef: return "an object path (its transform) or null";
        case FieldKind::ComponentRef: {
            const TypeInfo* t = TypeRegistry::global().find(target);
            return "the path of an object with a " + (t ? t->name : std::string("component")) +
                   ", or null";
        }
        case FieldKind::Template: return "a template name or null";
        case FieldKind::Asset: return "the name of a " + std::string("registered asset") + " or null";
        case FieldKind::Calls:
            return "a list of calls {\"target\": path, \"component\": type, \"method\": name, \"arg\": value}";
        case FieldKind::List: return "a list of " + (element ? element->describe() : std::string("values"));
    }
    return "a value";
}

// When two names share a number, the one listed first wins. The pointer leads into values, so it
// lasts only until that list changes; registering the enumeration again clears it.
const std::string* EnumInfo::nameOf(int v) const {
    for (auto& [n, x] : values)
        if (x == v) return &n;
    return nullptr;
}

const int* EnumInfo::valueOf(std::string_view n) const {
    for (auto& [name_, x] : values)
        if (name_ == n) return &x;
    return nullptr;
}

namespace {
// The field every component has: enabled.
const FieldInfo& enabledField() {
    // One shared instance serves all component types, so the pointer findField hands out stays
    // valid.
    static const FieldInfo f = [] {
        FieldInfo i;
        i.name = "enabled";
        i.type = {FieldKind::Bool, typeid(void), nullptr};
        i.set = [](Component& c, const DataValue& v, Resolver&) {
            if (auto b = v.get<bool>()) c.setEnabled(*b);
        };
        i.get = [](const Component& c) { return DataValue(c.enabled()); };
        return i;
    }();
    return f;
}
}  // namespace

// Own fields hide inherited ones of the same name, and bases are searched depth first in the order
// they were registered. A base without a registry entry is skipped. The test against this stops
// endless recursion when a type names itself as base, which the builder's is_base_of check lets
// through.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (auto& f : fields)
        if (f->name == n) return f.get();
    for (auto b : bases)
        if (const TypeInfo* bt = TypeRegistry::global().find(b); bt && bt != this)
            if (const FieldInfo* f = bt->findField(n)) return f;
    if (n == "enabled") return &enabledField();
    return nullptr;
}

// Each registered base adds its own "enabled" too, so names can repeat.
std::vector<std::string> TypeInfo::fieldNames() const {
    std::vector<std::string> out;
    for (auto& f : fields) out.push_back(f->name);
    for (auto b : bases)
        if (const TypeInfo* bt = TypeRegistry::global().find(b); bt && bt != this)
            for (auto& n : bt->fieldNames()) out.push_back(n);
    out.push_back("enabled");
    return out;
}

std::vector<std::string> TypeInfo::methodNames() const {
    std::vector<std::string> out = methods;
    for (auto b : bases)
        if (const TypeInfo* bt = TypeRegistry::global().find(b); bt && bt != this)
            for (auto& n : bt->methodNames()) out.push_back(n);
    return out;
}

bool TypeInfo::isA(std::type_index t) const {
    if (t == type || t == std::type_index(typeid(Component))) return true;
    for (auto b : bases) {
        // Compared before the lookup, so a direct base matches even when it has no entry of its
        // own.
        if (b == t) return true;
        if (const TypeInfo* bt = TypeRegistry::global().find(b); bt && bt != this && bt->isA(t))
            return true;
    }
    return false;
}

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry r;
    return r;
}

TypeInfo& TypeRegistry::add(std::string name, std::type_index type) {
    // A second registration of the same C++ type continues the first entry and keeps its first
    // name.
    if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    // The map may rehash, but the TypeInfo stays in place on the heap, so byType_ and the builders
    // can hold on to its address.
    TypeInfo* p = info.get();
    byName_[std::move(name)] = std::move(info);
    byType_[type] = p;
    return *p;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Matches the exact dynamic type: an unregistered subclass of a registered type gives nullptr,
// whereas isInstance of the registered type would accept it.
const TypeInfo* TypeRegistry::typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }

std::vector<std::string> TypeRegistry::typeNames() const {
    std::vector<std::string> out;
    for (auto& [n, t] : byName_) out.push_back(n);
    // The hash map has no fixed order; sorting keeps the list, and ties in closestName, stable.
    std::sort(out.begin(), out.end());
    return out;
}

EnumInfo& TypeRegistry::addEnum(std::string name, std::type_index type) {
    auto& slot = enums_[type];
    if (!slot) slot = std::make_unique<EnumInfo>();
    slot->name = std::move(name);
    return *slot;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : it->second.get();
}

std::string closestName(std::string_view word, const std::vector<std::string>& candidates) {
    // Levenshtein distance, case-insensitive; a suggestion must be within a third of the word (two edits for short words).
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    std::string best;
    // One above the largest distance allowed, as the test below is strict. A 7-letter word gives
    // max(2, 2) + 1 = 3, so two edits pass; a 12-letter word gives 5, so four pass.
    size_t bestD = std::max<size_t>(2, word.size() / 3) + 1;
    std::vector<size_t> prev, cur;
    for (const std::string& cand : candidates) {
        // The distance is at least the difference in length, so such a candidate cannot win and
        // the table is spared.
        if (cand.size() > word.size() + bestD || word.size() > cand.size() + bestD) continue;
        prev.resize(cand.size() + 1);
        cur.resize(cand.size() + 1);
        for (size_t j = 0; j <= cand.size(); ++j) prev[j] = j;
        for (size_t i = 1; i <= word.size(); ++i) {
            cur[0] = i;
            for (size_t j = 1; j <= cand.size(); ++j) {
                size_t sub = prev[j - 1] + (lower(word[i - 1]) == lower(cand[j - 1]) ? 0 : 1);
                cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
            }
            // After the swap prev holds the row just finished, so the result is read from prev;
            // for an empty word that is the starting row.
            std::swap(prev, cur);
        }
        // Each hit lowers the limit, so among equally close candidates the first stays.
        if (prev[cand.size()] < bestD) {
            bestD = prev[cand.size()];
            best = cand;
        }
    }
    return best;
}

}  // namespace mk
