#pragma once
/// The engine: owns the scene objects, runs the frame loop and holds the few explicit
/// singletons (time, scene manager, preference store, routines, random numbers, main-thread
/// queue). One Engine is "current" at a time (the last one constructed); tests create a fresh one.
///
/// One frame (Engine::frame):
///  1. systems' beginFrame: platform events -> input state.
///  2. physics steps, as many as the accumulated scaled time asks for: per step each
///     component's fixedUpdate, then systems' fixedStep (simulation, contact and trigger events),
///     then routines waiting for the step.
///  3. first-run calls (start) for components that have not run yet, then every update().
///  4. routines waiting for a frame, for time or for a condition; delayed destroys fall due.
///  5. lateUpdate(), then systems' lateUpdate (animation, tweens, camera following, particles).
///  6. systems' render (cameras by depth, UI canvas, immediate-mode GUI pass via runGuiPass).
///  7. end of frame: deferred destruction, a pending scene load, preference flush, then the
///     callbacks other threads posted to the main-thread queue.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace mk {

class Engine;

/// A module's hook into the frame loop (physics, audio, rendering, input...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame(Engine&) {}
    virtual void fixedStep(Engine&, float dt) {}
    virtual void lateUpdate(Engine&) {}
    virtual void render(Engine&) {}
    virtual void endFrame(Engine&) {}
    /// Called after the objects of a scene were destroyed and before the next one is built.
    virtual void sceneChanged(Engine&) {}
    /// Systems run in ascending order within each hook.
    virtual int order() const { return 0; }
};

/// Ordered list of the components taking part in one phase. Removal leaves a hole that is
/// closed after the next run (or once holes are half the list), so iteration never skips or
/// repeats a component and many removals in a row stay cheap.
class PhaseList {
public:
    explicit PhaseList(Phase p) : phase_(p) {}
    void add(Component& c);
    void remove(Component& c);
    size_t size() const { return items_.size() - holes_; }
    template <class F>
    void run(F&& f);

private:
    void compact();
    Phase phase_;
    std::vector<Component*> items_;
    size_t holes_ = 0;
    int running_ = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine (the last constructed that is still alive). Asserts if none.
    static Engine& current();
    static Engine* currentOrNull();

    // --- the loop ---
    /// Runs one frame that took realDelta seconds of real time.
    void frame(float realDelta);
    /// Runs the onGUI hooks of all live components (the render system calls it).
    void runGuiPass();
    /// Asks the loop owner to stop after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    float timeScale() const { return time_.timeScale; }

