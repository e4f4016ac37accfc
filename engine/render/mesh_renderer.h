#pragma once
/// MeshFilter holds the mesh of an object; MeshRenderer draws it with a material.
///
/// A MeshRenderer takes part in drawing while it is live (enabled, object active); its object's
/// layer decides which cameras see it. The model matrix is the transform's cached
/// local-to-world matrix, so a still object costs nothing but its draw. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/tween_targets.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace mk {

class PartGroup;

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh(std::move(m)) {}
    std::shared_ptr<Mesh> mesh;
    std::string_view typeName() const override { return "MeshFilter"; }
};

class MeshRenderer : public Component, public ColorTarget {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> m) : shared_(std::move(m)) {}
    MeshRenderer(const MeshRenderer& o);

    /// This renderer's own material: a copy of the shared one is made on first use, so changing
    /// it affects this renderer only.
    Material& material();
    /// The material as shared with other renderers (may be null: drawn white).
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    void setSharedMaterial(std::shared_ptr<Material> m);

    /// Shortcuts for material().color() / setColor (the "_Color" property).
    Color color() const { return shared_ ? shared_->color() : Color::white(); }
    void setColor(Color c) { material().setColor(c); }

    bool castShadows = true;
    bool receiveShadows = true;

    /// The mesh of the MeshFilter on the same object (looked up once, then cached).
    Mesh* mesh() const;

    // ColorTarget
    Color tweenColor() const override { return color(); }
    void setTweenColor(Color c) override { setColor(c); }

    void onEnable() override;
    void onDisable() override;
    std::string_view typeName() const override { return "MeshRenderer"; }

private:
    friend class RenderWorld;
    friend class Renderer;
    friend class PartGroup;
    std::shared_ptr<Material> shared_;
    bool ownsMaterial_ = false;
    mutable Ref<MeshFilter> filter_;
    size_t worldIndex_ = SIZE_MAX;
    PartGroup* group_ = nullptr;  // drawn by this group's one call, not alone
};

}  // namespace mk
