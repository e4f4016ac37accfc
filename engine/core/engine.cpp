#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace mk {

namespace {
Engine* s_current = nullptr;
}

// --- PhaseList --------------------------------------------------------------------------------

void PhaseList::add(Component& c) {
    int p = static_cast<int>(phase_);
    MK_ASSERT(c.slot_[p] < 0, "a component joined a phase list it is already in");
    c.slot_[p] = static_cast<int32_t>(items_.size());
    items_.push_back(&c);
}

void PhaseList::remove(Component& c) {
    int p = static_cast<int>(phase_);
    int32_t s = c.slot_[p];
    if (s < 0) return;
    MK_ASSERT(static_cast<size_t>(s) < items_.size() && items_[static_cast<size_t>(s)] == &c,
              "phase list corrupted: the component's slot holds another entry");
    c.slot_[p] = -1;
    items_[static_cast<size_t>(s)] = nullptr;
    ++holes_;
    // Closed at the end of the next run, or at once when holes are half the list: a thousand
    // components leaving in a row (objects destroyed between frames) then cost a few passes
    // over the list rather than one each.
    if (running_ == 0 && holes_ * 2 > items_.size()) compact();
}

void PhaseList::compact() {
    // Stable: keeps the order in which components joined the phase.
    int p = static_cast<int>(phase_);
    size_t w = 0;
    for (size_t r = 0; r < items_.size(); ++r) {
        if (Component* c = items_[r]) {
            c->slot_[p] = static_cast<int32_t>(w);
            items_[w++] = c;
        }
    }
    MK_ASSERT(items_.size() - w == holes_, "phase list corrupted: its holes are miscounted");
    items_.resize(w);
    holes_ = 0;
}

// --- Engine -----------------------------------------------------------------------------------

Engine::Engine() : previous_(s_current) {
    s_current = this;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    scenes_ = std::make_unique<SceneManager>(*this);
    prefs_.openInMemory();
    // Room for a busy fight's timed and queued destroys (bodies, shells, effects going), so that
    // destroying things does not grow these lists in the middle of play.
    for (auto* list : {&delayed_, &due_}) list->reserve(128);
    for (auto* list : {&destroyQueue_, &destroying_}) list->reserve(64);
    for (auto* list : {&componentDestroyQueue_, &destroyingComponents_}) list->reserve(64);
}

Engine::~Engine() {
    scenes_->abandonAsyncLoads();
    // Objects go first (their onDestroy may still talk to systems), then the systems.
    for (Scene* sc : {&scenes_->activeScene(), persistent_.get()})
        while (!sc->roots().empty()) destroyNow(sc->roots().back().get());
    // Later systems build on earlier ones (the renderer on the platform's GL context): they go
    // first.
    while (!systems_.empty()) systems_.pop_back();
    prefs_.flush();
    scenes_.reset();
    if (s_current == this) s_current = previous_;
}

Engine& Engine::current() {
    MK_ASSERT(s_current, "no Engine exists");
    return *s_current;
}

Engine* Engine::currentOrNull() { return s_current; }

Scene& Engine::activeScene() { return scenes_->activeScene(); }

EngineSystem* Engine::addSystem(std::unique_ptr<EngineSystem> s) {
    EngineSystem* raw = s.get();
    systems_.push_back(std::move(s));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
    return raw;
}

size_t Engine::phaseSize(Phase p) const {
    const PhaseList* lists[] = {&update_, &lateUpdate_, &fixedUpdate_, &gui_};
    return lists[static_cast<int>(p)]->size();
}

void Engine::objectCreated(GameObject&) { ++objectCount_; }
void Engine::objectDestroyed(GameObject&) { --objectCount_; }

void Engine::componentLive(Component& c, bool live) {
    PhaseList* lists[] = {&update_, &lateUpdate_, &fixedUpdate_, &gui_};
    for (int p = 0; p < static_cast<int>(Phase::Count); ++p) {
        bool want = live && !(c.noHook_ & (1u << p));
        bool in = c.slot_[p] >= 0;
        if (want && !in)
            lists[p]->add(c);
        else if (!want && in)
            lists[p]->remove(c);
    }
    if (live && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
    }
}

