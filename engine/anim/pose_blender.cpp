#include "engine/anim/pose_blender.h"

#include <algorithm>

namespace mk {

namespace {

// What the clips of one frame add up to for one bone.
struct Sum {
    Vec3 pos{}, scale{};
    Quat rot{0, 0, 0, 0};
    float wPos = 0, wRot = 0, wScale = 0;
};
// The sums of the blender posing now (begin() to apply()): kept here rather than in each
// blender, so a frame of a thousand skeletons works in one small, always cached array.
thread_local std::vector<Sum> tSums;

}  // namespace

PoseBlender::PoseBlender(const PoseBlender& o)
    : root_(o.root_), bones_(o.bones_), links_(o.links_), bindings_(o.bindings_), checkedAt_(o.checkedAt_) {
    roomForWalk();
}

PoseBlender::~PoseBlender() { dropHint(); }

void PoseBlender::dropHint() {
    if (hinted_ && hintedLife_->alive && hinted_->treeHint() == passed_.data()) hinted_->setTreeHint(nullptr);
    hinted_ = nullptr;
    hintedLife_.reset();
}

int PoseBlender::bind(const AnimationClip& clip) {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].clip == &clip) return static_cast<int>(i);
    Binding b;
    b.clip = &clip;
    for (const BoneTrack& tr : clip.tracks()) {
        int found = -1;
        for (size_t i = 0; i < links_.size(); ++i)
            if (links_[i].path == tr.path) found = static_cast<int>(i);
        if (found < 0) {
            Transform* t = lookUp(tr.path);
            links_.push_back(Link{tr.path, Ref<Transform>(t), t == nullptr});
            bones_.push_back(t);
            found = static_cast<int>(bones_.size()) - 1;
        }
        b.boneOfTrack.push_back(found);
        b.byBone.emplace_back(found, static_cast<int>(b.boneOfTrack.size()) - 1);
    }
    std::sort(b.byBone.begin(), b.byBone.end());
    bindings_.push_back(std::move(b));
    // Room for a blend's sums, so that the first blend of two clips (a soldier turning to shoot
    // mid-mission) does not allocate them.
    tSums.reserve(bones_.size());
    roomForWalk();
    return static_cast<int>(bindings_.size()) - 1;
}

namespace {
int treeSize(const Transform& t) {
    int n = 1;
    for (int i = 0; i < t.childCount(); ++i) n += treeSize(*t.child(i));
    return n;
}
}  // namespace

void PoseBlender::roomForWalk() {
    const Transform* root = root_.get();
    if (!root) return;
    // Every transform of the tree and the list's end, with as much again for what is hung
    // below it later (a gun's flashes and cases under its muzzle).
    const size_t need = static_cast<size_t>(treeSize(*root)) + 1;
    if (passed_.capacity() >= need) return;
    dropHint();  // the root's hint points into the list, which moves now
    passed_.reserve(2 * need + 8);
}

void PoseBlender::rebind() {
    for (size_t i = 0; i < links_.size(); ++i) {
        links_[i].t.reset();
        links_[i].missing = false;
        resolve(i);
    }
    checkedAt_ = Object::deathCount();
}

Transform* PoseBlender::lookUp(const std::string& path) const {
    Transform* root = root_.get();
    if (!root) return nullptr;
    return path.empty() ? root : root->find(path);
}

void PoseBlender::resolve(size_t bone) {
    Link& l = links_[bone];
    Transform* t = l.t.get();
    if (!t && !l.missing) {
        // Destroyed (or never bound): one look-up by path; a miss is remembered.
        t = lookUp(l.path);
        l.t = Ref<Transform>(t);
        l.missing = t == nullptr;
    }
    bones_[bone] = t;
}

void PoseBlender::check() {
    const uint64_t deaths = Object::deathCount();
    if (deaths == checkedAt_) return;
    checkedAt_ = deaths;
    for (size_t i = 0; i < links_.size(); ++i) resolve(i);
}

void PoseBlender::begin() {
    check();
    // The bones (and what hangs below them) arrive while the clips are sampled.
    warm(1);
    added_ = 0;
}

