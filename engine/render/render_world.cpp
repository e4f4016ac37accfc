#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/part_group.h"
#include "engine/render/renderer.h"

namespace mk {

namespace {
// True when r belongs, or may now belong, to a part group: one sits on its object or above.
bool underPartGroup(const MeshRenderer& r) {
    for (const GameObject* g = &r.gameObject(); g; g = g->parent())
        if (g->getComponent<PartGroup>()) return true;
    return false;
}

template <class T>
void eraseOne(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}
}  // namespace

RenderWorld& RenderWorld::of(Engine& engine) { return Renderer::of(engine).world(); }

void RenderWorld::add(Camera& c) { cameras_.push_back(&c); }
void RenderWorld::remove(Camera& c) { eraseOne(cameras_, &c); }
void RenderWorld::gone(Camera& c) { std::erase(everyCamera_, &c); }

const std::vector<Camera*>& RenderWorld::cameras() {
    // Depth may change at any time; sorting the handful of cameras on each call is cheap. The
    // serial breaks ties, so a plain sort gives the same order as a stable one without the
    // stable sort's scratch buffer (an allocation on every call).
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->serial() < b->serial();
    });
    return cameras_;
}

void RenderWorld::add(MeshRenderer& r) {
    r.worldIndex_ = renderers_.size();
    renderers_.push_back(&r);
    renderersDirty = true;
    if (underPartGroup(r)) groupsDirty = true;
}

void RenderWorld::remove(MeshRenderer& r) {
    // Swap-remove through the stored index: scenes of thousands of objects unload in linear time.
    size_t i = r.worldIndex_;
    if (i >= renderers_.size() || renderers_[i] != &r) {
        auto it = std::find(renderers_.begin(), renderers_.end(), &r);
        if (it == renderers_.end()) return;
        i = static_cast<size_t>(it - renderers_.begin());
    }
    renderers_[i] = renderers_.back();
    renderers_[i]->worldIndex_ = i;
    renderers_.pop_back();
    r.worldIndex_ = SIZE_MAX;
    renderersDirty = true;
    if (r.group_ || underPartGroup(r)) groupsDirty = true;
}

void RenderWorld::add(Light& l) { lights_.push_back(&l); }
void RenderWorld::remove(Light& l) { eraseOne(lights_, &l); }
void RenderWorld::add(LineRenderer& l) { lines_.push_back(&l); }
void RenderWorld::remove(LineRenderer& l) { eraseOne(lines_, &l); }
void RenderWorld::add(PartGroup& g) {
    groups_.push_back(&g);
    groupsDirty = true;
}
void RenderWorld::remove(PartGroup& g) {
    eraseOne(groups_, &g);
    groupsDirty = true;
}

}  // namespace mk
