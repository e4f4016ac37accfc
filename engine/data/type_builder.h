#pragma once
/// Registering a component type for data, in a chain next to the type:
///
///   registerType<DamageManager>("DamageManager")
///       .base<Hittable>()                        // fields and methods of Hittable count too
///       .field("hp", &DamageManager::hp)
///       .field("deathTemplate", &DamageManager::deathTemplate)   // a TemplateRef
///       .method("ApplyDamage", &DamageManager::ApplyDamage);
///   registerEnum<GAME_STATUS>("GAME_STATUS", {{"BEGIN", 0}, {"GAME_OVER", 1}});
///
/// Methods go into MethodRegistry::global(), so the same registration serves data bindings and
/// messages by name. Register enumerations before the scene files that use them are read.
/// Call registration functions at start-up on the main thread, before any scene loads.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/methods.h"
#include "engine/data/field_codec.h"
#include "engine/data/scene_desc.h"

namespace mk {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A public data member (of T or of a base of T).
    template <class M, class C>
    TypeBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
        auto f = std::make_unique<FieldInfo>();
        f->name = std::move(name);
        f->type = FieldCodec<M>::type();
        f->set = [member](Component& c, const DataValue& v, Resolver& r) {
            FieldCodec<M>::set(static_cast<T&>(c).*member, v, r);
        };
        f->get = [member](const Component& c) {
            return FieldCodec<M>::get(static_cast<const T&>(c).*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A value behind accessors: getter(const T&) -> M, setter(T&, M).
    template <class M, class G, class S>
    TypeBuilder& property(std::string name, G getter, S setter) {
        auto f = std::make_unique<FieldInfo>();
        f->name = std::move(name);
        f->type = FieldCodec<M>::type();
        f->set = [setter](Component& c, const DataValue& v, Resolver& r) {
            M m{};
            FieldCodec<M>::set(m, v, r);
            setter(static_cast<T&>(c), std::move(m));
        };
        f->get = [getter](const Component& c) {
            return FieldCodec<M>::get(getter(static_cast<const T&>(c)));
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// An event field that data fills with persistent calls (button clicks, slider changes,
    /// tween callbacks). clear(T&) empties it; add(T&, target, method, arg) appends one call.
    /// In data: [{"target": "path", "component": "Type", "method": "Name", "arg": 5}, ...].
    /// passesValue: the event hands its own value to a method when no "arg" is given.
    /// addObject(T&, object, "SetActive", arg): calls without "component" target the object.
    TypeBuilder& calls(std::string name, std::function<void(T&)> clear,
                       std::function<void(T&, Component&, const std::string&, const Value&)> add,
                       bool passesValue = false,
                       std::function<void(T&, GameObject&, const std::string&, const Value&)> addObject = {});

    /// Fields and methods registered for Base count for T too.
    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>, "not a base");
        info_.bases.push_back(typeid(B));
        MethodRegistry::global().inherit<T, B>();
        return *this;
    }

    /// A method that data may bind and messages may call: void() or void(A).
    template <class C, class... A>
    TypeBuilder& method(std::string name, void (C::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "bound methods take at most one argument");
        static_assert(std::is_base_of_v<C, T>, "the method belongs to another type");
        void (T::*f)(A...) = fn;
        MethodRegistry::global().add<T>(name, f);
        info_.methods.push_back(std::move(name));
        return *this;
    }

    /// Work ahead of the build (TypeInfo::prepare): fn gets a T on no object, made on the
    /// preparing thread, with the plain fields of the component's data set (references and
    /// calls stay at their defaults). For types whose build does slow, pure work from its fields.
    TypeBuilder& prepareAhead(std::function<void(const T&)> fn) {
        static_assert(std::is_default_constructible_v<T>, "prepared from a default-made T");
        info_.prepare = [fn = std::move(fn)](const ComponentDesc& desc) {
            struct NoScene : Resolver {
                GameObject* object(const RefPath&) override { return nullptr; }
                void fail(std::string) override {}
            } none;
            T t;
            for (const auto& [field, value] : desc.fields)
                if (field && !field->type.needsResolve()) field->set(t, value, none);
            fn(t);
        };
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

/// Starts (or continues) the registration of component type T under name.
template <class T>
TypeBuilder<T> registerType(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from mk::Component");
    TypeInfo& info = TypeRegistry::global().add(std::move(name), typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [](GameObject& g) -> Component* { return g.addComponent<T>(); };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    return TypeBuilder<T>(info);
}

/// Registers the names and numbers of an enumeration (data may use either).
template <class E>
void registerEnum(std::string name, std::initializer_list<std::pair<const char*, int>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo& e = TypeRegistry::global().addEnum(std::move(name), typeid(E));
    e.values.clear();
    for (auto& [n, v] : values) e.values.emplace_back(n, v);
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::calls(
    std::string name, std::function<void(T&)> clear,
    std::function<void(T&, Component&, const std::string&, const Value&)> add, bool passesValue,
    std::function<void(T&, GameObject&, const std::string&, const Value&)> addObject) {
    auto f = std::make_unique<FieldInfo>();
    f->name = std::move(name);
    f->type = {FieldKind::Calls, typeid(void), nullptr};
    f->type.passesValue = passesValue;
    f->type.objectTargets = static_cast<bool>(addObject);
    f->set = [clear, add, addObject](Component& c, const DataValue& v, Resolver& r) {
        T& t = static_cast<T&>(c);
        clear(t);
        auto list = v.get<DataValue::Calls>();
        if (!list) return;
        for (const CallBinding& b : *list) {
            GameObject* g = r.object(b.target);
            if (!g) continue;
            if (b.component.empty()) {
                if (addObject) addObject(t, *g, b.method, b.arg);
                continue;
            }
            const TypeInfo* ti = TypeRegistry::global().find(b.component);
            Component* target = nullptr;
            for (auto& comp : g->components())
                if (ti && ti->isInstance(*comp)) {
                    target = comp.get();
                    break;
                }
            if (!target) {
                r.fail(b.target.where + ": object \"" + b.target.path + "\" has no " + b.component);
                continue;
            }
            add(t, *target, b.method, b.arg);
        }
    };
    info_.fields.push_back(std::move(f));
    return *this;
}

}  // namespace mk
