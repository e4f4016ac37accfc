/*
 * Picks, at compile time, a stateless codec from a field's C++ type. Plain values and enumerations
 * are copied, lists recurse into their element's codec, references go through the Resolver, and
 * assets are looked up in the global AssetRegistry. A value of an unexpected kind raises no error
 * here: plain fields and enumerations keep what they held, while lists, templates, references and
 * assets end up empty.
 */
#pragma once
/// How each C++ field type is read from and written to data. A FieldCodec<M> gives the field's
/// FieldType, sets an M from a checked DataValue and reads an M back. Supported: int, float,
/// bool, std::string, registered enumerations, Vec2, Vec3, Color, Quat (Euler degrees in data),
/// std::vector of any of these, Ref<GameObject>, Ref<Transform>, Ref<SomeComponent>,
/// TemplateRef and std::shared_ptr<SomeAsset>. Another type is a compile error at registration.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/data/asset_registry.h"
#include "engine/data/type_registry.h"

namespace mk {

/// A template named in data ("Bullet"); instantiate it with Templates::instantiate.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

// The second parameter lets the enable_if specializations below match whole families of types,
// such as enumerations and Component subclasses.
template <class M, class = void>
struct FieldCodec;  // no codec for this field type: register it with .property() instead

namespace detail {
// M must be one of the alternatives of DataValue's variant, or get<M>() does not compile.
template <class M, FieldKind K>
struct PlainCodec {
    static FieldType type() { return {K, typeid(void), nullptr}; }
    static void set(M& m, const DataValue& v, Resolver&) {
        // The match is exact, with no conversion: an int value leaves a float field untouched,
        // which is why numbers must already have the field's type.
        if (auto p = v.get<M>()) m = *p;
    }
    static DataValue get(const M& m) { return m; }
};
}  // namespace detail

template <> struct FieldCodec<int> : detail::PlainCodec<int, FieldKind::Int> {};
template <> struct FieldCodec<float> : detail::PlainCodec<float, FieldKind::Float> {};
template <> struct FieldCodec<bool> : detail::PlainCodec<bool, FieldKind::Bool> {};
template <> struct FieldCodec<std::string> : detail::PlainCodec<std::string, FieldKind::String> {};
template <> struct FieldCodec<Vec2> : detail::PlainCodec<Vec2, FieldKind::Vec2> {};
template <> struct FieldCodec<Vec3> : detail::PlainCodec<Vec3, FieldKind::Vec3> {};
template <> struct FieldCodec<Color> : detail::PlainCodec<Color, FieldKind::Color> {};
template <> struct FieldCodec<Quat> : detail::PlainCodec<Quat, FieldKind::Quat> {};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Enumerations all travel as int, so the typeid is what tells one from another.
    static FieldType type() { return {FieldKind::Enum, typeid(E), nullptr}; }
    static void set(E& m, const DataValue& v, Resolver&) {
        if (auto p = v.get<int>()) m = static_cast<E>(*p);
    }
    static DataValue get(const E& m) { return static_cast<int>(m); }
};

