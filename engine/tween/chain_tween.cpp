/*
 * Starts tweens of transforms, colours and alphas, and hands out handles that configure them. A
 * start call gets a record from the TweenSystem, looks it up by index and generation, and fills in
 * the target and end value. The handle's setters repeat that lookup on each call, so they change
 * nothing once the record is gone. Cancelling and counting by transform walk the system's records
 * and match them by target.
 */
#include "engine/tween/chain_tween.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween_targets.h"
#include "engine/tween/tween_system.h"

namespace mk {

ChainTweenRecord* ChainTween::record() const { return sys_ ? sys_->chain(index_, gen_) : nullptr; }
bool ChainTween::valid() const { return record() != nullptr; }

ChainTween& ChainTween::setDelay(float seconds) {
    // Ignored once the tween has begun; a negative delay becomes 0.
    if (ChainTweenRecord* r = record(); r && !r->begun) r->delay = std::max(0.f, seconds);
    return *this;
}
ChainTween& ChainTween::setEase(EaseType e) {
    if (ChainTweenRecord* r = record()) r->ease = e;
    return *this;
}
ChainTween& ChainTween::setEase(int code) {
    if (auto e = easeFromCode(code)) return setEase(*e);
    // The log key holds the code, so different unknown codes are reported separately.
    logOnce("tween.ease.code." + std::to_string(code), LogLevel::Warning,
            "Unknown ease code " + std::to_string(code) + ": the tween keeps its ease");
    return *this;
}
ChainTween& ChainTween::setLoopOnce() {
    if (ChainTweenRecord* r = record()) {
        r->loop = ChainTweenRecord::Loop::Once;
        r->loopsLeft = 1;
    }
    return *this;
}
ChainTween& ChainTween::setLoopClamp(int runs) {
    if (ChainTweenRecord* r = record()) {
        r->loop = ChainTweenRecord::Loop::Clamp;
        // A negative count is stored as -1 for endless; 0 is raised to 1.
        r->loopsLeft = runs < 0 ? -1 : std::max(1, runs);
    }
    return *this;
}
ChainTween& ChainTween::setLoopPingPong(int trips) {
    if (ChainTweenRecord* r = record()) {
        r->loop = ChainTweenRecord::Loop::PingPong;
        // 3 trips give 6 legs, 0 is raised to one trip and gives 2.
        r->loopsLeft = trips < 0 ? -1 : 2 * std::max(1, trips);  // legs: there and back
    }
    return *this;
}
// Reads the loop type in force, so call it after the loop setter, which would overwrite the count.
// A count of 3 leaves 6 legs for ping-pong and 3 runs otherwise.
ChainTween& ChainTween::setRepeat(int count) {
    if (ChainTweenRecord* r = record()) {
        if (r->loop == ChainTweenRecord::Loop::Once) r->loop = ChainTweenRecord::Loop::Clamp;
        if (count < 0) r->loopsLeft = -1;
        else r->loopsLeft = (r->loop == ChainTweenRecord::Loop::PingPong ? 2 : 1) * std::max(1, count);
    }
    return *this;
}
ChainTween& ChainTween::setIgnoreTimeScale(bool realTime) {
    if (ChainTweenRecord* r = record()) r->realTime = realTime;
    return *this;
}
ChainTween& ChainTween::setOnStart(std::function<void()> fn) {
    if (ChainTweenRecord* r = record()) r->onStart = std::move(fn);
    return *this;
}
ChainTween& ChainTween::setOnComplete(std::function<void()> fn) {
    if (ChainTweenRecord* r = record()) r->onComplete = std::move(fn);
    return *this;
}
void ChainTween::cancel() {
    // freeChain takes only the index, so the generation check in record() has to come first: a
    // stale handle could otherwise free a newer tween in the same slot.
    if (record()) sys_->freeChain(index_);
}

// --- start calls --------------------------------------------------------------------------------

namespace {
ChainTween startOn(Transform& t, ChainTweenRecord::Kind kind, float time, Vec4 to) {
    Engine& e = t.gameObject().engine();
    TweenSystem& sys = TweenSystem::of(e);
    ChainTween h = sys.startChain(e, kind, time);
    ChainTweenRecord* r = sys.chain(h.id(), h.generation());
    r->transform = Ref<Transform>(&t);
    r->to = to;
    return h;
}
}  // namespace

ChainTween ChainTweens::scale(Transform& t, Vec3 to, float time) {
    return startOn(t, ChainTweenRecord::Kind::Scale, time, Vec4(to, 0));
}
ChainTween ChainTweens::rotate(Transform& t, Vec3 to, float time) {
    return startOn(t, ChainTweenRecord::Kind::Rotate, time, Vec4(to, 0));
}
ChainTween ChainTweens::rotateAroundLocal(Transform& t, Vec3 axis, float degrees, float time) {
    // The angle travels in to.x; the axis has its own field, set below.
    ChainTween h = startOn(t, ChainTweenRecord::Kind::RotateAround, time, Vec4(degrees, 0, 0, 0));
    // A zero axis has no direction to normalize, so forward replaces it.
    Vec3 a = axis.lengthSq() > 0.f ? axis.normalized() : Vec3::forward();
    TweenSystem::of(t.gameObject().engine()).chain(h.id(), h.generation())->axis = a;
    return h;
}
ChainTween ChainTweens::move(Transform& t, Vec3 to, float time) {
    return startOn(t, ChainTweenRecord::Kind::Move, time, Vec4(to, 0));
}
ChainTween ChainTweens::moveLocal(Transform& t, Vec3 to, float time) {
    return startOn(t, ChainTweenRecord::Kind::MoveLocal, time, Vec4(to, 0));
}

ChainTween ChainTweens::color(GameObject& g, Color to, float time) {
    if (auto* ct = g.getComponent<ColorTarget>()) {
        // The interface is cast to Component so that the record can hold a Ref to it as owner; if
        // the cast fails, no tween starts.
        if (auto* c = dynamic_cast<Component*>(ct)) {
            TweenSystem& sys = TweenSystem::of(g.engine());
            ChainTween h = sys.startChain(g.engine(), ChainTweenRecord::Kind::Color, time);
            ChainTweenRecord* r = sys.chain(h.id(), h.generation());
            r->owner = Ref<Component>(c);
            r->colorTarget = ct;
            r->to = Vec4(to.r, to.g, to.b, to.a);
            return h;
        }
    }
    return {};
}

ChainTween ChainTweens::alphaCanvas(GameObject& g, float to, float time) {
    if (auto* at = g.getComponent<AlphaTarget>()) {
        if (auto* c = dynamic_cast<Component*>(at)) {
            TweenSystem& sys = TweenSystem::of(g.engine());
            ChainTween h = sys.startChain(g.engine(), ChainTweenRecord::Kind::Alpha, time);
            ChainTweenRecord* r = sys.chain(h.id(), h.generation());
            r->owner = Ref<Component>(c);
            r->alphaTarget = at;
            r->to.x = to;
            return h;
        }
    }
    return {};
}

namespace {
// Transform tweens match by the transform itself, colour and alpha tweens by the game object of
// their owner component.
bool drives(const ChainTweenRecord& r, Transform& t) {
    if (r.transform == &t) return true;
    Component* c = r.owner.get();
    return c && &c->gameObject() == &t.gameObject();
}
}  // namespace

void ChainTweens::cancel(Transform& t) {
    auto* sys = t.gameObject().engine().system<TweenSystem>();
    if (!sys) return;
    // Indices are gathered first and freed after the walk, so the records don't change while
    // forEachChain goes over them.
    std::vector<uint32_t> doomed;
    sys->forEachChain([&](uint32_t i, ChainTweenRecord& r) {
        if (drives(r, t)) doomed.push_back(i);
    });
    for (uint32_t i : doomed) sys->freeChain(i);
}

int ChainTweens::countOf(Transform& t) {
    auto* sys = t.gameObject().engine().system<TweenSystem>();
    int n = 0;
    if (sys)
        sys->forEachChain([&](uint32_t, ChainTweenRecord& r) { n += drives(r, t) ? 1 : 0; });
    return n;
}

}  // namespace mk
