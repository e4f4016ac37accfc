#pragma once
/// Field codecs and event bindings for UI types, for registrations of components that hold
/// sprites or UI events (the engine's in register_ui.cpp, the game's own).
///
///   registerType<ShopItem>("ShopItem").field("icon", &ShopItem::icon);   // a Sprite, by name
///   uiEventCalls(registerType<Pager>("Pager"), "onPage", &Pager::onPage);  // a UiEvent

#include "engine/data/type_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_event.h"

namespace mk {

/// Sprites are assets of kind Sprite: data names them, the field receives a copy.
template <>
struct FieldCodec<Sprite> {
    static FieldType type() { return {FieldKind::Asset, typeid(Sprite), nullptr}; }
    static void set(Sprite& m, const DataValue& v, Resolver&) {
        auto p = v.get<std::string>();
        auto s = p ? AssetRegistry::global().find<Sprite>(*p) : nullptr;
        m = s ? *s : Sprite{};
    }
    static DataValue get(const Sprite& m) {
        if (!m.texture) return {};
        for (const std::string& n : AssetRegistry::global().names(typeid(Sprite)))
            if (auto s = AssetRegistry::global().find<Sprite>(n); s && s->texture == m.texture && s->uv == m.uv)
                return n;
        return {};
    }
};

/// Registers a UiEvent member as persistent calls. Events with a value (sliders, toggles) hand
/// it to a bound method that has no constant argument.
template <class T, class C, class... A>
TypeBuilder<T>& uiEventCalls(TypeBuilder<T>& b, std::string name, UiEvent<A...> C::*member) {
    return b.calls(
        std::move(name), [member](T& t) { (t.*member).persistentCalls().clear(); },
        [member](T& t, Component& target, const std::string& method, const Value& arg) {
            (t.*member).addPersistentCall(Ref<Component>(&target), method, arg);
        },
        sizeof...(A) > 0,
        [member](T& t, GameObject& target, const std::string& method, const Value& arg) {
            PersistentCall call;
            call.targetObject = Ref<GameObject>(&target);
            call.method = method;
            call.argument = arg;
            (t.*member).persistentCalls().push_back(std::move(call));
        });
}
template <class T, class C, class... A>
TypeBuilder<T>& uiEventCalls(TypeBuilder<T>&& b, std::string name, UiEvent<A...> C::*member) {
    return uiEventCalls(b, std::move(name), member);
}

}  // namespace mk