    // --- objects ---
    /// Creates an object under parent or as a root of the current scene; active by default.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    /// Copies an object tree (names, tags, layers, active flags, transforms, copyable
    /// components). The copy is placed under parent (or at the root) with the original's local
    /// placement. Refs inside the copied components still point where the original's did.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Vec3 position, const Quat& rotation,
                            GameObject* parent = nullptr);
    /// Destroys at the end of this frame, or after delay seconds of game time.
    void destroy(GameObject* obj, float delay = 0.f);
    void destroy(Component* c, float delay = 0.f);
    /// Destroys at once (use with care: not during the object's own hooks).
    void destroyImmediate(GameObject* obj);
    /// Keeps the root of obj alive across scene loads.
    void dontDestroyOnLoad(GameObject* obj);

    /// First active object with the tag, in creation order of roots, depth first.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// Active object by path from a root ("Canvas/Hud"), or by plain name anywhere.
    GameObject* find(std::string_view pathOrName) const;
    /// Object by path from a root, including inactive objects.
    GameObject* findByPath(std::string_view path) const;
    /// First active component of type T in any loaded scene.
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;
    /// Visits every root (current scene, then the objects that survive loads).
    template <class F>
    void forEachRoot(F&& f) const {
        for (auto* sc : {&const_cast<Engine*>(this)->activeScene(), persistent_.get()})
            for (auto& r : sc->roots())
                if (!r->destroyQueued()) f(*r);
    }
    size_t objectCount() const { return objectCount_; }
    /// Components taking part in a phase now (only those with that hook join it).
    size_t phaseSize(Phase p) const;

    /// While a batch is open, new objects run their creation steps only when it closes
    /// (the data loader creates a whole scene, resolves references, then lets them wake).
    class CreationBatch {
    public:
        explicit CreationBatch(Engine& e);
        ~CreationBatch();
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

    private:
        Engine& e_;
    };
    bool inCreationBatch() const { return batchDepth_ > 0; }

    // --- explicit singletons ---
    SceneManager& scenes() { return *scenes_; }
    Preferences& prefs() { return prefs_; }
    /// The game's random numbers: what decides the course of play (spread, spawns, choices).
    /// A seeded game repeats as long as the same things draw from it in the same order.
    Random& random() { return random_; }
    /// The random numbers of what only looks random (effects' particles, debris): a stream of
    /// its own, so making an effect earlier or later never moves the game's numbers.
    Random& effectsRandom() { return effectsRandom_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    RoutineScheduler& routines() { return routines_; }

    // --- systems ---
    EngineSystem* addSystem(std::unique_ptr<EngineSystem> s);
    template <class T>
    T* system() const;
    /// The system of type T, created with make() the first time it is asked for.
    template <class T, class F>
    T* systemOr(F&& make);

    /// Takes the live components of g and its descendants out of the frame phases (update,
    /// late update, fixed update, GUI: an object a pool keeps waiting runs none of them), or
    /// with parked false puts them back at the end of each phase's order, where a new object's
    /// components join: an object handed out again then runs in the order a new one would.
    void parkPhases(GameObject& g, bool parked);

    // --- used by GameObject/Component (not for game code) ---
    void componentLive(Component& c, bool live);
    void objectCreated(GameObject& g);
    void objectDestroyed(GameObject& g);
    Scene& activeScene();
    Scene& persistentScene() { return *persistent_; }

private:
    friend class SceneManager;
    void flushStarts();
    void runFixedSteps();
    void processDelayedDestroys();
    void endOfFrame();
    void destroyNow(GameObject* obj);
    void destroyComponentNow(Component* c);
    void closeBatch();
    GameObject* cloneTree(const GameObject& src, GameObject* parent);
    static void callOnDestroy(GameObject& g);
    static void markDying(GameObject& g);

    TimeState time_;
    double fixedAccumulator_ = 0;
    float frameScale_ = 1.f;        // the time scale the frame's delta was taken with
    float accumulatorScale_ = 1.f;  // the time scale of the game time waiting for steps
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<SceneManager> scenes_;
    Preferences prefs_;
    Random random_;
    Random effectsRandom_{0xeffec75};
    MainThreadQueue mainThread_;
    RoutineScheduler routines_;

    PhaseList update_{Phase::Update};
    PhaseList lateUpdate_{Phase::LateUpdate};
    PhaseList fixedUpdate_{Phase::FixedUpdate};
    PhaseList gui_{Phase::Gui};
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startBatch_;  // the starts being run (kept for its room)

    struct Delayed {
        double at;
        Ref<GameObject> obj;
        Ref<Component> comp;
    };
    std::vector<Delayed> delayed_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    // The lists being worked through, kept so that destroying things allocates nothing once warm.
    std::vector<Delayed> due_;
    std::vector<Ref<GameObject>> destroying_;
    std::vector<Ref<Component>> destroyingComponents_;

    int batchDepth_ = 0;
    std::vector<Ref<GameObject>> batchRoots_;
    size_t objectCount_ = 0;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
};

// --- templates --------------------------------------------------------------------------------

template <class F>
void PhaseList::run(F&& f) {
    ++running_;
    const size_t n = items_.size();  // components added during the run wait for the next one
    for (size_t i = 0; i < n; ++i)
        if (Component* c = items_[i]) f(*c);
    if (--running_ == 0 && holes_) compact();
}

template <class T>
T* Engine::findObjectOfType() const {
    T* found = nullptr;
    forEachRoot([&](GameObject& r) {
        if (!found) found = r.getComponentInChildren<T>(false);
    });
    return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType() const {
    std::vector<T*> out;
    forEachRoot([&](GameObject& r) {
        auto v = r.getComponentsInChildren<T>(false);
        out.insert(out.end(), v.begin(), v.end());
    });
    return out;
}

template <class T>
T* Engine::system() const {
    for (auto& s : systems_)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

template <class T, class F>
T* Engine::systemOr(F&& make) {
    if (T* t = system<T>()) return t;
    return static_cast<T*>(addSystem(make()));
}

}  // namespace mk
