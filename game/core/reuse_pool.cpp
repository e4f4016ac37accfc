#include "game/core/reuse_pool.h"

#include <algorithm>
#include <limits>

#include "engine/anim/particle_system.h"
#include "engine/audio/audio_source.h"
#include "engine/data/templates.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace mk {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

void callReused(GameObject& g) {
    // By index: a reused() hook may add components.
    for (size_t i = 0; i < g.components().size(); ++i)
        if (auto* r = dynamic_cast<Reusable*>(g.components()[i].get())) r->reused();
}

// The seeds a new instance draws when it wakes: the object's systems, then its descendants'.
void drawSeeds(GameObject& g, Random& random) {
    auto seed = [&](GameObject& o) {
        o.forEachComponent<ParticleSystem>([&](ParticleSystem* ps) {
            if (ps->randomSeed == 0) ps->reseed(random.next());
        });
    };
    seed(g);
    g.forEachDescendant(seed);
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
        if (e.busy || e.key != key || e.name != name) continue;
        GameObject* g = e.obj.get();
        if (!g || g->destroyQueued()) continue;
        if (g->parent() != parent) g->setParent(parent, false);
        g->transform().setPosition(position);
        g->transform().setRotation(rotation);
        e.busy = true;
        ++busy_;
        e.retireAt = kNever;
        if (e.seedOnTake) {
            e.seedOnTake = false;
            drawSeeds(*g, engine_->effectsRandom());
        }
        g->setActive(true);
        engine_->parkPhases(*g, false);  // it updates from now on, after what is already there
        // Back in the physics world where it is placed, still, as a new instance starts.
        PhysicsWorld::of(*engine_).unpark(*g);
        auto wake = [](Rigidbody* rb) {
            rb->setVelocity({});
            rb->setAngularVelocity({});
            rb->wakeUp();
        };
        g->forEachComponent<Rigidbody>(wake);
        g->forEachDescendant([&](GameObject& d) { d.forEachComponent<Rigidbody>(wake); });
        callReused(*g);
        g->forEachDescendant([](GameObject& d) { callReused(d); });
        return g;
    }
    GameObject* g = Templates::instantiate(*engine_, name, position, rotation, parent);
    if (!g) return nullptr;
    ++built_;
    entries_.push_back({Ref<GameObject>(g), std::string(name), key, kNever, true, false, nextSpot()});
    ++busy_;
    return g;
}

Vec3 ReusePool::nextSpot() {
    // Parking spots 6 m apart in a row far below the world, one per instance ever built.
    const Vec3 spot{-3000.f + 6.f * static_cast<float>(spots_ % 1000), -5000.f, 6.f * static_cast<float>(spots_ / 1000)};
    ++spots_;
    return spot;
}

size_t ReusePool::count(std::string_view name, const void* key) const {
    size_t n = 0;
    for (const Entry& e : entries_)
        if (e.key == key && e.name == name && e.obj && !e.obj->destroyQueued()) ++n;
    return n;
}

void ReusePool::reserve(std::string_view name, size_t count, const void* key) {
    for (size_t have = this->count(name, key); have < count; ++have) {
        const Vec3 spot = nextSpot();
        const Random draws = engine_->effectsRandom();
        // Built out of the physics world: making it ahead changes nothing in how the rest settles.
        PhysicsWorld::BuildParked parked(PhysicsWorld::of(*engine_));
        ++reserving_;
        GameObject* g = Templates::instantiate(*engine_, name, spot, Quat::identity(), nullptr);
        --reserving_;
        engine_->effectsRandom() = draws;  // its seeds are drawn when it is first handed out
        if (!g) return;
        ++built_;
        const size_t at = entries_.size();
        entries_.push_back({Ref<GameObject>(g), std::string(name), key, kNever, false, true, spot});
        park(*g, spot);
        entries_[at].obj = Ref<GameObject>(g);  // as in endFrame
        // Room for its particles too, so its first use allocates nothing.
        auto room = [](GameObject& o) { o.forEachComponent<ParticleSystem>([](ParticleSystem* ps) { ps->reserveParticles(); }); };
        room(*g);
        g->forEachDescendant(room);
    }
}

void ReusePool::readyAhead(GameObject& held) {
    for (size_t i = 0; i < held.components().size(); ++i)
        if (auto* r = dynamic_cast<ReadyAhead*>(held.components()[i].get())) r->makeReady();
    for (int i = 0; i < held.childCount(); ++i)
        if (GameObject* c = held.child(i); c->activeSelf()) readyAhead(*c);
}

void ReusePool::release(GameObject* obj, float delay) {
    if (!obj) return;
    Engine& engine = obj->engine();
    Entry* e = find(obj);
    if (!e) {
        engine.destroy(obj, delay);
        return;
    }
    if (!e->busy) return;
    e->retireAt = std::min(e->retireAt, engine.time().time + std::max(delay, 0.f));
}

void ReusePool::endFrame(Engine& engine) {
    // A mission's pool holds thousands of parked instances (every launcher's rounds and cases):
    // a frame in which none is handed out and nothing died reads none of them.
    const double now = engine.time().time;
    if (busy_ > 0)
        for (Entry& e : entries_) {
            if (!e.busy || e.retireAt > now) continue;
            if (GameObject* g = e.obj.get()) {
                park(*g, e.parking);
                e.obj = Ref<GameObject>(g);  // parking may have ended the Refs to it (Reusable::rest)
            }
            e.busy = false;
            --busy_;
        }
    // An instance leaves by its death (the frame's destroyed objects are gone by now) or by the
    // end of its Refs, which only parking does and mends above.
    if (Object::deathCount() == deathsSeen_) return;
    deathsSeen_ = Object::deathCount();
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [this](const Entry& e) {
                                      const bool gone = !e.obj || e.obj->destroyQueued();
                                      if (gone && e.busy) --busy_;
                                      return gone;
                                  }),
                   entries_.end());
}

void ReusePool::park(GameObject& g, Vec3 spot) {
    // Out of the physics world first: nothing finds it or settles against it while it waits,
    // and the move below reaches no body.
    PhysicsWorld::of(g.engine()).park(g);
    g.engine().parkPhases(g, true);  // and it runs no update while it waits
    if (g.parent()) g.setParent(nullptr, true);  // a flash on a muzzle leaves the gun
    g.transform().setPosition(spot);
    auto still = [](GameObject& o) {
        o.forEachComponent<Rigidbody>([](Rigidbody* rb) {
            rb->setVelocity({});
            rb->setAngularVelocity({});
            rb->sleep();
        });
        o.forEachComponent<ParticleSystem>([](ParticleSystem* ps) { ps->stop(true); });
        o.forEachComponent<AudioSource>([](AudioSource* s) { s->stop(); });  // as a removal would
        for (size_t i = 0; i < o.components().size(); ++i)
            if (auto* r = dynamic_cast<Reusable*>(o.components()[i].get())) r->rest();
    };
    still(g);
    g.forEachDescendant(still);
}

void ReusePool::sceneChanged(Engine&) {
    entries_.clear();
    busy_ = 0;
}

}  // namespace mk
