// Default clips of the soldier skeleton (declared in soldier_model.h): keyframed local
// rotations of the bones, in degrees from the rest pose.
#include <cmath>
#include <map>
#include <mutex>

#include "game/assets/soldier_model.h"

namespace mk::game {

namespace {

// One pose per key: bone name → Euler degrees (x, y, z).
struct BoneKey {
    std::string_view bone;
    Vec3 euler;
};

void key(AnimationClip& c, float t, std::initializer_list<BoneKey> keys) {
    for (const BoneKey& k : keys) c.addEulerKey(bonePath(k.bone), t, k.euler);
}

// A gait cycle: legs and arms swing in opposition, knees bend on the passing leg.
std::shared_ptr<AnimationClip> gait(const char* name, float period, float thigh, float knee, float arm, float elbow,
                                    float lean, float bob) {
    auto c = std::make_shared<AnimationClip>(name, WrapMode::Loop);
    const int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        float ph = static_cast<float>(i) / steps;  // 0..1 over the cycle
        float t = ph * period;
        float s = std::sin(ph * 2.f * kPi);
        // The knee bends most while the leg swings forward (the second half of its back swing).
        float kneeL = knee * std::max(0.f, std::sin(ph * 2.f * kPi + 0.6f)) + knee * 0.15f;
        float kneeR = knee * std::max(0.f, std::sin(ph * 2.f * kPi + kPi + 0.6f)) + knee * 0.15f;
        key(*c, t, {
            {"Hips", {0, s * 4.f, 0}},
            {"Spine", {lean * 0.5f, -s * 4.f, 0}},
            {"Chest", {lean * 0.5f, -s * 5.f, 0}},
            {"Head", {-lean * 0.7f, s * 3.f, 0}},
            {"LeftUpperLeg", {-thigh * s, 0, 0}},
            {"RightUpperLeg", {thigh * s, 0, 0}},
            {"LeftLowerLeg", {kneeL, 0, 0}},
            {"RightLowerLeg", {kneeR, 0, 0}},
            {"LeftFoot", {-kneeL * 0.3f + thigh * s * 0.3f, 0, 0}},
            {"RightFoot", {-kneeR * 0.3f - thigh * s * 0.3f, 0, 0}},
            {"LeftUpperArm", {arm * s - lean * 0.3f, 0, -6}},
            {"RightUpperArm", {-arm * s - lean * 0.3f, 0, 6}},
            {"LeftLowerArm", {-elbow - std::max(0.f, -s) * 10.f, 0, 0}},
            {"RightLowerArm", {-elbow - std::max(0.f, s) * 10.f, 0, 0}},
        });
        // Two steps per cycle: the body rises twice.
        c->addPositionKey("Hips", t, {0, 0.98f - bob * (1.f - std::fabs(std::cos(ph * 2.f * kPi))) , 0});
    }
    c->setLength(period);
    return c;
}

std::shared_ptr<AnimationClip> idle() {
    auto c = std::make_shared<AnimationClip>("Idle", WrapMode::Loop);
    // Breathing and a slow weight shift; the rifle hand rests low and forward.
    for (int i = 0; i <= 4; ++i) {
        float ph = static_cast<float>(i) / 4.f, t = ph * 3.f, s = std::sin(ph * 2.f * kPi);
        key(*c, t, {
            {"Hips", {0, 0, s * 1.5f}},
            {"Spine", {1.5f + s * 1.f, 0, -s * 1.f}},
            {"Chest", {s * 1.5f, 0, 0}},
            {"Head", {2.f, s * 6.f, 0}},
            {"LeftUpperLeg", {0, 0, -s * 1.5f - 2.f}},
            {"RightUpperLeg", {0, 0, -s * 1.5f + 2.f}},
            {"LeftLowerLeg", {3, 0, 0}},
            {"RightLowerLeg", {3, 0, 0}},
            {"LeftUpperArm", {-25.f - s * 2.f, 0, 12}},
            {"LeftLowerArm", {-60, 0, 0}},
            {"RightUpperArm", {-15.f - s * 2.f, 0, 6}},
            {"RightLowerArm", {-55, 0, 0}},
        });
    }
    return c;
}

std::shared_ptr<AnimationClip> shootStraight() {
    auto c = std::make_shared<AnimationClip>("ShootStraight", WrapMode::Loop);
    // The standing aim: the rifle hand at the cheek level pointing forward, the left hand out
    // under the handguard, the head down on the stock. A small kick a tenth into the loop.
    auto pose = [&](float t, float kick) {
        key(*c, t, {
            {"Hips", {0, 20, 0}},
            {"Spine", {-kick * 0.3f, -8, 0}},
            {"Chest", {-kick, -10, 0}},
            {"Head", {8, -4, 5}},
            {"LeftUpperLeg", {-10, -15, -4}},
            {"RightUpperLeg", {8, -15, 4}},
            {"LeftLowerLeg", {10, 0, 0}},
            {"RightLowerLeg", {6, 0, 0}},
            // Arm angles solved for the rifle's line (WeaponAttach) to run straight ahead at
            // cheek height with the left hand under the handguard.
            {"RightUpperArm", {-42, 64, -12}},
            {"RightLowerArm", {-121, -83, -17}},
            {"RightHand", {21, 57, 65}},
            {"LeftUpperArm", {-19, 101, -58}},
            {"LeftLowerArm", {29, -181, 16}},
        });
    };
    pose(0.f, 0.f);
    pose(0.06f, 7.f);
    pose(0.3f, 0.f);
    pose(1.2f, 0.f);
    return c;
}

}  // namespace

ClipPtr soldierClip(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, ClipPtr, std::less<>> clips;
    std::lock_guard lock(mutex);
    if (clips.empty()) {
        clips["Idle"] = idle();
        clips["Walk"] = gait("Walk", 1.1f, 24.f, 35.f, 16.f, 12.f, 3.f, 0.03f);
        clips["Run"] = gait("Run", 0.7f, 42.f, 80.f, 38.f, 70.f, 14.f, 0.06f);
        clips["ShootStraight"] = shootStraight();
    }
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

}  // namespace mk::game
