#pragma once
/// Reuse of the short-lived objects of a mission: projectiles, muzzle flashes, cases, blasts,
/// and debris. Enemy launchers fire many times a second across a mission; instead of building a
/// template anew for every shot and freeing it a few seconds later, the pool keeps the retired
/// instances, deactivated, and hands them out again.
///
///   GameObject* p = ReusePool::of(engine).take("bullets/EnemyBullet", muzzle, aim, nullptr, this);
///   ReusePool::of(engine).release(p, 3.f);   // retired 3 s of game time from now
///
/// take() places a resting instance of the same template (and the same key: a launcher keeps its
/// own projectiles, so what they have learnt about their owner stays true) and activates it, then
/// calls reused() on each Reusable component of its tree; when none rests it instantiates the
/// template (the only time the pool allocates). release() retires an instance after a delay of
/// game time (an earlier retirement wins). Retiring happens at the end of the frame, so the
/// contact or step that released it finishes undisturbed, and parks the instance instead of
/// deactivating it (switching objects off and on rebuilds their physics bodies, which costs
/// allocations on every shot): its bodies, joints and colliders leave the physics world
/// (PhysicsWorld::park: no query finds them and the rest of the world settles as if they did
/// not exist) and come back where it is next placed; it goes to a spot of its own far below
/// the world, its bodies stop and sleep, its particles clear, its sounds stop (as a removal
/// stops them), and its Reusable components rest(). Objects the pool did not make are destroyed instead, as
/// Engine::destroy would. An instance destroyed from outside (with its parent, say) simply drops
/// out of the pool. A scene change empties the pool.
/// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace mk {

/// A component on a pooled object that must start afresh each time the object is handed out
/// again (a fresh instance gets its ordinary first run instead).
class Reusable {
public:
    virtual ~Reusable() = default;
    /// Called by ReusePool::take after the object was placed again.
    virtual void reused() = 0;
    /// Called when the pool parks the object: do nothing more until reused(). An object that
    /// others watch through Refs (a bullet the bullet camera follows) may end them here
    /// (Object::endRefs on its scene object): to the watchers it is then gone, as if destroyed,
    /// and its next use is a new object to them. The pool keeps its own hold on it.
    virtual void rest() {}
};

/// A component that makes, at its first run, what it will later take from the pool (a soldier's
/// dead bodies). An object held back inactive (an enemy waiting for its
/// wave) can have this done while the mission loads instead, with ReusePool::readyAhead, so
/// that its first run makes nothing. A reservation draws none of the game's random numbers
/// (see ReusePool::reserve), so making things earlier leaves a seeded game's course as it was.
class ReadyAhead {
public:
    virtual ~ReadyAhead() = default;
    /// Makes its share of the pool's objects, once: a second call does nothing.
    void makeReady() {
        if (ready_) return;
        ready_ = true;
        reserveAhead();
    }

protected:
    /// What makeReady does the first time.
    virtual void reserveAhead() = 0;

private:
    bool ready_ = false;
};

class ReusePool : public EngineSystem {
public:
    /// The engine's pool, added the first time it is asked for.
    static ReusePool& of(Engine& engine);

    /// An instance of template name at a world position and rotation under parent (nullptr: a
    /// root of the current scene), resting one first. nullptr when the template cannot be built
    /// (the template library logs why).
    GameObject* take(std::string_view name, Vec3 position, const Quat& rotation,
                     GameObject* parent = nullptr, const void* key = nullptr);
    /// Builds resting instances of template name (and key) until the pool holds count of them,
    /// handed out or not: what a mission will need is made while it loads, not on the frame
    /// that first needs it. The new instances are parked at once (their Reusable components
    /// rest() before their first run), with room made for their particles.
    ///
    /// A reservation changes no random numbers: effects draw from the effects stream, never
    /// from the game's, and the effects stream is put back after the instances are made. Each
    /// of their particle systems (without a randomSeed of its own) draws its seed when the
    /// instance is first handed out, in the order a fresh instance would have drawn it at that
    /// moment, so the same particles show whether the pool made the instance ahead or on demand.
    void reserve(std::string_view name, size_t count, const void* key = nullptr);
    /// fn(GameObject&) on each resting instance of template name (and key): what a caller reads
    /// from the template as built (a projectile's lifetime) or sets up once ahead.
    template <class F>
    void forEachResting(std::string_view name, const void* key, F&& fn) {
        for (Entry& e : entries_)
            if (!e.busy && e.key == key && e.name == name && e.obj && !e.obj->destroyQueued()) fn(*e.obj);
    }
    /// True while reserve() is building instances: a component waking then is being made ahead
    /// (a projectile made at load can have its effects made with it).
    bool reserving() const { return reserving_ > 0; }
    /// makeReady() on the ReadyAhead components of held and of its descendants, skipping the
    /// children switched off themselves (as its activation would reach them). Run it after
    /// GameObject::awakeAhead, which gives them the fields their creation step sets.
    static void readyAhead(GameObject& held);
    /// Instances of template name (and key) the pool holds, handed out or resting.
    size_t count(std::string_view name, const void* key = nullptr) const;
    /// Retires obj after delay seconds of game time (0: at the end of this frame).
    void release(GameObject* obj, float delay = 0.f);
    /// True while obj is one of the pool's instances and handed out.
    bool inUse(const GameObject* obj) const;
    /// True when obj is one of the pool's instances (handed out or parked).
    bool holds(const GameObject* obj) const;

    /// Instances the pool holds (handed out or resting) and how many were ever built.
    size_t size() const { return entries_.size(); }
    size_t built() const { return built_; }

    void endFrame(Engine& engine) override;
    void sceneChanged(Engine& engine) override;

private:
    struct Entry {
        Ref<GameObject> obj;
        std::string name;
        const void* key = nullptr;
        double retireAt = 0;
        bool busy = false;
        bool seedOnTake = false;  // made ahead: its particle systems draw their seeds when first handed out
        Vec3 parking{};  // where it waits while not in use
    };
    Entry* find(const GameObject* obj);
    Vec3 nextSpot();
    static void park(GameObject& g, Vec3 spot);

    Engine* engine_ = nullptr;
    std::vector<Entry> entries_;
    size_t busy_ = 0;            // entries handed out
    uint64_t deathsSeen_ = 0;    // Object::deathCount() when entries_ last dropped the dead
    size_t built_ = 0;
    int spots_ = 0;
    int reserving_ = 0;
};

}  // namespace mk