template <>
struct FieldCodec<TemplateRef> {
    static FieldType type() { return {FieldKind::Template, typeid(void), nullptr}; }
    static void set(TemplateRef& m, const DataValue& v, Resolver&) {
        auto p = v.get<std::string>();
        m.name = p ? *p : std::string();
    }
    static DataValue get(const TemplateRef& m) {
        // An unnamed template becomes an empty DataValue instead of an empty string; set() turns
        // either back into an empty name.
        return m.empty() ? DataValue() : DataValue(m.name);
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static FieldType type() {
        // The element's type is nested inside, so a std::vector<std::vector<int>> is described as
        // List of List of Int.
        return {FieldKind::List, typeid(void), std::make_shared<FieldType>(FieldCodec<E>::type())};
    }
    static void set(std::vector<E>& m, const DataValue& v, Resolver& r) {
        // Clearing first makes data replace the component's default elements instead of adding to
        // them.
        m.clear();
        if (auto list = v.get<DataValue::List>()) {
            m.reserve(list->size());
            for (const DataValue& e : *list) {
                // Starts from a value-initialized element, so one that its codec leaves alone
                // still takes its slot and later elements keep their positions.
                E x{};
                FieldCodec<E>::set(x, e, r);
                m.push_back(std::move(x));
            }
        }
    }
    static DataValue get(const std::vector<E>& m) {
        DataValue::List out;
        out.reserve(m.size());
        for (const E& e : m) out.push_back(FieldCodec<E>::get(e));
        return out;
    }
};

namespace detail {
// Writes references in absolute form: a path() of Canvas/Hud becomes /Canvas/Hud. A reference that
// was read from a relative path therefore comes back absolute. Null gives an empty value, which
// set() reads as a cleared reference.
inline DataValue pathOf(const GameObject* g) {
    if (!g) return {};
    std::string p(1, '/');
    p.append(g->path());
    return RefPath{std::move(p), true, {}};
}
}  // namespace detail

template <>
struct FieldCodec<Ref<GameObject>> {
    static FieldType type() { return {FieldKind::ObjectRef, typeid(GameObject), nullptr}; }
    static void set(Ref<GameObject>& m, const DataValue& v, Resolver& r) {
        auto p = v.get<RefPath>();
        m = p ? Ref<GameObject>(r.object(*p)) : Ref<GameObject>();
    }
    static DataValue get(const Ref<GameObject>& m) { return detail::pathOf(m.get()); }
};

template <>
struct FieldCodec<Ref<Transform>> {
    static FieldType type() { return {FieldKind::TransformRef, typeid(Transform), nullptr}; }
    static void set(Ref<Transform>& m, const DataValue& v, Resolver& r) {
        auto p = v.get<RefPath>();
        // An absent value and an unresolved object both end as null here, which must be tested
        // before transform() is called.
        GameObject* g = p ? r.object(*p) : nullptr;
        m = g ? Ref<Transform>(&g->transform()) : Ref<Transform>();
    }
    static DataValue get(const Ref<Transform>& m) {
        return detail::pathOf(m ? &m->gameObject() : nullptr);
    }
};

// The full specializations for GameObject and Transform take precedence over this one, whatever
// those classes derive from.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static FieldType type() { return {FieldKind::ComponentRef, typeid(C), nullptr}; }
    static void set(Ref<C>& m, const DataValue& v, Resolver& r) {
        // Reset up front so that each early return below leaves the reference empty instead of
        // pointing at its old target.
        m.reset();
        auto p = v.get<RefPath>();
        if (!p) return;
        GameObject* g = r.object(*p);
        if (!g) return;
        C* c = g->getComponent<C>();
        if (!c) {
            // The registry supplies the name that data files use for the type; an unregistered
            // type falls back to general wording. The message starts with the place where the
            // reference was written, not with the object it points to.
            const TypeInfo* t = TypeRegistry::global().find(typeid(C));
            r.fail(p->where + ": object \"" + p->path + "\" has no " +
                   (t ? t->name : std::string("component of the field's type")));
            return;
        }
        m = Ref<C>(c);
    }
    // Only the owning object's path is kept, and set() finds the component again by its type. Two
    // components of type C on one object would thus be written identically.
    static DataValue get(const Ref<C>& m) { return detail::pathOf(m ? &m->gameObject() : nullptr); }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>> {
    static FieldType type() { return {FieldKind::Asset, typeid(A), nullptr}; }
    static void set(std::shared_ptr<A>& m, const DataValue& v, Resolver&) {
        auto p = v.get<std::string>();
        m = p ? AssetRegistry::global().find<A>(*p) : nullptr;
    }
    static DataValue get(const std::shared_ptr<A>& m) {
        if (!m) return {};
        // The asset is identified by its type and address, so the data holds its registered name
        // and not its contents.
        return AssetRegistry::global().nameOf(typeid(A), m.get());
    }
};

}  // namespace mk
