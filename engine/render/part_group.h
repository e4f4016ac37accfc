#pragma once
/// PartGroup draws the rigid parts of one model (a soldier's head, arms, legs...) in one call.
///
/// Put it on a model's root. The live mesh renderers below it (itself included) that share a
/// layer, a texture, lit/double-sided and the shadow flags are joined into one mesh whose
/// vertices remember which part they came from. The renderer then draws that mesh once in the
/// colour pass and once in the shadow pass, placing each vertex by its part's current world
/// matrix and tinting it by that part's colour, so animation, a ragdoll's physics and a part's
/// own material colour all show exactly as when every part drew alone. Transparent parts, parts
/// that differ from the first one, and parts past kMaxParts keep drawing on their own.
///
/// The part renderers stay ordinary components (picking, hit zones, material copies, enabling
/// and disabling a part all work as before); enabling, disabling, adding a part or swapping its
/// mesh or texture rebuilds the group on the next frame. Equal lists of part meshes share one
/// joined mesh. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class Mesh;
class MeshRenderer;
class Material;

class PartGroup : public Component {
public:
    /// Most parts one draw can place (the vertex shader's matrix array).
    static constexpr int kMaxParts = 24;

    PartGroup() = default;
    PartGroup(const PartGroup& o) : Component(o) {}  // a copy gathers its own parts
    ~PartGroup() override;

    /// The parts drawn by this group's one call (empty until the renderer first gathers them,
    /// or when fewer than two parts can be joined).
    int partCount() const { return static_cast<int>(members_.size()); }
    MeshRenderer* part(int i) const { return members_[static_cast<size_t>(i)].get(); }
    /// The joined mesh (vertices in their parts' own spaces; `Mesh::parts` says which).
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

    /// Gathers the parts below this object again and joins their meshes.
    void gather();
    /// False when a part died or changed its mesh or drawing key since gather().
    bool stillValid() const;
    /// Lets every part draw alone again.
    void release();

    void onEnable() override;
    void onDisable() override;
    std::string_view typeName() const override { return "PartGroup"; }

private:
    struct Seen {
        const Mesh* mesh;
        uint32_t version;
        const void* texture;
        bool lit, doubleSided, castShadows, receiveShadows;
        int layer;
    };
    std::vector<Ref<MeshRenderer>> members_;
    std::vector<Seen> seen_;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace mk