namespace {

// One clip's channels of a track, weighted, into a bone's sums.
void accumulate(Sum& b, const BoneTrack& tr, float clipTime, float weight) {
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

// The local values a bone's sums stand for, ready for Transform::poseLocal.
struct Local {
    Vec3 pos{}, scale{};
    Quat rot{};
    bool hasPos = false, hasRot = false, hasScale = false;
    bool rotSet = false;  // rot is already what Transform::poseLocal would normalise it to
    bool any() const { return hasPos || hasRot || hasScale; }
    void pose(Transform& t) const {
        t.poseLocal(hasPos ? &pos : nullptr, hasRot ? &rot : nullptr, hasScale ? &scale : nullptr, rotSet);
    }
};

Local finish(const Sum& b) {
    Local l;
    l.hasPos = b.wPos > 0;
    l.hasRot = b.wRot > 0;
    l.hasScale = b.wScale > 0;
    if (l.hasPos) l.pos = b.pos / b.wPos;
    if (l.hasRot) l.rot = b.rot.normalized();
    if (l.hasScale) l.scale = b.scale / b.wScale;
    return l;
}

// The last few single clips posed on this thread: a clip (by its keys' version), the time and
// weight it was sampled at, and what each of its tracks made.
struct Posed {
    uint64_t keys = 0;
    float time = 0, weight = 0;
    std::vector<Local> tracks;
};
constexpr size_t kPosedKept = 8;
struct PosedList {
    PosedList() {
        // Room for any clip of the game's, so that a clip first posed in mid-mission allocates
        // nothing.
        for (Posed& p : slots) p.tracks.reserve(32);
    }
    Posed slots[kPosedKept];
    size_t next = 0;  // the slot made next (the oldest)
};
thread_local PosedList tPosed;

const std::vector<Local>& posedTracks(const AnimationClip& clip, float clipTime, float weight) {
    const uint64_t keys = clip.keysVersion();
    for (const Posed& p : tPosed.slots)
        if (p.keys == keys && p.time == clipTime && p.weight == weight) return p.tracks;
    Posed& p = tPosed.slots[tPosed.next];
    tPosed.next = (tPosed.next + 1) % kPosedKept;
    const auto& tracks = clip.tracks();
    p.keys = keys;
    p.time = clipTime;
    p.weight = weight;
    p.tracks.resize(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        Sum b;
        accumulate(b, tracks[i], clipTime, weight);
        Local& l = p.tracks[i] = finish(b);
        // Normalised again here, once, as each transform posed with it would.
        if (l.hasRot) l.rot = l.rot.normalized();
        l.rotSet = true;
    }
    return p.tracks;
}

}  // namespace

void PoseBlender::add(int binding, float clipTime, float weight) {
    if (binding < 0 || weight <= 0.f) return;
    if (added_++ == 0) {
        pendingBinding_ = binding;
        pendingTime_ = clipTime;
        pendingWeight_ = weight;
        return;
    }
    if (added_ == 2) sumPending();
    if (tSums.size() < bones_.size()) tSums.resize(bones_.size());  // bound since begin()
    sumInto(binding, clipTime, weight);
}

void PoseBlender::sumPending() {
    tSums.assign(bones_.size(), Sum{});
    sumInto(pendingBinding_, pendingTime_, pendingWeight_);
}

void PoseBlender::sumInto(int binding, float clipTime, float weight) const {
    const Binding& bd = bindings_[static_cast<size_t>(binding)];
    const auto& tracks = bd.clip->tracks();
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const size_t bone = static_cast<size_t>(bd.boneOfTrack[ti]);
        if (bones_[bone]) accumulate(tSums[bone], tracks[ti], clipTime, weight);
    }
}

bool PoseBlender::applyOne() {
    if (static_cast<size_t>(pendingBinding_) >= bindings_.size()) return false;
    const Binding& bd = bindings_[static_cast<size_t>(pendingBinding_)];
    const std::vector<Local>& locals = posedTracks(*bd.clip, pendingTime_, pendingWeight_);
    bool posed = false;
    for (const auto& [bone, track] : bd.byBone) {
        Transform* t = bones_[static_cast<size_t>(bone)];
        const Local& l = locals[static_cast<size_t>(track)];
        if (!t || !l.any()) continue;
        l.pose(*t);
        posed = true;
    }
    return posed;
}

void PoseBlender::apply() {
    bool posed = false;
    if (added_ == 1) {
        posed = applyOne();
    } else if (added_ > 1) {
        const size_t n = std::min(tSums.size(), bones_.size());
        for (size_t i = 0; i < n; ++i) {
            const Local l = finish(tSums[i]);
            Transform* t = bones_[i];
            if (!t || !l.any()) continue;
            l.pose(*t);
            posed = true;
        }
    }
    added_ = 0;
    if (!posed) return;
    // One walk down the tree makes every world matrix below the root that the pose changed,
    // while the bones are in the cache: the hit zones' physics and the renderer then find them
    // made. The transforms it passes are asked for ahead next frame.
    Transform* root = root_.get();
    if (root != hinted_ || (hinted_ && !hintedLife_->alive)) dropHint();
    passed_.clear();
    if (root) {
        if (!hinted_) {
            hinted_ = root;
            hintedLife_ = root->lifeToken();
        }
        root->setTreeHint(nullptr);  // passed_ may move while it grows
        root->refreshBelow(&passed_);
        passed_.push_back(nullptr);  // the end of the root's tree hint
        root->setTreeHint(passed_.data());
    }
    for (Transform* t : bones_)
        if (t) t->finishPose();
}

void PoseBlender::warm(int stage) const {
    if (stage == 2) {
        __builtin_prefetch(bones_.data());
        __builtin_prefetch(passed_.data());
    } else if (stage == 1) {
        // What the last pose's walk passed: only asked for, never read, so a transform
        // destroyed since costs nothing.
        if (!passed_.empty()) {
            for (const Transform* t : passed_)
                if (t) Transform::prefetchForWalk(t);
        } else {
            for (const Transform* t : bones_)
                if (t) Transform::prefetchForWalk(t);
        }
    }
}

int PoseBlender::boundBoneCount() const {
    int n = 0;
    for (const Link& l : links_) n += l.t ? 1 : 0;
    return n;
}

}  // namespace mk
