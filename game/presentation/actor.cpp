/*
 * Plays a tween on its object as Type and ActorData describe: scale, rotation, position or colour,
 * forward or backward. start() runs the first automatic acting and onEnable() the later ones, once
 * PerformActing() has cleared onFirstRun_. Both directions pass through act(), which picks a
 * builder, and the builder sends its tween through timed() for delay, easing and the completion
 * that fires OnStop. DoPositionTween() stands apart and takes its values as arguments.
 */
#include "game/presentation/actor.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace mk {

namespace {

Color asColor(Vec4 v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace

void Actor::start() {
    if (ActorData.IsAutoPlay) PerformActing();
}

void Actor::onEnable() {
    // The first run does the first acting; later activations replay it.
    if (!onFirstRun_ && ActorData.IsAutoPlay) PerformActing();
}

void Actor::onDisable() { ChainTweens::cancel(transform()); }

void Actor::PerformActing() {
    // Returning here leaves onFirstRun_ set, so an actor that is not active does not count as
    // having acted.
    if (!ActorData.IsActive) return;
    act(true);
    onFirstRun_ = false;
}

void Actor::PerformReverseActing() {
    if (!ActorData.IsActive) return;
    act(false);
}

ChainTween Actor::act(bool forward) {
    // Fires before the settings are looked at, so listeners hear it even for a combination that
    // plays nothing.
    OnStart.invoke();
    switch (Type) {
        case ActingType::Scale: return scaleActing(forward);
        case ActingType::Rotation: return rotationActing(forward);
        case ActingType::Position: return positionActing(forward);
        case ActingType::Color: return colorActing(forward);
    }
    return {};
}

ChainTween Actor::timed(ChainTween t) const {
    t.setDelay(ActorData.DelayTime).setEase(ActorData.TweenType);
    // The completion may come after the actor is gone, so it holds a Ref and tests it. The cast is
    // needed because stopped() changes the actor while this method is const.
    Ref<Actor> self(const_cast<Actor*>(this));
    t.setOnComplete([self] {
        if (Actor* a = self.get()) a->stopped();
    });
    return t;
}

void Actor::stopped() {
    ActorData.IsActing = false;
    OnStop.invoke();
}

ChainTween Actor::scaleActing(bool forward) {
    const Vec3 from = (forward ? ActorData.From : ActorData.To).xyz();
    const Vec3 to = (forward ? ActorData.To : ActorData.From).xyz();
    ChainTween t = timed(ChainTweens::scale(transform(), to, ActorData.Time));
    Transform* tr = &transform();
    // The starting scale is applied by the tween's start callback, not here.
    t.setOnStart([tr, from] { tr->setLocalScale(from); });
    // IsOnce is tested first, so it wins when IsLoop is set as well.
    if (ActorData.IsOnce) t.setLoopOnce();
    else t.setLoopPingPong(ActorData.IsLoop ? -1 : ActorData.TweenCount);
    return t;
}

ChainTween Actor::rotationActing(bool forward) {
    const ActorSettings& d = ActorData;
    Transform* tr = &transform();
    const Vec3 from = d.From.xyz();
    auto placeAtFrom = [tr, from] { tr->setLocalEulerAngles(from); };
    if (!forward) {
        // Only a counted single acting has a way back; loops play nothing backward.
        if (!d.IsOnce || d.IsLoop) return {};
        // Heads for From without first placing the object at To, so the way back begins at
        // whatever rotation it has now.
        return timed(ChainTweens::rotate(transform(), from, d.Time)).setLoopClamp(d.TweenCount);
    }
    // From serves twice here: its angles are the starting pose, and its z is also the number of
    // turns. A z of 2 starts at 2 degrees and turns by -720 per round.
    if (d.IsLoop && d.LoopType == ActorLoopType::StartOver)
        return timed(ChainTweens::rotateAroundLocal(transform(), {0, 0, 1}, d.From.z * -360.f, d.Time))
            .setOnStart(placeAtFrom)
            .setLoopClamp(-1);
    if (d.IsLoop) return timed(ChainTweens::rotate(transform(), d.To.xyz(), d.Time)).setOnStart(placeAtFrom).setLoopPingPong(-1);
    if (d.IsOnce) return timed(ChainTweens::rotate(transform(), d.To.xyz(), d.Time)).setOnStart(placeAtFrom).setLoopClamp(d.TweenCount);
    return {};
}

// Finds a local position by trying it out: the element is moved to the screen point, its local x
// and y are read, and it is put back. Without a RectTransform on a canvas the fractions are
// returned unchanged as local x and y.
Vec3 localAtScreenFraction(GameObject& g, Vec2 f) {
    RectTransform* rt = g.getComponent<RectTransform>();
    Transform& t = g.transform();
    const Vec3 keep = t.localPosition();
    if (!rt || !rt->canvas()) return {f.x, f.y, keep.z};
    const Input& in = Platform::of(g.engine()).input();
    // On a 1920 by 1080 screen, (0.5, 0.25) becomes the pixel (960, 270).
    rt->setScreenPosition({f.x * static_cast<float>(in.screenWidth()), f.y * static_cast<float>(in.screenHeight())});
    const Vec3 local{t.localPosition().x, t.localPosition().y, keep.z};
    t.setLocalPosition(keep);
    return local;
}

Vec3 Actor::localAtScreenFraction(Vec4 f) { return mk::localAtScreenFraction(gameObject(), {f.x, f.y}); }

ChainTween Actor::positionActing(bool forward) {
    const ActorSettings& d = ActorData;
    const Vec3 from = localAtScreenFraction(forward ? d.From : d.To);
    const Vec3 to = localAtScreenFraction(forward ? d.To : d.From);
    // Placed at once, so the object already stands at its start during the delay. Both ends are
    // measured before this move.
    transform().setLocalPosition(from);
    ChainTween t = timed(ChainTweens::moveLocal(transform(), to, d.Time));
    if (d.IsOnce) return t.setLoopOnce();
    if (forward && d.LoopType == ActorLoopType::StartOver) {
        // Once, and at its end the whole acting again from the start: without end.
        Ref<Actor> self(this);
        // Going back through act() fires OnStart again and measures both ends anew, so a changed
        // screen size counts from the next round. The active check ends the cycle on a hidden
        // object.
        return t.setLoopOnce().setOnComplete([self] {
            if (Actor* a = self.get(); a && a->gameObject().activeInHierarchy()) a->act(true);
        });
    }
    ActorData.IsActing = true;
    return t.setLoopPingPong(d.IsLoop ? -1 : d.TweenCount);
}

ChainTween Actor::colorActing(bool forward) {
    const ActorSettings& d = ActorData;
    // Backward needs IsOnce without IsLoop; forward needs at least one of the two.
    if (!forward && (!d.IsOnce || d.IsLoop)) return {};
    if (forward && !d.IsOnce && !d.IsLoop) return {};
    const Vec4 from = forward ? d.From : d.To, to = forward ? d.To : d.From;
    ChainTween t;
    if (auto* g = gameObject().getComponent<Graphic>()) {
        t = timed(ChainTweens::color(gameObject(), asColor(to), d.Time));
        Ref<Graphic> graphic(g);
        t.setOnStart([graphic, from] {
            if (Graphic* gr = graphic.get()) gr->color = asColor(from);
        });
    } else {
        // Without a Graphic only the alpha is tweened, taken from w; the first AlphaTarget among
        // the components receives the starting value.
        t = timed(ChainTweens::alphaCanvas(gameObject(), to.w, d.Time));
        GameObject* self = &gameObject();
        t.setOnStart([self, from] {
            for (auto& c : self->components())
                if (auto* a = dynamic_cast<AlphaTarget*>(c.get())) {
                    a->setTweenAlpha(from.w);
                    break;
                }
        });
    }
    // A forward loop wins over IsOnce here, unlike in the scale and position actings.
    if (forward && d.IsLoop) return t.setLoopPingPong(-1);
    return t.setLoopOnce();
}

void Actor::DoPositionTween(Vec3 from, Vec3 to, float time, float delay, EaseType ease) {
    RectTransform* rt = gameObject().getComponent<RectTransform>();
    const bool ui = rt && rt->canvas();
    ChainTween t;
    if (ui) {
        // Screen pixels to the element's local placement under its current parent.
        const Vec3 keep = transform().localPosition();
        // The target is measured first and the start set second, because the element must be left
        // standing at the start when the tween is made.
        rt->setScreenPosition({to.x, to.y});
        const Vec3 localTo{transform().localPosition().x, transform().localPosition().y, keep.z};
        rt->setScreenPosition({from.x, from.y});
        t = ChainTweens::moveLocal(transform(), localTo, time);
    } else {
        transform().setPosition(from);
        t = ChainTweens::move(transform(), to, time);
    }
    Ref<Actor> self(this);
    // Only OnStop is fired at the end; OnStart and IsActing are not touched by this path.
    t.setDelay(delay).setEase(ease).setLoopOnce().setOnComplete([self] {
        if (Actor* a = self.get()) a->OnStop.invoke();
    });
}

}  // namespace mk
