/*
 * Describes the presentation components to the data registry, so that scene data can set their
 * fields and messages can find their methods by name. registerPresentation handles Actor itself
 * and then calls one function each for tweens, sprites and widgets. Small templates register what
 * several types share, and nested records are exposed through getter and setter pairs so that
 * their members appear as fields of the component. The strings are the names used by data and
 * messages, so changing one breaks whatever still uses the old name.
 */
#include <type_traits>
#include <utility>

#include "engine/data/type_builder.h"
#include "engine/data/type_registry.h"
#include "engine/data/ui_fields.h"
#include "game/game.h"
#include "game/presentation/actor.h"
#include "game/presentation/basic_tween.h"
#include "game/presentation/point.h"
#include "game/presentation/sprite_animation.h"
#include "game/presentation/widget_manager.h"
#include "game/presentation/widget_screens.h"

namespace mk::game {

namespace {

// The acting record's fields, written flat in data next to Type ("Time": 0.3, "IsOnce": true).
template <class M>
void settingsField(TypeBuilder<Actor>& b, std::string name, M ActorSettings::*member) {
    // The member pointer is captured by value, so the accessors stay valid after this function
    // returns. They reach through ActorData, which a plain field on Actor could not do.
    b.property<M>(
        std::move(name), [member](const Actor& a) { return a.ActorData.*member; },
        [member](Actor& a, M v) { a.ActorData.*member = std::move(v); });
}

// From and To are four numbers; data writes them as [x, y, z, w].
void vectorField(TypeBuilder<Actor>& b, std::string name, Vec4 ActorSettings::*member) {
    // Color serves only as a carrier of four numbers here: r, g, b, a stand for x, y, z, w in both
    // directions. A To of [1.15, 1.15, 1, 0] is therefore stored as x 1.15, y 1.15, z 1, w 0,
    // whatever the acting type.
    b.property<Color>(
        std::move(name),
        [member](const Actor& a) {
            const Vec4 v = a.ActorData.*member;
            return Color{v.x, v.y, v.z, v.w};
        },
        [member](Actor& a, Color c) { a.ActorData.*member = Vec4{c.r, c.g, c.b, c.a}; });
}

// The settings the three tween components share, in their data order.
template <class T>
void tweenSettings(TypeBuilder<T>& b) {
    b.field("easeType", &T::easeType)
        .field("loopType", &T::loopType)
        .field("tweeningTime", &T::tweeningTime)
        .field("callBackMessageName", &T::callBackMessageName)
        .field("callBackTargetObject", &T::callBackTargetObject)
        .field("startOnAwake", &T::startOnAwake);
}

template <class T>
void vectorTweenValues(TypeBuilder<T>& b) {
    // Used for the two tweens derived from VectorTween. ColorTweenUI has no tweenType and holds
    // Color values, so it registers its own pair.
    b.field("tweenType", &T::tweenType).field("toValue", &T::toValue).field("fromValue", &T::fromValue);
}

template <class T>
void tweenEnd(TypeBuilder<T>& b) {
    b.field("destroyAutomatically", &T::destroyAutomatically).field("destructionTime", &T::destructionTime);
    // Registered by name, so a message or a call from data can start the tween, which matters when
    // startOnAwake is off.
    b.method("StartTween", &T::StartTween);
}

void registerTweens() {
    // LoopType belongs to the tween library and may already be registered, so it is added only
    // when absent. SpriteAnimation uses it as well.
    if (!TypeRegistry::global().findEnum(typeid(LoopType)))
        registerEnum<LoopType>("LoopType", {{"none", 0}, {"loop", 1}, {"pingPong", 2}});
    // The numbers must stay equal to the enumerator values in basic_tween.h.
    registerEnum<TWEEN_TYPE>("TWEEN_TYPE", {{"TRANSLATE", 0}, {"ROTATE", 1}, {"SCALE", 2}});

    auto bt = registerType<BasicTween>("BasicTween");
    vectorTweenValues(bt);
    tweenSettings(bt);
    bt.field("isLocal", &BasicTween::isLocal);
    tweenEnd(bt);
    // These are the receivers whose names BasicTween::StartTween passes to the tween as strings.
    // Renaming one here without the other would cut the link between the tween and the component.
    bt.method("UpdateToValue", &BasicTween::UpdateToValue).method("StartTween_CallBack", &BasicTween::StartTween_CallBack);

    auto ui = registerType<BasicTweenUI>("BasicTweenUI");
    vectorTweenValues(ui);
    tweenSettings(ui);
    ui.field("isLocal", &BasicTweenUI::isLocal).field("delay", &BasicTweenUI::delay);
    tweenEnd(ui);
    // The completion name differs from BasicTween's: both UI tweens are told of their end through
    // Tween_CallBack.
    ui.method("UpdateToValue", &BasicTweenUI::UpdateToValue).method("Tween_CallBack", &BasicTweenUI::Tween_CallBack);

    auto ct = registerType<ColorTweenUI>("ColorTweenUI");
    ct.field("toValue", &ColorTweenUI::toValue).field("fromValue", &ColorTweenUI::fromValue);
    tweenSettings(ct);
    tweenEnd(ct);
    ct.method("UpdateToColor", &ColorTweenUI::UpdateToColor).method("Tween_CallBack", &ColorTweenUI::Tween_CallBack);
}

void registerSprites() {
    registerType<SpriteAnimation>("SpriteAnimation")
        .field("sprites", &SpriteAnimation::sprites)
        .field("frameDuration", &SpriteAnimation::frameDuration)
        .field("loopType", &SpriteAnimation::loopType)
        .field("isStartOnAwake", &SpriteAnimation::isStartOnAwake)
        .field("automaticDestroy", &SpriteAnimation::automaticDestroy)
        .field("destructionDelay", &SpriteAnimation::destructionDelay)
        .method("StartAnimation", &SpriteAnimation::StartAnimation);
    registerType<fade>("fade").field("img", &fade::img);
    registerType<TurnAnimOn>("TurnAnimOn");
    registerType<StopAnim>("StopAnim").field("Enemy", &StopAnim::Enemy);
    // pupup is registered as a method so that a button set up in data can call it by name.
    registerType<Trunoff>("Trunoff").field("PopUp", &Trunoff::PopUp).method("pupup", &Trunoff::pupup);
    // The data key "Point" fills the member points. A PointPosition given in data is replaced when
    // start computes it from the object's position.
    registerType<Point>("Point").field("Point", &Point::points).field("PointPosition", &Point::PointPosition);
}

void registerWidgets() {
    registerEnum<WidgetName>("WidgetName", {{"MainMenu", 0}, {"Setting", 1}, {"AudioSetting", 2},
                                            {"GameSetting", 3}, {"SaveSetting", 4}, {"MiniGame", 5}});
    auto wt = registerType<WidgetTween>("WidgetTween");
    // Exposes a member of the nested TweenData record as a field of WidgetTween. The member's type
    // is worked out from the pointer; the expression yields a reference type, so the reference is
    // stripped to give property a plain value type. The inner lambdas copy m, because they outlive
    // this local helper.
    auto tw = [&](const char* name, auto WidgetTweenData::*m) {
        using M = std::remove_reference_t<decltype(std::declval<WidgetTweenData>().*m)>;
        wt.property<M>(name, [m](const WidgetTween& w) { return w.TweenData.*m; },
                       [m](WidgetTween& w, M v) { w.TweenData.*m = v; });
    };
    tw("sPosition", &WidgetTweenData::sPosition);
    tw("sRotation", &WidgetTweenData::sRotation);
    tw("sScale", &WidgetTweenData::sScale);
    tw("ePosition", &WidgetTweenData::ePosition);
    tw("eRotation", &WidgetTweenData::eRotation);
    tw("eScale", &WidgetTweenData::eScale);
    tw("IsPosition", &WidgetTweenData::IsPosition);
    tw("IsScale", &WidgetTweenData::IsScale);
    tw("IsRotation", &WidgetTweenData::IsRotation);
    tw("TweenType", &WidgetTweenData::TweenType);
    tw("Time", &WidgetTweenData::Time);

    // This type and the next have no data fields; registering them lets data place them by name.
    registerType<WidgetManager>("WidgetManager");
    registerType<LoadMainMenuWidget>("LoadMainMenuWidget");
    registerType<wMainMenu>("wMainMenu")
        .field("m_settingButton", &wMainMenu::m_settingButton)
        .field("m_miniGameButton", &wMainMenu::m_miniGameButton);
    registerType<wSetting>("wSetting")
        .field("m_audioButton", &wSetting::m_audioButton)
        .field("m_gameButton", &wSetting::m_gameButton)
        .field("m_saveButton", &wSetting::m_saveButton)
        .field("m_closeButton", &wSetting::m_closeButton);
    registerType<wAudioSettings>("wAudioSettings").field("m_closeButton", &wAudioSettings::m_closeButton);
    registerType<wGameSettings>("wGameSettings").field("m_closeButton", &wGameSettings::m_closeButton);
    registerType<wSaveChanges>("wSaveChanges")
        .field("m_yesButton", &wSaveChanges::m_yesButton)
        .field("m_noButton", &wSaveChanges::m_noButton);
    registerType<wMiniGame>("wMiniGame").field("m_closeButton", &wMiniGame::m_closeButton).field("m_text", &wMiniGame::m_text);
    registerType<wPopUp>("wPopUp").field("m_closeButton", &wPopUp::m_closeButton);
}

}  // namespace

// Registers the presentation components with the data registry.
void registerPresentation() {
    // As with the other enums here, data writes the name and the number must match the enumerator
    // in actor.h.
    registerEnum<ActingType>("ActingType", {{"Scale", 0}, {"Rotation", 1}, {"Position", 2}, {"Color", 3}});
    registerEnum<ActorLoopType>("ActorLoopType", {{"PingPong", 0}, {"StartOver", 1}});

    auto actor = registerType<Actor>("Actor");
    // The two acting calls are reachable by name. DoPositionTween is not registered, since it
    // takes its values as arguments from code.
    actor.field("Type", &Actor::Type)
        .method("PerformActing", &Actor::PerformActing)
        .method("PerformReverseActing", &Actor::PerformReverseActing);
    // IsActing is also running state: besides being settable from data, it is set while a position
    // ping-pong runs.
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
    // The events are registered with a helper of their own, as they hold lists of calls rather
    // than plain values.
    uiEventCalls(actor, "OnStart", &Actor::OnStart);
    uiEventCalls(actor, "OnStop", &Actor::OnStop);

    // Tweens come before sprites, so LoopType is registered by the time SpriteAnimation's field of
    // that type is added.
    registerTweens();
    registerSprites();
    registerWidgets();
}

}  // namespace mk::game
