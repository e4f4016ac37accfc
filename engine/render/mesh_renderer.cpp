/*
 * Manages which material a renderer uses, finds its mesh and registers it for drawing while
 * enabled. The material stays shared until material() is called for writing.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/render_world.h"

namespace mk {

// The filter cache, world index and group are left at their defaults, since they belong to the
// original's object and registration.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o), ColorTarget(o), castShadows(o.castShadows), receiveShadows(o.receiveShadows),
      shared_(o.shared_) {
    // A copied object shares the original's material until it asks for its own.
}

Material& MeshRenderer::material() {
    if (!shared_) {
        shared_ = Material::create();
        ownsMaterial_ = true;
    } else if (!ownsMaterial_) {
        // Copied once; later calls return the same material until setSharedMaterial() clears the
        // flag.
        shared_ = std::make_shared<Material>(*shared_);
        ownsMaterial_ = true;
    }
    return *shared_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    shared_ = std::move(m);
    ownsMaterial_ = false;
}

Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = filter_.get();
    // A failed lookup is tried again next time, so a filter added later is found.
    if (!f) {
        f = gameObject().getComponent<MeshFilter>();
        filter_ = f;
    }
    return f ? f->mesh.get() : nullptr;
}

void MeshRenderer::onEnable() { RenderWorld::of(gameObject().engine()).add(*this); }
void MeshRenderer::onDisable() { RenderWorld::of(gameObject().engine()).remove(*this); }

}  // namespace mk
