/*
 * Shows and hides a panel by switching its game object on or off, with an event fired first and an
 * optional tween. Show and Hide both go through play, which runs the same position, scale and
 * rotation values forwards or backwards and reports the end through one callback. awake comes
 * first: it looks up the canvas group that setInteractive needs and, for some panels, the tween.
 */
#include "game/presentation/widget.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/chain_tween.h"
#include "engine/ui/rect_transform.h"
#include "game/presentation/actor.h"

namespace mk {

// WidgetDatabase::load compares each row's Id with these strings, so after changing one here, rows
// with the old text are skipped.
const char* widgetNameText(WidgetName id) {
    switch (id) {
        case WidgetName::MainMenu: return "MainMenu";
        case WidgetName::Setting: return "Setting";
        case WidgetName::AudioSetting: return "AudioSetting";
        case WidgetName::GameSetting: return "GameSetting";
        case WidgetName::SaveSetting: return "SaveSetting";
        case WidgetName::MiniGame: return "MiniGame";
    }
    return "?";
}

void Widget::awake() {
    m_canvasGroup = Ref<CanvasGroup>(gameObject().getComponent<CanvasGroup>());
    if (takesTweenAtCreation()) m_tween = Ref<WidgetTween>(gameObject().getComponent<WidgetTween>());
}

void Widget::setInteractive(bool on) {
    if (CanvasGroup* g = m_canvasGroup.get()) g->interactable = g->blocksRaycasts = on;
}

void Widget::Show(bool playTween) {
    OnShow.invoke();
    gameObject().setActive(true);
    if (playTween && m_tween) play(true, {});
    m_isActive = true;
    setInteractive(true);
}

void Widget::Hide(bool playTween, std::function<void()> onHidden) {
    OnHide.invoke();
    if (playTween && m_tween) {
        // The tween can outlast the panel, so the callback holds a Ref rather than a pointer: if
        // the object is gone, only onHidden runs.
        Ref<GameObject> self(&gameObject());
        play(false, [self, onHidden] {
            if (GameObject* g = self.get()) g->setActive(false);
            if (onHidden) onHidden();
        });
    } else {
        gameObject().setActive(false);
        if (onHidden) onHidden();
    }
    m_isActive = false;
}

void Widget::DestroyWidget() { gameObject().engine().destroy(&gameObject()); }

void Widget::play(bool show, std::function<void()> done) {
    const WidgetTweenData& d = m_tween->TweenData;
    Transform& t = transform();
    auto* rect = gameObject().getComponent<RectTransform>();
    const Vec3 posFrom = show ? d.sPosition : d.ePosition;
    const Vec3 posTo = show ? d.ePosition : d.sPosition;
    // Show tweens run from the s values to the e values; the hide tween runs back.
    auto shared = std::make_shared<std::function<void()>>(std::move(done));
    bool attached = false;
    // Only the first tween made carries the callback, so it runs once: with scale and rotation
    // both on, scale gets it and rotation only gets the ease. They all last d.Time.
    auto finish = [&](ChainTween tw) {
        tw.setEase(d.TweenType);
        if (!attached && *shared) {
            tw.setOnComplete([shared] { (*shared)(); });
            attached = true;
        }
    };
    if (d.IsPosition && rect) {
        t.setLocalPosition(localAtScreenFraction(gameObject(), {posFrom.x, posFrom.y}));
        finish(ChainTweens::moveLocal(t, localAtScreenFraction(gameObject(), {posTo.x, posTo.y}), d.Time));
    }
    if (d.IsScale) {
        t.setLocalScale(show ? d.sScale : d.eScale);
        finish(ChainTweens::scale(t, show ? d.eScale : d.sScale, d.Time));
    }
    if (d.IsRotation) {
        t.setLocalEulerAngles(show ? d.sRotation : d.eRotation);
        finish(ChainTweens::rotate(t, show ? d.eRotation : d.sRotation, d.Time));
    }
    // No tween was started, for instance because IsPosition is the only flag and there is no
    // RectTransform, so the callback runs now and Hide still deactivates the panel.
    if (!attached && *shared) (*shared)();
}

}  // namespace mk
