/*
 * Keeps each transform's world matrix, rotation and scale as a cache of its local values and its
 * parent's cache. A setter stores a local value and calls markDirty, which flags the subtree and
 * tells watchers; a later world read goes through updateCache, which climbs to the nearest fresh
 * ancestor and composes on the way back. World setters first convert into the parent's space. Bulk
 * posing takes another path: poseLocal flags one transform, and refreshBelow must then rebuild the
 * tree from above before it is read. Hierarchy calls go to the owning GameObject.
 */
#include "engine/core/transform.h"

#include <cstddef>

#include "engine/core/game_object.h"

namespace mk {

// A transform's members are plain data after the Object header; the layout is the compiler's
// own, fixed for the build, so the offset of a member may be taken here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
const size_t Transform::kLinksAt = offsetof(Transform, firstChild_);
#pragma GCC diagnostic pop

Transform::Transform(GameObject& owner) : owner_(&owner) { shareLifeWith(owner); }

void Transform::markDirty() {
    // Invariant: a stale transform has only stale descendants, so an already stale one stops.
    if (dirty_) return;
    if (treeHint_) {
        // By address only: a transform on the list may be gone.
        const ptrdiff_t links = reinterpret_cast<const char*>(&firstChild_) - reinterpret_cast<const char*>(this);
        // Adds the byte offset of firstChild_ to the listed address, so nothing is read through
        // the pointer; the final 1 asks for the line ready for writing, as dirty_ is about to be
        // set there.
        for (const Transform* const* t = treeHint_; *t; ++t)
            __builtin_prefetch(reinterpret_cast<const char*>(*t) + links, 1);
    }
    dirty_ = true;
    if (watcher_) watcher_->transformMoved(*this);
    for (Transform* c = firstChild_; c; c = c->nextSibling_) c->markDirty();
}

// Inserts at the head of the parent's list, in constant time. unlink has already cleared
// prevSibling_, which a head needs to be null. Nothing is marked stale here, so that is left to
// the caller.
void Transform::linkUnder(Transform* parent) {
    unlink();
    if (!parent) return;
    up_ = parent;
    nextSibling_ = parent->firstChild_;
    if (nextSibling_) nextSibling_->prevSibling_ = this;
    parent->firstChild_ = this;
}

void Transform::unlink() {
    if (!up_) return;
    // Without a previous sibling this is the parent's first child, so the parent's head link moves
    // on instead. firstChild_ is untouched: the subtree goes along.
    if (prevSibling_) prevSibling_->nextSibling_ = nextSibling_;
    else up_->firstChild_ = nextSibling_;
    if (nextSibling_) nextSibling_->prevSibling_ = prevSibling_;
    up_ = prevSibling_ = nextSibling_ = nullptr;
}

// Reads the parent's cached values as they are, so the parent must be fresh already.
void Transform::compose(const Transform* up) const {
    Mat4 local = Mat4::trs(localPos_, localRot_, localScale_);
    if (up) {
        world_ = up->world_ * local;
        // Normalised at each level, so rounding errors don't build up down a deep chain.
        worldRot_ = (up->worldRot_ * localRot_).normalized();
        worldScale_ = scale(up->worldScale_, localScale_);
    } else {
        world_ = local;
        worldRot_ = localRot_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::updateCache() const {
    if (!dirty_) return;
    // By the invariant in markDirty a fresh transform has fresh ancestors, so the climb can stop
    // at the first fresh one.
    if (up_) up_->updateCache();
    compose(up_);
}

void Transform::poseLocal(const Vec3* position, const Quat* rotation, const Vec3* scale, bool rotationSet) {
    bool moved = false;
    if (position && *position != localPos_) {
        localPos_ = *position;
        moved = true;
    }
    if (rotation) {
        const Quat local = rotationSet ? *rotation : rotation->normalized();
        if (local != localRot_) {
            localRot_ = local;
            moved = true;
        }
    }
    if (scale && *scale != localScale_) {
        localScale_ = *scale;
        moved = true;
    }
    // If it was stale already, the watcher gets no second call before the next refresh.
    if (!moved || dirty_) return;
    dirty_ = true;
    if (watcher_) watcher_->transformMoved(*this);
}

void Transform::refreshBelow(std::vector<const Transform*>* passed) {
    // Taken before updateCache clears the flag, or the children would not learn that their parent
    // changed.
    const bool changed = dirty_;
    updateCache();
    if (passed) passed->push_back(this);
    for (Transform* c = firstChild_; c; c = c->nextSibling_) c->refreshFrom(*this, changed, passed);
}

// The parent comes from the walk, not from up_: the walk then reads nothing of a transform's
// first cache line (its identity and the parent link).
void Transform::refreshFrom(const Transform& up, bool parentChanged, std::vector<const Transform*>* passed) {
    const bool changed = parentChanged || dirty_;
    if (changed) {
        // A transform that was stale has been reported when it became so; one that is fresh under
        // a changed parent has not.
        if (!dirty_ && watcher_) watcher_->transformMoved(*this);
        compose(&up);
    }
    if (passed) passed->push_back(this);
    // Goes on below unchanged transforms too, since poseLocal can leave a stale one under a fresh
    // parent.
    for (Transform* c = firstChild_; c; c = c->nextSibling_) c->refreshFrom(*this, changed, passed);
}

void Transform::setLocalPosition(Vec3 p) {
    if (p == localPos_) return;
    localPos_ = p;
    markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    const Quat local = q.normalized();
    if (local == localRot_) return;
    localRot_ = local;
    markDirty();
}
// Doesn't compare with the old value: setting the same scale still marks a fresh subtree stale.
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}
void Transform::setLocalPositionAndRotation(Vec3 p, const Quat& q) {
    localPos_ = p;
    localRot_ = q.normalized();
    markDirty();
}

const Mat4& Transform::localToWorld() const {
    updateCache();
    return world_;
}

Vec3 Transform::position() const {
    updateCache();
    // The translation sits in elements 12 to 14 of the matrix.
    return {world_.m[12], world_.m[13], world_.m[14]};
}

Quat Transform::rotation() const {
    updateCache();
    return worldRot_;
}

Vec3 Transform::lossyScale() const {
    updateCache();
    return worldScale_;
}

// Setting what is already there leaves the cached world matrices of the whole subtree valid
// (a soldier standing still re-sets its facing every frame).
void Transform::setPosition(Vec3 p) {
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (12, 0, 0) becomes local (1, 0,
    // 0).
    const Vec3 local = up_ ? up_->worldToLocal().transformPoint(p) : p;
    if (local == localPos_) return;
    localPos_ = local;
    markDirty();
}

void Transform::setRotation(const Quat& q) {
    // Solves parent * local = q for local, the reverse of the product in compose.
    const Quat local = up_ ? (up_->rotation().inverse() * q).normalized() : q.normalized();
    if (local == localRot_) return;
    localRot_ = local;
    markDirty();
}

void Transform::setPositionAndRotation(Vec3 p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (d.lengthSq() < 1e-12f) return;
    setRotation(Quat::lookRotation(d, worldUp));
}

void Transform::translate(Vec3 delta, bool relativeToSelf) {
    setPosition(position() + (relativeToSelf ? transformDirection(delta) : delta));
}

void Transform::rotate(Vec3 eulerDeg, bool relativeToSelf) {
    Quat r = Quat::euler(eulerDeg);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeToSelf)
        setLocalRotation(localRot_ * r);
    else
        setRotation(r * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float angleDeg) {
    Quat q = Quat::angleAxis(angleDeg, axis);
    Vec3 pos = position();
    // The offset from the point is turned, then added back: a half turn about y through the origin
    // takes (1, 0, 0) to (-1, 0, 0). The same turn is then applied to the rotation.
    setPosition(point + q * (pos - point));
    setRotation(q * rotation());
}

Transform* Transform::parent() const { return up_; }

void Transform::setParent(Transform* p, bool worldPositionStays) {
    owner_->setParent(p ? &p->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::child(int index) const {
    GameObject* c = owner_->child(index);
    return c ? &c->transform_ : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    GameObject* g = owner_->find(path);
    return g ? &g->transform_ : nullptr;
}

Transform* Transform::root() const { return &owner_->root()->transform_; }
int Transform::siblingIndex() const { return owner_->siblingIndex(); }
void Transform::setSiblingIndex(int index) { owner_->setSiblingIndex(index); }
// Also true for the transform itself.
bool Transform::isChildOf(const Transform& other) const {
    return owner_ == other.owner_ || owner_->isDescendantOf(*other.owner_);
}

}  // namespace mk