void Engine::parkPhases(GameObject& g, bool parked) {
    auto one = [&](GameObject& o) {
        for (auto& c : o.components())
            if (c->live_) componentLive(*c, !parked);
    };
    one(g);
    g.forEachDescendant(one);
}

// --- objects ----------------------------------------------------------------------------------

GameObject* Engine::createObject(std::string name, GameObject* parent) {
    auto up = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* g = up.get();
    if (parent) {
        g->parent_ = parent;
        parent->children_.push_back(std::move(up));
        g->transform_.linkUnder(&parent->transform_);
        g->transform_.markDirty();
    } else {
        activeScene().adopt(std::move(up));
    }
    if (batchDepth_ > 0) {
        g->inBatch_ = true;
        batchRoots_.emplace_back(g);
    } else {
        g->refreshActive(parent ? parent->activeInHierarchy_ : true);
    }
    return g;
}

Engine::CreationBatch::CreationBatch(Engine& e) : e_(e) { ++e_.batchDepth_; }
Engine::CreationBatch::~CreationBatch() {
    if (--e_.batchDepth_ == 0) e_.closeBatch();
}

void Engine::closeBatch() {
    std::vector<Ref<GameObject>> made = std::move(batchRoots_);
    batchRoots_.clear();
    for (auto& r : made)
        if (GameObject* g = r.get()) g->inBatch_ = false;
    // Creation order: parents wake before their children.
    for (auto& r : made)
        if (GameObject* g = r.get()) g->refreshActive(g->parent_ ? g->parent_->activeInHierarchy_ : true);
}

GameObject* Engine::cloneTree(const GameObject& src, GameObject* parent) {
    GameObject* g = createObject(src.name_, parent);
    g->tag_ = src.tag_;
    g->layer_ = src.layer_;
    g->activeSelf_ = src.activeSelf_;
    g->transform_.setLocalPositionAndRotation(src.transform_.localPos_, src.transform_.localRot_);
    g->transform_.setLocalScale(src.transform_.localScale_);
    for (auto& c : src.components_) {
        if (c->destroyQueued_) continue;
        if (!c->clone_) {
            Log::warn("instantiate: component " + std::string(c->typeName()) + " on '" + src.name_ +
                      "' cannot be copied; the copy goes without it");
            continue;
        }
        std::unique_ptr<Component> copy(c->clone_(*c));
        copy->clone_ = c->clone_;
        g->addComponent(std::move(copy));
    }
    for (auto& ch : src.children_)
        if (!ch->dying_) cloneTree(*ch, g);
    return g;
}

GameObject* Engine::instantiate(const GameObject& original, GameObject* parent) {
    CreationBatch batch(*this);
    return cloneTree(original, parent);
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, const Quat& rotation,
                                GameObject* parent) {
    CreationBatch batch(*this);
    GameObject* g = cloneTree(original, parent);
    g->transform().setPositionAndRotation(position, rotation);
    return g;
}

void Engine::destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyQueued_) return;
    if (delay > 0.f) {
        delayed_.push_back({time_.time + delay, obj, nullptr});
        return;
    }
    obj->destroyQueued_ = true;
    destroyQueue_.emplace_back(obj);
}

void Engine::destroy(Component* c, float delay) {
    if (!c || c->destroyQueued_) return;
    if (delay > 0.f) {
        delayed_.push_back({time_.time + delay, nullptr, c});
        return;
    }
    c->destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(c);
}

void Engine::destroyImmediate(GameObject* obj) { destroyNow(obj); }

void Engine::callOnDestroy(GameObject& g) {
    // Children first, last to first: the reverse of creation.
    for (int i = g.childCount() - 1; i >= 0; --i) callOnDestroy(*g.child(i));
    auto& comps = g.components();
    for (size_t i = comps.size(); i-- > 0;) {
        Component& c = *comps[i];
        if (c.awoken_) {
            c.awoken_ = false;
            c.onDestroy();
        }
    }
}

