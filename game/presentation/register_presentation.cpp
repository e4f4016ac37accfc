#include "engine/data/type_builder.h"
#include "engine/data/ui_fields.h"
#include "game/game.h"
#include "game/presentation/actor.h"

namespace mk::game {

namespace {

// The acting record's fields, written flat in data next to Type ("Time": 0.3, "IsOnce": true).
template <class M>
void settingsField(TypeBuilder<Actor>& b, std::string name, M ActorSettings::*member) {
    b.property<M>(
        std::move(name), [member](const Actor& a) { return a.ActorData.*member; },
        [member](Actor& a, M v) { a.ActorData.*member = std::move(v); });
}

// From and To are four numbers; data writes them as [x, y, z, w].
void vectorField(TypeBuilder<Actor>& b, std::string name, Vec4 ActorSettings::*member) {
    b.property<Color>(
        std::move(name),
        [member](const Actor& a) {
            const Vec4 v = a.ActorData.*member;
            return Color{v.x, v.y, v.z, v.w};
        },
        [member](Actor& a, Color c) { a.ActorData.*member = Vec4{c.r, c.g, c.b, c.a}; });
}

}  // namespace

// Registers the presentation components with the data registry.
void registerPresentation() {
    registerEnum<ActingType>("ActingType", {{"Scale", 0}, {"Rotation", 1}, {"Position", 2}, {"Color", 3}});
    registerEnum<ActorLoopType>("ActorLoopType", {{"PingPong", 0}, {"StartOver", 1}});

    auto actor = registerType<Actor>("Actor");
    actor.field("Type", &Actor::Type)
        .method("PerformActing", &Actor::PerformActing)
        .method("PerformReverseActing", &Actor::PerformReverseActing);
    settingsField(actor, "IsActive", &ActorSettings::IsActive);
    settingsField(actor, "IsActing", &ActorSettings::IsActing);
    settingsField(actor, "Time", &ActorSettings::Time);
    settingsField(actor, "DelayTime", &ActorSettings::DelayTime);
    settingsField(actor, "TweenCount", &ActorSettings::TweenCount);
    settingsField(actor, "IsAutoPlay", &ActorSettings::IsAutoPlay);
    settingsField(actor, "IsLoop", &ActorSettings::IsLoop);
    settingsField(actor, "IsOnce", &ActorSettings::IsOnce);
    settingsField(actor, "TweenType", &ActorSettings::TweenType);
    settingsField(actor, "LoopType", &ActorSettings::LoopType);
    vectorField(actor, "From", &ActorSettings::From);
    vectorField(actor, "To", &ActorSettings::To);
    uiEventCalls(actor, "OnStart", &Actor::OnStart);
    uiEventCalls(actor, "OnStop", &Actor::OnStop);
}

}  // namespace mk::game
