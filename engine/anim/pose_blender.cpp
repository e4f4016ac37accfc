#include "engine/anim/pose_blender.h"

namespace mk {

int PoseBlender::bind(const AnimationClip& clip) {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].clip == &clip) return static_cast<int>(i);
    Binding b;
    b.clip = &clip;
    for (const BoneTrack& tr : clip.tracks()) {
        int found = -1;
        for (size_t i = 0; i < bones_.size(); ++i)
            if (bones_[i].path == tr.path) found = static_cast<int>(i);
        if (found < 0) {
            Bone bone;
            bone.path = tr.path;
            if (Transform* root = root_.get())
                bone.t = Ref<Transform>(tr.path.empty() ? root : root->find(tr.path));
            bone.missing = !bone.t;
            found = static_cast<int>(bones_.size());
            bones_.push_back(std::move(bone));
        }
        b.boneOfTrack.push_back(found);
    }
    bindings_.push_back(std::move(b));
    touched_.reserve(bones_.size());
    return static_cast<int>(bindings_.size()) - 1;
}

void PoseBlender::rebind() {
    for (Bone& b : bones_) {
        b.t.reset();
        b.missing = false;
        resolve(b);
    }
}

Transform* PoseBlender::resolve(Bone& b) {
    if (Transform* t = b.t.get()) return t;
    if (b.missing) return nullptr;
    // Destroyed (or never bound): one look-up by path; a miss is remembered.
    Transform* root = root_.get();
    Transform* t = root ? (b.path.empty() ? root : root->find(b.path)) : nullptr;
    b.t = Ref<Transform>(t);
    b.missing = t == nullptr;
    return t;
}

void PoseBlender::begin() {
    for (int i : touched_) {
        Bone& b = bones_[static_cast<size_t>(i)];
        b.wPos = b.wRot = b.wScale = 0;
    }
    touched_.clear();
}

void PoseBlender::add(int binding, float clipTime, float weight) {
    if (binding < 0 || weight <= 0.f) return;
    const Binding& bd = bindings_[static_cast<size_t>(binding)];
    const auto& tracks = bd.clip->tracks();
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const BoneTrack& tr = tracks[ti];
        Bone& b = bones_[static_cast<size_t>(bd.boneOfTrack[ti])];
        if (!resolve(b)) continue;
        if (b.wPos == 0 && b.wRot == 0 && b.wScale == 0) {
            touched_.push_back(bd.boneOfTrack[ti]);
            b.pos = b.scale = Vec3{};
            b.rot = Quat{0, 0, 0, 0};
        }
        if (!tr.position.empty()) {
            b.pos += AnimationClip::sample(tr.position, clipTime) * weight;
            b.wPos += weight;
        }
        if (!tr.rotation.empty()) {
            Quat q = AnimationClip::sample(tr.rotation, clipTime);
            // Keep every sample in the hemisphere of the first so the sum does not cancel.
            if (b.wRot > 0 && dot(b.rot, q) < 0.f) q = Quat{-q.x, -q.y, -q.z, -q.w};
            b.rot = Quat{b.rot.x + q.x * weight, b.rot.y + q.y * weight, b.rot.z + q.z * weight,
                         b.rot.w + q.w * weight};
            b.wRot += weight;
        }
        if (!tr.scale.empty()) {
            b.scale += AnimationClip::sample(tr.scale, clipTime) * weight;
            b.wScale += weight;
        }
    }
}

void PoseBlender::apply() {
    for (int i : touched_) {
        Bone& b = bones_[static_cast<size_t>(i)];
        Transform* t = b.t.get();
        if (!t) continue;
        if (b.wPos > 0 && b.wRot > 0)
            t->setLocalPositionAndRotation(b.pos / b.wPos, b.rot.normalized());
        else if (b.wPos > 0)
            t->setLocalPosition(b.pos / b.wPos);
        else if (b.wRot > 0)
            t->setLocalRotation(b.rot.normalized());
        if (b.wScale > 0) t->setLocalScale(b.scale / b.wScale);
    }
}

int PoseBlender::boundBoneCount() const {
    int n = 0;
    for (const Bone& b : bones_) n += b.t ? 1 : 0;
    return n;
}

}  // namespace mk