void Engine::markDying(GameObject& g) {
    g.dying_ = true;
    g.destroyQueued_ = true;
    for (int i = 0; i < g.childCount(); ++i) markDying(*g.child(i));
}

void Engine::destroyNow(GameObject* g) {
    if (!g || !g->alive() || g->dying_) return;
    markDying(*g);
    g->refreshActive(false);  // onDisable, routines stop
    callOnDestroy(*g);
    std::unique_ptr<GameObject> owned;
    if (GameObject* p = g->parent_) {
        auto& sib = p->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& u) { return u.get() == g; });
        if (it != sib.end()) {
            owned = std::move(*it);
            sib.erase(it);
        }
    } else if (g->scene_) {
        owned = g->scene_->release(g);
    }
    // owned goes out of scope here: the object, its children and components are freed and
    // every Ref to them reads empty.
}

void Engine::destroyComponentNow(Component* c) {
    if (!c || !c->alive()) return;
    GameObject& g = c->gameObject();
    if (c->live_) g.deactivateComponent(*c);
    routines_.stopAll(*c);
    if (c->awoken_) {
        c->awoken_ = false;
        c->onDestroy();
    }
    componentLive(*c, false);
    auto& v = g.components_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& u) { return u.get() == c; });
    if (it != v.end()) v.erase(it);
}

void Engine::dontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    GameObject* r = obj->root();
    if (r->scene_ == persistent_.get() || !r->scene_) return;
    auto owned = r->scene_->release(r);
    if (owned) persistent_->adopt(std::move(owned));
}

// --- finding ----------------------------------------------------------------------------------

static GameObject* findTagIn(GameObject& g, std::string_view tag) {
    if (!g.activeInHierarchy() || g.destroyQueued()) return nullptr;
    if (g.tag() == tag) return &g;
    for (int i = 0; i < g.childCount(); ++i)
        if (GameObject* f = findTagIn(*g.child(i), tag)) return f;
    return nullptr;
}

static void findAllTagIn(GameObject& g, std::string_view tag, std::vector<GameObject*>& out) {
    if (!g.activeInHierarchy() || g.destroyQueued()) return;
    if (g.tag() == tag) out.push_back(&g);
    for (int i = 0; i < g.childCount(); ++i) findAllTagIn(*g.child(i), tag, out);
}

static GameObject* findNameIn(GameObject& g, std::string_view name) {
    if (!g.activeInHierarchy() || g.destroyQueued()) return nullptr;
    if (g.name() == name) return &g;
    for (int i = 0; i < g.childCount(); ++i)
        if (GameObject* f = findNameIn(*g.child(i), name)) return f;
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    // As forEachRoot, but done at the first find: a mission's pool parks thousands of instances
    // as roots after the scene's own, and a lookup every frame (the enemies' group) reads none.
    for (auto* sc : {&const_cast<Engine*>(this)->activeScene(), persistent_.get()})
        for (auto& r : sc->roots())
            if (!r->destroyQueued())
                if (GameObject* found = findTagIn(*r, tag)) return found;
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachRoot([&](GameObject& r) { findAllTagIn(r, tag, out); });
    return out;
}

GameObject* Engine::findByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    GameObject* found = nullptr;
    forEachRoot([&](GameObject& r) {
        if (found || r.name() != first) return;
        found = rest.empty() ? &r : r.find(rest);
    });
    return found;
}

GameObject* Engine::find(std::string_view pathOrName) const {
    if (pathOrName.find('/') != std::string_view::npos) {
        GameObject* g = findByPath(pathOrName);
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    GameObject* found = nullptr;
    forEachRoot([&](GameObject& r) {
        if (!found) found = findNameIn(r, pathOrName);
    });
    return found;
}

// --- the frame --------------------------------------------------------------------------------

void Engine::flushStarts() {
    while (!pendingStart_.empty()) {
        // The queue and the batch trade places rather than the queue being moved out, so both
        // keep their room and a frame that starts components builds no list. (A flush inside a
        // start finds the batch taken and makes its own.)
        std::vector<Ref<Component>> batch;
        batch.swap(startBatch_);
        batch.swap(pendingStart_);
        struct Return {
            std::vector<Ref<Component>>& batch;
            std::vector<Ref<Component>>& keep;
            ~Return() {
                batch.clear();
                keep.swap(batch);
            }
        } back{batch, startBatch_};
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->live_) continue;
            c->started_ = true;
            c->start();
        }
    }
}

