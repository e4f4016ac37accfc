#pragma once
/// Blends weighted clip samples onto the transforms below one animated object: the shared
/// machinery of Animation and Animator.
///
/// Binding: the first time a clip is used, each of its tracks is resolved by path to a
/// transform once and cached as a bone (clips that animate the same path share the bone). A
/// bone whose transform was destroyed is looked up again by path once; a path that finds
/// nothing stays unbound until rebind(), so a missing bone costs nothing per frame. The bones
/// are plain pointers in one array, checked through their Refs only on frames after some
/// object was destroyed (Object::deathCount), so a frame reads no life token.
/// Per frame: begin(), add() each playing clip with its weight, apply(). Channels that no clip
/// touches keep their value; the weights of the clips that do are normalised. After the first
/// frame of a clip nothing here allocates.
/// A frame that plays one clip alone (a soldier standing or walking, not cross-fading) takes its
/// local values from the last blender that posed that clip at the same time and weight, if it
/// is still among the few kept on the thread: a crowd that plays in step samples each clip once
/// a frame. The values are the ones the blender would have made itself, to the bit.

#include <memory>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace mk {

class PoseBlender {
public:
    PoseBlender() = default;
    PoseBlender(const PoseBlender& o);
    PoseBlender& operator=(const PoseBlender&) = delete;
    ~PoseBlender();

    /// The object whose descendants the clip paths name.
    void setRoot(Transform& root) { root_ = Ref<Transform>(&root); }
    /// Index of the clip's binding (made on first use).
    int bind(const AnimationClip& clip);
    /// Looks every cached bone up again by path (after the hierarchy changed).
    void rebind();
    /// Drops every binding and bone (binding indices handed out before are void).
    void clear() {
        bones_.clear();
        dropHint();
        passed_.clear();
        links_.clear();
        bindings_.clear();
        added_ = 0;
    }

    void begin();
    /// Adds the clip sampled at clipTime (already wrapped) with the weight (> 0).
    void add(int binding, float clipTime, float weight);
    /// Writes the blended local placements.
    void apply();

    /// Starts loading the bone list (stage 2) or the bones themselves (stage 1).
    void warm(int stage) const;

    /// Bones currently bound (for tests and tools).
    int boundBoneCount() const;

private:
    // How a bone was found (same index as bones_).
    struct Link {
        std::string path;
        Ref<Transform> t;
        bool missing = false;
    };
    struct Binding {
        const AnimationClip* clip = nullptr;
        std::vector<int> boneOfTrack;
        // (bone, track) by bone: the order in which a blend of one clip poses the bones.
        std::vector<std::pair<int, int>> byBone;
    };
    /// Poses the bones from the one clip added this frame.
    bool applyOne();
    /// Adds the clip noted by add() to the sums (the frame blends more than one).
    void sumPending();
    /// Adds one binding's tracks at a time and weight to the thread's sums.
    void sumInto(int binding, float clipTime, float weight) const;
    Transform* lookUp(const std::string& path) const;
    void resolve(size_t bone);
    /// Finds destroyed bones again when an object was destroyed since the last check.
    void check();
    /// Makes room in passed_ for a walk of the whole tree below the root, so that the first
    /// pose (a soldier released by a wave) does not grow it.
    void roomForWalk();
    /// Takes passed_ back from the root it was handed to as its tree hint.
    void dropHint();

    Ref<Transform> root_;
    // The bound transforms, null for a bone that is not bound; the sums a frame blends live in
    // one scratch array that every blender on the thread uses in turn (begin() to apply()).
    std::vector<Transform*> bones_;
    std::vector<Link> links_;
    std::vector<Binding> bindings_;
    // Every transform the last pose's walk passed (the bones and what hangs below them), for
    // prefetching only: it may hold transforms destroyed since.
    std::vector<const Transform*> passed_;
    // The root that was handed passed_ as its tree hint, and its life (alive until destroyed),
    // to take the hint back when this blender goes first.
    Transform* hinted_ = nullptr;
    std::shared_ptr<detail::LifeToken> hintedLife_;
    uint64_t checkedAt_ = 0;    // Object::deathCount() when the bones were last checked
    // The frame's clips: the first one added is only noted, and summed once a second comes.
    int added_ = 0;
    int pendingBinding_ = -1;
    float pendingTime_ = 0, pendingWeight_ = 0;
};

}  // namespace mk
