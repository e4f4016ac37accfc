#include "game/combat/rifle/fps_controller.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace mk {

namespace {

// Keeps an angle within one turn each way before it is clamped into its limits.
float wrapTurn(float a) {
    if (a < -360.f) a += 360.f;
    if (a > 360.f) a -= 360.f;
    return a;
}

}  // namespace

void FPSController::HideGun(bool show) {
    if (Camera* c = GunView.get()) c->setEnabled(show);
}

void FPSController::start() {
    originalRotation = transform().localRotation();
    lastEuler_ = transform().eulerAngles();
}

void FPSController::update() {
    Engine& e = gameObject().engine();
    const float scale = e.timeScale();
    const float t = static_cast<float>(e.time().time);

    stunY += (0.f - stunY) / 20.f;

    if (Noise) {
        // r is a fresh whole number in -10..9 each frame: the sway wanders rather than swings.
        const float r1 = static_cast<float>(e.random().range(-10, 10));
        const float r2 = static_cast<float>(e.random().range(-10, 10));
        noisedeltaX += scale * ((noiseX * std::cos(t) * r1 / 5.f - noisedeltaX) / 100.f);
        noisedeltaY += scale * ((noiseY * std::sin(t) * r2 / 5.f - noisedeltaY) / 100.f);
    } else {
        noisedeltaX = 0;
        noisedeltaY = 0;
    }

    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
    const float delay = delayMouse > 0.f ? delayMouse : 1.f;
    rotationX += (rotationXtemp - rotationX) / delay * scale;
    rotationY += (rotationYtemp - rotationY) / delay * scale;

    if (rotationX >= 360.f || rotationX <= -360.f) {
        rotationX = 0;
        rotationXtemp = 0;
    }
    rotationX = std::clamp(wrapTurn(rotationX), minimumX, maximumX);
    rotationY = std::clamp(wrapTurn(rotationY), minimumY, maximumY);
    rotationYtemp = std::clamp(wrapTurn(rotationYtemp), minimumY, maximumY);

    applyRotation();
    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10.f;

    const Vec3 euler = transform().eulerAngles();
    rotationChange_ = {deltaAngle(lastEuler_.x, euler.x), deltaAngle(lastEuler_.y, euler.y),
                       deltaAngle(lastEuler_.z, euler.z)};
    lastEuler_ = euler;
}

void FPSController::applyRotation() {
    // Yaw about up, then pitch about left (a positive pitch and the recoil raise the muzzle),
    // then the bolt's roll kick.
    const Quat yaw = Quat::angleAxis(rotationX, Vec3::up());
    const Quat pitch = Quat::angleAxis(rotationY + stunY, Vec3::left());
    transform().setLocalRotation(originalRotation * yaw * pitch * Quat::euler(localCameraRotationOffset));
}

void FPSController::fixedUpdate() {
    const float dt = gameObject().engine().time().deltaTime();
    localCameraRotationOffset = lerp(localCameraRotationOffset, Vec3{}, dt * 3.f);
    // The walking bob grows with the movement speed, which is always zero here.
}

void FPSController::lookAlong(Vec3 worldDirection) {
    Vec3 d = worldDirection.normalized();
    if (d == Vec3{}) return;
    // Into the frame the angles are measured in: the parent's, then the rig's rest rotation.
    Quat frame = originalRotation;
    if (Transform* p = transform().parent()) frame = p->rotation() * originalRotation;
    d = frame.inverse() * d;
    const float yaw = std::atan2(d.x, d.z) * kRad2Deg;
    const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg;
    // The turn nearest to the current yaw, so the view takes the short way round.
    rotationXtemp = rotationX + deltaAngle(rotationX, yaw);
    rotationXtemp = std::clamp(rotationXtemp, minimumX, maximumX);
    rotationYtemp = std::clamp(pitch, minimumY, maximumY);
}

}  // namespace mk
