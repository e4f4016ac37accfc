/*
 * Hides an object at creation and sways another around the pose captured in start. Each update
 * rewrites that local pose from the clock, overriding other changes to it.
 */
#include "game/utility/scene_helpers.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace mk {

void HideAfterCreation::awake() { gameObject().setActive(false); }

void CameraDrift::start() {
    startEuler_ = transform().localEulerAngles();
    startPosition_ = transform().localPosition();
}

void CameraDrift::update() {
    clock_ += gameObject().engine().time().unscaledDeltaTime();
    // With a period of 60, the yaw peaks at 15 s; zero or less holds the starting pose.
    const double phase = period > 0 ? clock_ / period * 2.0 * kPi : 0.0;
    const float swing = static_cast<float>(std::sin(phase));
    transform().setLocalEulerAngles({startEuler_.x, startEuler_.y + yawRange * swing, startEuler_.z});
    transform().setLocalPosition(startPosition_ + Vec3{0, bob * static_cast<float>(std::sin(phase * 2.0)), 0});
}

}  // namespace mk
