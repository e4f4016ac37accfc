/*
 * Keeps the object tree in step: activation, component attachment, re-parenting, lookup by name
 * and message sending. Changes of active flag or parent end in refreshActive, which recomputes
 * activeInHierarchy_ and walks down the tree when the value flipped, waking and enabling
 * components or disabling them. A child is owned by its parent's children_ and a root by its
 * scene, so scene() climbs to the root before reading scene_. Component hooks run in the middle of
 * these walks and may change the tree, so the loops go by index and read the flags again after a
 * hook.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/methods.h"

namespace mk {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {
    engine_->objectCreated(*this);
}

GameObject::~GameObject() {
    // Components first (they may look at their object), then children.
    components_.clear();
    // Clearing here makes the descendants report objectDestroyed before this object does.
    children_.clear();
    transform_.unlink();
    engine_->objectDestroyed(*this);
}

GameObject* GameObject::create(std::string name, GameObject* parent) {
    return Engine::current().createObject(std::move(name), parent);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to hold it inactive, so it passes true.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive && !inBatch_ && !dying_;
    // Children depend on this value alone, so an unchanged result ends the walk. Switching on a
    // child of an inactive parent gives false again and runs no hook.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Index loops: hooks may add components or children while we walk.
        for (size_t i = 0; i < components_.size(); ++i) {
            // An earlier hook may have switched this object off. The nested call has then already
            // done the disabling, and going on would enable components of an inactive object.
            if (!activeInHierarchy_ || destroyQueued_) return;
            Component& c = *components_[i];
            if (c.destroyQueued_) continue;
            if (!c.awoken_) {
                // Set before the call, so an activation nested inside awake cannot run it twice.
                c.awoken_ = true;
                c.awake();
            }
            // Tested after awake, which may have disabled the component, made it live through a
            // nested call or switched the object off.
            if (c.enabled_ && !c.live_ && activeInHierarchy_) activateComponent(c);
        }
        for (size_t i = 0; i < children_.size(); ++i) {
            if (!activeInHierarchy_) return;
            children_[i]->refreshActive(true);
        }
    } else {
        RoutineScheduler& r = engine_->routines();
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.live_) deactivateComponent(c);
            // Routines are stopped even for a component that was not live.
            if (r.runningCount()) r.stopAll(c);
        }
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(false);
    }
}

void GameObject::awakeAhead() {
    if (inBatch_ || dying_ || destroyQueued_) return;
    // Index loops: awake may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (destroyQueued_) return;
        Component& c = *components_[i];
        // Shares awoken_ with refreshActive, so a component woken here goes straight to its enable
        // step at activation.
        if (c.destroyQueued_ || c.awoken_) continue;
        c.awoken_ = true;
        c.awake();
    }
    // As the activation would: children switched off themselves wait for their own.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->awakeAhead();
}

void GameObject::activateComponent(Component& c) {
    // Marked live before the hook, so a nested activation from onEnable does not enable it again.
    c.live_ = true;
    engine_->componentLive(c, true);
    c.onEnable();
}

void GameObject::deactivateComponent(Component& c) {
    c.live_ = false;
    engine_->componentLive(c, false);
    c.onDisable();
}

Component* GameObject::addComponent(std::unique_ptr<Component> up) {
    Component* c = up.get();
    c->owner_ = this;
    // An object built in a batch (a scene, a template) keeps two places to spare, so what play
    // adds to it later (a tween, a pop-up's mover) grows nothing.
    if (inBatch_ && components_.capacity() < components_.size() + 3)
        components_.reserve(std::max(2 * components_.capacity(), components_.size() + 3));
    // In a batch with 2 components and capacity 2, the reserve above asks for max(4, 5) = 5,
    // leaving two places free after this push.
    components_.push_back(std::move(up));
    // On an inactive object no hook runs now; refreshActive wakes the component later.
    if (activeInHierarchy_ && !destroyQueued_) {
        c->awoken_ = true;
        c->awake();
        if (c->enabled_ && !c->live_ && activeInHierarchy_ && !c->destroyQueued_)
            activateComponent(*c);
    }
    return c;
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Among children of equal name, the first in sibling order wins.
GameObject* GameObject::findChild(std::string_view n) const {
    for (auto& c : children_)
        if (c->name_ == n && !c->dying_) return c.get();
    return nullptr;
}

// Empty parts are skipped, so "Hud//Text" resolves like "Hud/Text". There is no backtracking: if
// the first "Hud" lacks a "Text", a second "Hud" is not tried.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* g = this;
    while (!path.empty() && g) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) g = g->findChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(g);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

// An object does not count as its own descendant, which is why setParent tests for itself
// separately.
bool GameObject::isDescendantOf(const GameObject& other) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

int GameObject::siblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
    } else if (scene_) {
        auto& roots = scene_->roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    std::vector<std::unique_ptr<GameObject>>* list =
        parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    // Must come before the move below, which leaves a null pointer in the slot this search
    // compares.
    int from = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == index) return;
    auto item = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    // The index counts places after the removal: moving A to 2 in [A, B, C] leaves [B, C], then
    // gives [B, C, A].
    list->insert(list->begin() + index, std::move(item));
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make objects own each other and leave the upward walks without an end.
    if (newParent == this || (newParent && newParent->isDescendantOf(*this))) {
        Log::warn("cannot parent '" + name_ + "' under itself or its own child");
        return;
    }
    // World pose and scene are read while the old parent chain is still linked, since they can't
    // be recovered from it afterwards.
    Vec3 wp = transform_.position();
    Quat wr = transform_.rotation();
    Vec3 ws = transform_.lossyScale();
    Scene* sc = scene();

    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
        self = std::move(*it);
        sib.erase(it);
    } else if (scene_) {
        self = scene_->release(this);
    }
    // With neither parent nor scene there is no owner to take the object from, so nothing changes.
    if (!self) return;

    parent_ = newParent;
    parentChanges_.fetch_add(1, std::memory_order_relaxed);
    transform_.linkUnder(newParent ? &newParent->transform_ : nullptr);
    if (newParent) {
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        (sc ? sc : &engine_->activeScene())->adopt(std::move(self));
    }
    transform_.dirty_ = false;  // force the walk below to reach every descendant
    transform_.markDirty();
    if (worldPositionStays) {
        // Divides per axis: world scale 2 under a parent scale of 4 gives local 0.5. A parent axis
        // within 1e-6 of zero keeps the world value instead of dividing.
        Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
        transform_.localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        transform_.setRotation(wr);
        transform_.setPosition(wp);
    }
    // Comes last, so hooks already see the new parent and the final pose.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

bool GameObject::sendMessage(std::string_view method, const Value& arg) {
    if (!activeInHierarchy_) return false;
    const MethodRegistry& reg = MethodRegistry::global();
    bool handled = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyQueued_) continue;
        // A component's onMessage is tried only if the registry call returns false. Handling does
        // not stop the loop, so later components get the message too.
        if (reg.invoke(c, method, arg) || c.onMessage(method, arg)) handled = true;
    }
    return handled;
}

bool GameObject::sendMessageUpwards(std::string_view method, const Value& arg) {
    bool handled = false;
    // The |= does not short-circuit, so the climb goes on past objects that handled the message
    // and past inactive ones.
    for (GameObject* g = this; g; g = g->parent_) handled |= g->sendMessage(method, arg);
    return handled;
}

bool GameObject::broadcastMessage(std::string_view method, const Value& arg) {
    bool handled = sendMessage(method, arg);
    for (size_t i = 0; i < children_.size(); ++i)
        handled |= children_[i]->broadcastMessage(method, arg);
    return handled;
}

}  // namespace mk
