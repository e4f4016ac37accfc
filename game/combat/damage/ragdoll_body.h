#pragma once
/// The look and the first push of a soldier's dead body. A dead-body template is a ragdoll: the
/// soldier's bone hierarchy (Hips, Spine, Chest, Neck, Head, arms, legs) with a rigid body and a
/// collider on each main bone and joints between them, so that after the pose copy it starts in
/// the soldier's last pose and falls from there.
///
/// On its creation step the body dresses every bone that has no mesh yet in the soldier parts
/// of `look`; DamageManager then hands over the dead soldier's own meshes (copyLook), so the
/// body looks like the man it replaces. On its first run it gives the bone `kickBone` the
/// velocity change `kick` (in the body's own frame), which makes the three bodies fall
/// differently (back, forward, the head snapping back on a head shot).
///
/// Bodies come from ReusePool: a body handed out again (reused()) gets its kick on its next
/// physics step, after the pose copy has placed it, as a new one gets it on its first run; a
/// resting body is never kicked. Main thread only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/reuse_pool.h"

namespace mk {

class RagdollBody : public Component, public Reusable {
public:
    std::string_view typeName() const override { return "RagdollBody"; }

    // --- fields (template data) ---
    std::string look = "woodland";  ///< "woodland", "desert", "urban" or "militia"
    std::string kickBone;           ///< slash path below the body's root ("Hips/Spine/Chest")
    Vec3 kick{};                    ///< velocity change of that bone, body frame (m/s)

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void reused() override;
    void rest() override;

    /// Gives each object below dst the mesh and material of the same-named object below src
    /// (matched level by level, as the pose copy walks them).
    static void copyLook(const GameObject& src, GameObject& dst);

private:
    void push();
    bool resting_ = false;
    bool kickDue_ = false;
};

}  // namespace mk
