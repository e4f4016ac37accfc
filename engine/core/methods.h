#pragma once
/// Methods callable by name: messages (sendMessage), button and slider bindings, tween
/// callbacks. Each component type lists the methods that data and messages may call:
///
///   MethodRegistry::global().add<Gun>("Shoot", &Gun::Shoot);
///   MethodRegistry::global().add<LevelSelection>("OnLevelButton", &LevelSelection::OnLevelButton);
///   MethodRegistry::global().inherit<SniperGun, Gun>();   // SniperGun answers Gun's methods too
///
/// The table is filled at start-up registration and only read afterwards.

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/value.h"

namespace mk {

class MethodRegistry {
public:
    using Invoker = std::function<void(Component&, const Value&)>;
    struct Method {
        Invoker invoke;
        bool takesArgument = false;
    };

    static MethodRegistry& global();

    template <class T>
    void add(std::string name, void (T::*fn)()) {
        table_[typeid(T)][std::move(name)] = {
            [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }, false};
    }
    template <class T, class A>
    void add(std::string name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        table_[typeid(T)][std::move(name)] = {
            [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(v.as<Arg>()); }, true};
    }
    /// Any callable taking (T&, const Value&).
    template <class T, class F>
    void addCustom(std::string name, F&& f, bool takesArgument) {
        table_[typeid(T)][std::move(name)] = {
            [f = std::forward<F>(f)](Component& c, const Value& v) { f(static_cast<T&>(c), v); },
            takesArgument};
    }
    /// Derived answers every method registered for Base (looked up after its own).
    template <class Derived, class Base>
    void inherit() {
        bases_[typeid(Derived)].push_back(typeid(Base));
    }

    /// The method named name on c's dynamic type (or its registered bases), or nullptr.
    const Method* find(const Component& c, std::string_view name) const;
    const Method* find(std::type_index type, std::string_view name) const;
    /// Calls the method if c has it; returns whether it did.
    bool invoke(Component& c, std::string_view name, const Value& arg) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::type_index,
                       std::unordered_map<std::string, Method, Hash, std::equal_to<>>>
        table_;
    std::unordered_map<std::type_index, std::vector<std::type_index>> bases_;
};

}  // namespace mk
