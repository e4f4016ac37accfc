#pragma once
/// Base class of all behaviour: components live on scene objects and receive the engine's calls.
///
/// Lifecycle (the one place it is written down):
///  - creation: `awake()` runs the first time the component's object is active in the
///    hierarchy — at once when added to an active object, or when the object is first activated.
///    (Inside a creation batch, see Engine::CreationBatch, it runs when the batch ends; an
///    inactive object can have it run ahead, see GameObject::awakeAhead.)
///  - activation: `onEnable()` whenever the component becomes live: enabled and its object
///    active in the hierarchy. `onDisable()` when it stops being live.
///  - first run: `start()` once, before the first `update()`, only while live. A component
///    created during a frame gets its first run at the start of the next frame.
///  - per frame: `update()`, then later in the frame `lateUpdate()`; per physics step
///    `fixedUpdate()`; in the immediate-mode GUI pass `onGUI()`.
///  - destruction: `onDisable()` (if live) and `onDestroy()` (if awake ran), at the end of the
///    frame in which it was requested; after that every Ref to it is empty.
/// A component joins a phase only if it overrides that hook: the base version of each phase hook
/// takes the component out of its phase the first time it is called, so quiet components cost
/// nothing per frame.
/// Routines started by a component stop when its object is deactivated or destroyed (disabling
/// the component alone does not stop them).

#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace mk {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;

enum class Phase : uint8_t { Update = 0, LateUpdate, FixedUpdate, Gui, Count };

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    /// The owning object's name (as the game's code reads `name`).
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    // --- hooks (override what you need) ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update();
    virtual void lateUpdate();
    virtual void fixedUpdate();
    virtual void onGUI();
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// Physics contacts and triggers, delivered after the physics step (engine/physics fills them).
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    /// Messages by name that the method registry does not know. Return true if handled.
    virtual bool onMessage(std::string_view name, const Value& arg) { return false; }

    // --- routines ---
    /// Starts a routine owned by this component; it runs at once up to its first wait.
    /// Does nothing (and returns an empty handle) when the object is not active.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    /// Type name used by the registry and in messages to the log ("Gun", "Rigidbody").
    virtual std::string_view typeName() const { return "Component"; }

    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class PhaseList;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    uint8_t noHook_ = 0;  // bit per Phase: the base hook ran, so the component has none
    int32_t slot_[static_cast<int>(Phase::Count)] = {-1, -1, -1, -1};
    using CloneFn = Component* (*)(const Component&);
    CloneFn clone_ = nullptr;
};

}  // namespace mk
