#pragma once
/// Position, rotation and scale of a scene object, local to its parent.
///
/// Every GameObject has exactly one Transform, which lives and dies with it (a Ref<Transform>
/// empties when the object is destroyed). World values are computed from the parent chain and
/// cached; setting a local value marks this transform and its descendants stale.
/// Hierarchy queries (parent, children) are forwarded to the owning GameObject.

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace mk {

class GameObject;
class Transform;

/// Told when a watched transform starts to differ from what was last read of it: it or a
/// parent moved, turned or scaled. Called from inside the change, so it must not read the
/// transform; it notes it and reads later (the physics world syncs its static shapes so,
/// instead of comparing every collider each frame).
class TransformWatcher {
public:
    virtual void transformMoved(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform : public Object {
public:
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // --- local placement (relative to the parent) ---
    Vec3 localPosition() const { return localPos_; }
    Quat localRotation() const { return localRot_; }
    Vec3 localScale() const { return localScale_; }
    /// Local rotation as Euler angles in degrees (0..360).
    Vec3 localEulerAngles() const { return localRot_.eulerAngles(); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(const Quat& q);
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }
    void setLocalScale(Vec3 s);
    void setLocalPositionAndRotation(Vec3 p, const Quat& q);

    // --- world placement ---
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    /// World scale as the product of the local scales up the chain (approximate under rotation).
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(const Quat& q);
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    void setPositionAndRotation(Vec3 p, const Quat& q);

    /// Local-to-world matrix.
    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().inverse(); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    /// Turns the transform so that forward points at target (world), up as close to worldUp.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    void lookAt(const Transform& target, Vec3 worldUp = Vec3::up()) {
        lookAt(target.position(), worldUp);
    }
    /// Moves by a translation, in world space (relativeToSelf false) or the local frame.
    void translate(Vec3 delta, bool relativeToSelf = true);
    /// Rotates by Euler degrees, about the local axes (relativeToSelf) or the world axes.
    void rotate(Vec3 eulerDeg, bool relativeToSelf = true);
    void rotateAround(Vec3 point, Vec3 axis, float angleDeg);

    Vec3 transformPoint(Vec3 p) const { return localToWorld().transformPoint(p); }
    Vec3 inverseTransformPoint(Vec3 p) const { return worldToLocal().transformPoint(p); }
    /// Directions are rotated only (unit length kept).
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
    /// Vectors are rotated and scaled.
    Vec3 transformVector(Vec3 v) const { return localToWorld().transformVector(v); }
    Vec3 inverseTransformVector(Vec3 v) const { return worldToLocal().transformVector(v); }

    // --- hierarchy (forwarded to the GameObject) ---
    Transform* parent() const;
    /// Reparents; with worldPositionStays the world placement is kept, else the local one.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* child(int index) const;
    /// Descendant by slash-separated path of names ("Panel/Button/Text"), or nullptr.
    Transform* find(std::string_view path) const;
    Transform* root() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isChildOf(const Transform& other) const;

    /// Starts loading what a local change and the stale marking read, without waiting: a loop
    /// over many transforms (a skeleton's bones) asks for all of them first, so their cache
    /// misses overlap instead of coming one after another.
    void prefetch() const { __builtin_prefetch(&firstChild_, 1); }
    /// The same for the whole transform (world matrices included).
    void prefetchAll() const {
        for (size_t at = 0; at < sizeof(Transform); at += 64)
            __builtin_prefetch(reinterpret_cast<const char*>(this) + at, 1);
    }
    /// Asks for what refreshBelow reads and writes of the transform at t (the links, the local
    /// and the world values, not its first line), by address alone: t may have been destroyed.
    static void prefetchForWalk(const Transform* t) {
        const char* at = reinterpret_cast<const char*>(t);
        for (size_t line = kLinksAt; line < sizeof(Transform); line += 64) __builtin_prefetch(at + line, 1);
    }

    // --- posing many transforms of one tree at once (the animation blender) ---
    /// Sets the given local values (nullptr: left as they are) like the setters, but marks only
    /// this transform stale (and tells its watcher), not its descendants. Until refreshBelow()
    /// has run on an ancestor of every transform set so, the tree must not be read.
    /// With rotationSet the rotation is taken as it is, as what normalized() made of the value
    /// a caller would pass (one who poses many transforms alike normalises once).
    void poseLocal(const Vec3* position, const Quat* rotation, const Vec3* scale, bool rotationSet = false);
    /// Makes the world placement of this transform and of every stale one below it, parents
    /// first, in one walk down the child links; a fresh one below a changed parent is made anew
    /// too and its watcher told, as a change would tell it. Adds each transform it passes to
    /// `passed` when given (a caller that prefetches them next time).
    void refreshBelow(std::vector<const Transform*>* passed = nullptr);
    /// After refreshBelow: a transform posed with poseLocal that the walk did not pass (it was
    /// moved out from below) marks its descendants stale now.
    void finishPose() {
        if (!dirty_) return;
        dirty_ = false;
        markDirty();
    }

    /// A list of the transforms below this one, ended by nullptr (the animation blender's, from
    /// its last walk): a change here loads them all at once before walking down to mark them
    /// stale, so their cache misses overlap instead of coming one after another. Only asked for
    /// ahead, never read: it may be out of date. Whoever sets it keeps it alive while it is set.
    void setTreeHint(const Transform* const* below) { treeHint_ = below; }
    const Transform* const* treeHint() const { return treeHint_; }

    /// One watcher per transform (nullptr: none). It hears of the first change after each
    /// read of the world placement, not of every change.
    void setWatcher(TransformWatcher* w) { watcher_ = w; }
    TransformWatcher* watcher() const { return watcher_; }

private:
    friend class GameObject;
    friend class Engine;
    void markDirty();
    void updateCache() const;
    /// Makes the world placement from the parent's (fresh) one.
    void compose(const Transform* up) const;
    void refreshFrom(const Transform& up, bool parentChanged, std::vector<const Transform*>* passed);
    /// Joins the child links of parent (nullptr: a root), leaving any old parent's.
    void linkUnder(Transform* parent);
    void unlink();

    GameObject* owner_;
    // The hierarchy again, as links between transforms, so the dirty walk and the world
    // matrices never read the objects: kept by GameObject with its own lists (the order of
    // the child links means nothing).
    Transform* up_ = nullptr;
    Transform* prevSibling_ = nullptr;  // only for unlinking
    // What a local change and the dirty walk over the children touch, on one cache line; the
    // world values and the local scale (read only when making them) on the next two.
    alignas(64) Transform* firstChild_ = nullptr;
    Transform* nextSibling_ = nullptr;
    TransformWatcher* watcher_ = nullptr;
    const Transform* const* treeHint_ = nullptr;
    Quat localRot_{};
    Vec3 localPos_{};
    mutable bool dirty_ = true;
    mutable Mat4 world_{};
    mutable Quat worldRot_{};
    mutable Vec3 worldScale_{1, 1, 1};
    Vec3 localScale_{1, 1, 1};

    static const size_t kLinksAt;  // where firstChild_'s cache line starts
};

}  // namespace mk
