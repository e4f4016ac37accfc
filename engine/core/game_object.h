#pragma once
/// Scene objects: a name, tag, layer and active flag, one Transform, ordered children and
/// components. Objects own their children and components; everything else holds Refs.
///
/// Create objects through Engine::createObject (or GameObject::create) and remove them with
/// Engine::destroy, which is deferred to the end of the frame.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace mk {

class Engine;
class Scene;

class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// Creates an object in the current engine (under parent, or as a root of the current scene).
    static GameObject* create(std::string name, GameObject* parent = nullptr);

    Engine& engine() const { return *engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    /// Layer 0..31 (culling and physics masks).
    int layer() const { return layer_; }
    void setLayer(int layer) {
        const int l = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
        if (l == layer_) return;
        layer_ = l;
        layerChanges_.fetch_add(1, std::memory_order_relaxed);
    }
    /// How many times any object has changed layers so far: what is remembered of which objects
    /// meet (a resting capsule's neighbours) holds while this count stands.
    static uint64_t layerChanges() { return layerChanges_.load(std::memory_order_relaxed); }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; calls onEnable/onDisable and stops routines as needed.
    void setActive(bool active);
    /// Runs, now, the creation step (awake) that this object's and its descendants' components
    /// would get at their first activation, leaving everything as inactive as it was: what an
    /// object waiting inactive builds when it first appears (an enemy held back for a later
    /// wave) is built ahead, while the scene loads. Components and children those steps add
    /// get theirs too; children switched off themselves are left for their own activation, as
    /// this object's activation would leave them. Nothing becomes live: onEnable and start still come with the activation,
    /// and awake is not run twice. Does nothing inside a creation batch or on a dying object.
    void awakeAhead();

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    /// Moves under newParent (nullptr: a root of this object's scene).
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Room for n children, made now (a muzzle that its flashes come and go under).
    void reserveChildren(size_t n) { children_.reserve(n); }
    GameObject* child(int index) const;
    /// Direct child by name, or nullptr.
    GameObject* findChild(std::string_view name) const;
    /// Descendant by slash-separated names ("Hud/Pause/Text"), or nullptr.
    GameObject* find(std::string_view path) const;
    /// Slash-separated path from the root ("Canvas/Hud/Text").
    std::string path() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isDescendantOf(const GameObject& other) const;
    GameObject* root();
    /// How many times any object has changed parents so far: what is remembered of an object's
    /// place in its tree (a collider's tree root) holds while this count stands.
    static uint64_t parentChanges() { return parentChanges_.load(std::memory_order_relaxed); }

    // --- components ---
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    /// Adds a component that was made elsewhere (the data loader, a clone).
    Component* addComponent(std::unique_ptr<Component> c);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    /// Calls f(T*) for each component getComponents<T> would list, in the same order, without
    /// building the list (for per-frame walks). Components f adds are visited too.
    template <class T, class F>
    void forEachComponent(F&& f) const;
    /// Searches this object and its descendants, depth first (active ones unless includeInactive).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// Searches this object and its parents.
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Sends a message by name to every component of this object (active objects only).
    /// Returns true if some component handled it; an unhandled message is dropped silently.
    bool sendMessage(std::string_view method, const Value& arg = {});
    /// Sends to this object and then each parent in turn.
    bool sendMessageUpwards(std::string_view method, const Value& arg = {});
    /// Sends to this object and all its descendants.
    bool broadcastMessage(std::string_view method, const Value& arg = {});

    bool destroyQueued() const { return destroyQueued_; }
    /// The scene this object belongs to (its root's scene).
    Scene* scene() const;

    template <class F>
    void forEachDescendant(F&& f) {
        for (auto& c : children_) {
            f(*c);
            c->forEachDescendant(f);
        }
    }

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend class Scene;

    void refreshActive(bool parentActive);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    template <class T>
    static void collectInChildren(const GameObject& g, bool inactive, std::vector<T*>& out);

    Engine* engine_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool inBatch_ = false;
    bool dying_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    static inline std::atomic<uint64_t> parentChanges_{0};
    static inline std::atomic<uint64_t> layerChanges_{0};
};

// --- templates --------------------------------------------------------------------------------

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from mk::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T>) {
        c->clone_ = [](const Component& src) -> Component* {
            return new T(static_cast<const T&>(src));
        };
    }
    return static_cast<T*>(addComponent(std::unique_ptr<Component>(std::move(c))));
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    return out;
}

template <class T, class F>
void GameObject::forEachComponent(F&& f) const {
    // By index: f may add components, which can move the vector's storage.
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* t = dynamic_cast<T*>(components_[i].get()); t && !components_[i]->destroyQueued_) f(t);
}

template <class T>
void GameObject::collectInChildren(const GameObject& g, bool inactive, std::vector<T*>& out) {
    if (!inactive && !g.activeInHierarchy_) return;
    for (auto& c : g.components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    for (auto& ch : g.children_) collectInChildren(*ch, inactive, out);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(*this, includeInactive, out);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace mk
