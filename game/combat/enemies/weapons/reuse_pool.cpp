/*
 * Lends out game objects and keeps them for reuse instead of destroying them. take() hands out a
 * resting instance with the same name and key or builds one, release() only notes when it is due,
 * and endFrame() parks what is due. An entry is busy from take() until that parking, so an object
 * stays in place for the rest of the frame in which it was released.
 */
#include "game/combat/enemies/weapons/reuse_pool.h"

#include <algorithm>
#include <limits>

#include "engine/anim/particle_system.h"
#include "engine/data/templates.h"
#include "engine/physics/rigidbody.h"

namespace mk {

namespace {

// Later than any game time, so an instance that has not been released never falls due in
// endFrame().
constexpr double kNever = std::numeric_limits<double>::infinity();

void callReused(GameObject& g) {
    // By index: a reused() hook may add components.
    for (size_t i = 0; i < g.components().size(); ++i)
        if (auto* r = dynamic_cast<Reusable*>(g.components()[i].get())) r->reused();
}

}  // namespace

ReusePool& ReusePool::of(Engine& engine) {
    ReusePool* pool = engine.systemOr<ReusePool>([] { return std::make_unique<ReusePool>(); });
    pool->engine_ = &engine;
    return *pool;
}

ReusePool::Entry* ReusePool::find(const GameObject* obj) {
    if (!obj) return nullptr;
    for (Entry& e : entries_)
        if (e.obj.get() == obj) return &e;
    return nullptr;
}

bool ReusePool::holds(const GameObject* obj) const {
    for (const Entry& e : entries_)
        if (e.obj.get() == obj) return true;
    return false;
}

bool ReusePool::inUse(const GameObject* obj) const {
    for (const Entry& e : entries_)
        if (e.obj.get() == obj) return e.busy;
    return false;
}

GameObject* ReusePool::take(std::string_view name, Vec3 position, const Quat& rotation,
                            GameObject* parent, const void* key) {
    for (Entry& e : entries_) {
        // The key keeps users apart: a launcher passes itself, so it gets back only instances made
        // for it, already set up against its own shooter.
        if (e.busy || e.key != key || e.name != name) continue;
        GameObject* g = e.obj.get();
        if (!g || g->destroyQueued()) continue;
        if (g->parent() != parent) g->setParent(parent, false);
        g->transform().setPosition(position);
        g->transform().setRotation(rotation);
        e.busy = true;
        // release() keeps the earlier of two times, so the past time left from the last use must
        // go, or the object would be parked again at the end of its first frame.
        e.retireAt = kNever;
        g->setActive(true);
        g->forEachComponent<Rigidbody>([](Rigidbody* rb) { rb->wakeUp(); });
        g->forEachDescendant([](GameObject& d) { d.forEachComponent<Rigidbody>([](Rigidbody* rb) { rb->wakeUp(); }); });
        // Only reused instances get this call, after pose and bodies are set; a newly built one
        // begins with its own awake() and start().
        callReused(*g);
        g->forEachDescendant([](GameObject& d) { callReused(d); });
        return g;
    }
    GameObject* g = Templates::instantiate(*engine_, name, position, rotation, parent);
    if (!g) return nullptr;
    ++built_;
    // Parking spots 6 m apart in a row far below the world, one per instance ever built.
    const Vec3 spot{-3000.f + 6.f * static_cast<float>(spots_ % 1000), -5000.f, 6.f * static_cast<float>(spots_ / 1000)};
    // Instance 1234, counted from 0, waits at x = -3000 + 6 × 234 = -1596 and z = 6.
    ++spots_;
    entries_.push_back({Ref<GameObject>(g), std::string(name), key, kNever, true, spot});
    return g;
}

// An object the pool does not know goes to the engine's delayed destroy; one already resting is
// left alone.
void ReusePool::release(GameObject* obj, float delay) {
    if (!obj) return;
    Engine& engine = obj->engine();
    Entry* e = find(obj);
    if (!e) {
        engine.destroy(obj, delay);
        return;
    }
    if (!e->busy) return;
    // The earliest request wins: released at 10 s with delay 2 and again with delay 5, it is still
    // due at 12 s. A negative delay counts as 0.
    e->retireAt = std::min(e->retireAt, engine.time().time + std::max(delay, 0.f));
}

// park() runs the rest() hooks while entries_ is being walked, so such a hook must not take() from
// the pool, which could add an entry.
void ReusePool::endFrame(Engine& engine) {
    const double now = engine.time().time;
    for (Entry& e : entries_) {
        if (!e.busy || e.retireAt > now) continue;
        if (GameObject* g = e.obj.get()) park(*g, e.parking);
        e.busy = false;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.obj || e.obj->destroyQueued(); }),
                   entries_.end());
}

void ReusePool::park(GameObject& g, Vec3 spot) {
    if (g.parent()) g.setParent(nullptr, true);  // a flash on a muzzle leaves the gun
    g.transform().setPosition(spot);
    auto still = [](GameObject& o) {
        o.forEachComponent<Rigidbody>([](Rigidbody* rb) {
            rb->setVelocity({});
            rb->setAngularVelocity({});
            rb->sleep();
        });
        o.forEachComponent<ParticleSystem>([](ParticleSystem* ps) { ps->stop(true); });
        for (size_t i = 0; i < o.components().size(); ++i)
            if (auto* r = dynamic_cast<Reusable*>(o.components()[i].get())) r->rest();
    };
    still(g);
    g.forEachDescendant(still);
}

void ReusePool::sceneChanged(Engine&) { entries_.clear(); }

}  // namespace mk