void Engine::runFixedSteps() {
    time_.fixedDeltaTime = std::max(time_.fixedDeltaTime, 1e-4f);
    // Game time waiting for steps was taken at some time scale; when slow motion sets in (the
    // step length follows the scale) it passes at the new speed, as real time, instead of being
    // caught up at the old speed in a burst of tiny steps.
    auto atScaleNow = [this](double t, float from) {
        const float now = time_.timeScale;
        return from > 0 && now > 0 && from != now ? t * now / from : t;
    };
    fixedAccumulator_ = atScaleNow(fixedAccumulator_, accumulatorScale_) + atScaleNow(time_.frameDelta, frameScale_);
    if (time_.timeScale > 0) accumulatorScale_ = time_.timeScale;
    // Bounded: a long frame is already clamped, so this caps the catch-up work.
    int maxSteps = static_cast<int>(time_.maximumDeltaTime / time_.fixedDeltaTime) + 2;
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime && maxSteps-- > 0) {
        const float stepLength = time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.fixedTime += time_.fixedDeltaTime;
        fixedUpdate_.run([](Component& c) {
            if (c.started_) c.fixedUpdate();
        });
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(*this, time_.fixedDeltaTime);
        routines_.resumeFixedStep();
        time_.inFixedStep = false;
        fixedAccumulator_ -= stepLength;
        // The same for a step that changed the time scale.
        fixedAccumulator_ = atScaleNow(fixedAccumulator_, accumulatorScale_);
        if (time_.timeScale > 0) accumulatorScale_ = time_.timeScale;
    }
    if (maxSteps <= 0) fixedAccumulator_ = 0;
}

void Engine::processDelayedDestroys() {
    if (delayed_.empty()) return;
    auto it = std::partition(delayed_.begin(), delayed_.end(),
                             [&](const Delayed& d) { return d.at > time_.time; });
    due_.assign(std::make_move_iterator(it), std::make_move_iterator(delayed_.end()));
    delayed_.erase(it, delayed_.end());
    for (auto& d : due_) {
        if (GameObject* g = d.obj.get()) destroy(g);
        if (Component* c = d.comp.get()) destroy(c);
    }
    due_.clear();
}

void Engine::endOfFrame() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Swapped out first: destroying may queue more, which the next round takes.
        destroyingComponents_.swap(componentDestroyQueue_);
        for (auto& r : destroyingComponents_) destroyComponentNow(r.get());
        destroyingComponents_.clear();
        destroying_.swap(destroyQueue_);
        for (auto& r : destroying_) destroyNow(r.get());
        destroying_.clear();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
    scenes_->endOfFrame();
    prefs_.flush();
    mainThread_.drain();
}

void Engine::frame(float realDelta) {
    time_.unscaledDelta = std::clamp(realDelta, 0.f, time_.maximumDeltaTime);
    time_.frameDelta = time_.unscaledDelta * time_.timeScale;
    frameScale_ = time_.timeScale;
    time_.time += time_.frameDelta;
    time_.unscaledTime += time_.unscaledDelta;
    ++time_.frameCount;
    routines_.setClock(time_.time, time_.unscaledTime, time_.frameCount);

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame(*this);
    flushStarts();
    runFixedSteps();
    flushStarts();
    update_.run([](Component& c) {
        if (c.started_) c.update();
    });
    routines_.resumeFrame(time_.time, time_.unscaledTime, time_.frameCount);
    processDelayedDestroys();
    lateUpdate_.run([](Component& c) {
        if (c.started_) c.lateUpdate();
    });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->lateUpdate(*this);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);
    endOfFrame();
}

void Engine::runGuiPass() {
    gui_.run([](Component& c) {
        if (c.started_) c.onGUI();
    });
}

}  // namespace mk
