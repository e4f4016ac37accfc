#pragma once
/// The widget layer: panels kept on a stack by WidgetManager, apart from the game's own screens.
/// A Widget is the root component of a panel template; WidgetTween gives it show and hide
/// tweens. Panels are described by rows of content/settings/WidgetDatabase.json:
///
///   {"database": [{"Id": "MainMenu", "perfabPath": "widgets/wMainMenu", "PoolOnLoad": true}]}
///
/// Show fires OnShow, activates the panel, plays the show tween and lets it take input; Hide
/// fires OnHide and deactivates it (after the hide tween when one plays). Main thread only.

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_event.h"

namespace mk {

enum class WidgetName : int32_t { MainMenu = 0, Setting = 1, AudioSetting = 2, GameSetting = 3, SaveSetting = 4, MiniGame = 5 };

/// The data name of an id ("MainMenu"), "?" outside the list.
const char* widgetNameText(WidgetName id);

/// Show and hide tween values; positions are fractions of the screen width and height.
struct WidgetTweenData {
    Vec3 sPosition, sRotation, sScale{1, 1, 1};
    Vec3 ePosition, eRotation, eScale{1, 1, 1};
    bool IsPosition = false, IsScale = false, IsRotation = false;
    EaseType TweenType = EaseType::easeOutQuad;
    float Time = 0.3f;  ///< seconds of either tween
};

class WidgetTween : public Component {
public:
    std::string_view typeName() const override { return "WidgetTween"; }
    WidgetTweenData TweenData;
};

class Widget : public Component {
public:
    WidgetName m_id = WidgetName::MainMenu;
    bool m_isActive = false;
    bool m_isPool = false;
    Ref<WidgetTween> m_tween;
    Ref<CanvasGroup> m_canvasGroup;
    UiEvent<> OnShow;
    UiEvent<> OnHide;

    void awake() override;
    virtual void Show(bool playTween);
    /// onHidden runs once the panel is deactivated (at once without a hide tween).
    virtual void Hide(bool playTween, std::function<void()> onHidden = {});
    virtual void Init() {}
    virtual void UpdateWidget() {}
    virtual void DestroyWidget();
    /// True when Hide would play a tween (the panel has one).
    bool hasHideTween() const { return static_cast<bool>(m_tween); }
    void setInteractive(bool on);

protected:
    /// Only some panels take their WidgetTween at creation.
    virtual bool takesTweenAtCreation() const { return false; }

private:
    void play(bool show, std::function<void()> done);
};

}  // namespace mk
