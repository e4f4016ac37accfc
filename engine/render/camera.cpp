/*
 * Registers cameras with the engine's RenderWorld and converts points between world, viewport and
 * screen. The lifecycle hooks report waking, enabling, disabling and destruction, and main picks
 * from the list kept there. The view and projection are worked out from the transform and the
 * public fields at each call, so a changed field takes effect at once. Screen positions are
 * bottom-left pixels, as in Input, and all of them go through pixelRect.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/render/render_world.h"

namespace mk {

// The first camera tagged MainCamera wins, in list order; failing that the first in the list, and
// null without an engine or cameras.
Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    const auto& cams = RenderWorld::of(*e).cameras();
    for (Camera* c : cams)
        if (c->gameObject().compareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

std::vector<Camera*> Camera::allCameras() {
    Engine* e = Engine::currentOrNull();
    if (!e) return {};
    return RenderWorld::of(*e).cameras();
}

void Camera::awake() { RenderWorld::of(gameObject().engine()).woke(*this); }

void Camera::onDestroy() { RenderWorld::of(gameObject().engine()).gone(*this); }

void Camera::onEnable() {
    // Zero means no serial yet. It is drawn once, so disabling and enabling again keeps the same
    // number.
    if (!serial_) serial_ = RenderWorld::of(gameObject().engine()).nextCameraSerial();
    RenderWorld::of(gameObject().engine()).add(*this);
}

void Camera::onDisable() { RenderWorld::of(gameObject().engine()).remove(*this); }

// A rect with x 0.5 and width 1 on a 1280-pixel screen is cut to width 0.5, giving x 640 and width
// 640.
Rect Camera::pixelRect() const {
    const Input& in = Platform::of(gameObject().engine()).input();
    const float w = static_cast<float>(in.screenWidth()), h = static_cast<float>(in.screenHeight());
    // The viewport is clipped to the screen, as a GL viewport would be.
    Rect r = Rect::intersect(rect, Rect::unit());
    return {r.x * w, r.y * h, r.width * w, r.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty viewport gives 1 instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.f;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Rigid inverse: rotation transposed, translation rotated back. Scale is ignored.
    Mat4 rot = Mat4::rotation(t.rotation().inverse());
    return rot * Mat4::translation(-t.position());
}

Mat4 Camera::projectionMatrix() const {
    // These limits keep the matrix finite for odd field values: near stays above zero, far stays
    // beyond near, and the angle stays short of 180 degrees, where the tangent blows up.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    float fov = std::clamp(fieldOfView, 1e-2f, 179.f);
    return Mat4::perspective(fov, aspect(), n, f);
}

// Unprojects the same point on the near and far planes, with viewport 0..1 mapped to -1..1, so the
// centre (0.5, 0.5) becomes (0, 0). The ray starts on the near plane, not at the camera's
// position.
Ray Camera::viewportPointToRay(Vec2 v) const {
    Mat4 inv = viewProjectionMatrix().inverse();
    Vec3 ndcNear{v.x * 2.f - 1.f, v.y * 2.f - 1.f, -1.f};
    Vec3 ndcFar{ndcNear.x, ndcNear.y, 1.f};
    Vec3 a = inv.projectPoint(ndcNear), b = inv.projectPoint(ndcFar);
    return Ray(a, b - a);
}

Ray Camera::screenPointToRay(Vec2 s) const {
    Rect r = pixelRect();
    return viewportPointToRay({(s.x - r.x) / std::max(r.width, 1.f), (s.y - r.y) / std::max(r.height, 1.f)});
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec3 cam = worldToCameraMatrix().transformPoint(world);
    Vec4 clip = projectionMatrix() * Vec4(cam, 1.f);
    // Divide by |w| so points behind the camera keep a sensible (mirrored) x/y.
    float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    // z is the camera-space depth rather than the clip depth, which is what screenToWorldPoint
    // expects back.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, cam.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = worldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
    Rect r = pixelRect();
    float vx = (s.x - r.x) / std::max(r.width, 1.f), vy = (s.y - r.y) / std::max(r.height, 1.f);
    // Camera-space point at depth z on the ray through the pixel.
    float tanHalf = std::tan(std::clamp(fieldOfView, 1e-2f, 179.f) * kDeg2Rad * 0.5f);
    // Depth is measured along the camera's forward axis, not along the ray. With a 90 degree field
    // of view tanHalf is 1, so at aspect 2 and depth 10 the right edge (vx 1) lies at x 20.
    Vec3 cam{(vx * 2.f - 1.f) * tanHalf * aspect() * s.z, (vy * 2.f - 1.f) * tanHalf * s.z, s.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * cam;
}

}  // namespace mk
