#pragma once
/// A camera component: what part of the world is drawn, into which part of the screen, and how
/// the screen maps back into the world.
///
/// Cameras draw in ascending `depth`; each clears as its clear flags say, so a world camera
/// (sky), a gun-model camera on top (depth only) and the UI over both compose one image. A
/// camera draws the renderers whose object layer is in its `cullingMask`.
///
/// Screen points are pixels with the origin at the BOTTOM-LEFT of the screen (as Input);
/// the z of a screen point is the distance in metres along the camera's forward axis. All the
/// math works headless (the screen size then comes from the headless platform).
/// Main thread only.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace mk {

enum class CameraClearFlags : uint8_t {
    Skybox,      ///< the sky gradient of RenderSettings, and depth
    SolidColor,  ///< backgroundColor, and depth
    Depth,       ///< depth only: draws over what earlier cameras drew
    Nothing,     ///< keeps colour and depth
};

class Camera : public Component {
public:
    float fieldOfView = 60.f;    ///< vertical, degrees
    float nearClipPlane = 0.3f;  ///< metres
    float farClipPlane = 1000.f; ///< metres
    float depth = 0.f;           ///< draw order: lower first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    uint32_t cullingMask = 0xffffffffu;  ///< bit per layer
    Rect rect{0, 0, 1, 1};               ///< viewport, normalised screen coordinates

    /// The enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
    static Camera* main();
    /// Enabled cameras of the current engine in draw order (ascending depth, then creation).
    static std::vector<Camera*> allCameras();

    /// Viewport in pixels.
    Rect pixelRect() const;
    float aspect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }

    /// World to camera space (camera at the origin looking down +Z, scale ignored).
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    /// projection × view.
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    /// The ray from the camera through a screen point (pixels, bottom-left origin); it starts
    /// on the near plane.
    Ray screenPointToRay(Vec2 screen) const;
    Ray screenPointToRay(Vec3 screen) const { return screenPointToRay(Vec2{screen.x, screen.y}); }
    /// Ray through a point of the viewport in 0..1 coordinates.
    Ray viewportPointToRay(Vec2 viewport) const;
    /// World point to (pixel x, pixel y, metres in front of the camera). Points behind the
    /// camera get a negative z.
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// Screen point (pixels, z = metres in front of the camera) back into the world.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToViewportPoint(Vec3 world) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Camera"; }

    /// Creation order stamp used to keep equal depths stable (set when first enabled).
    uint64_t serial() const { return serial_; }

private:
    uint64_t serial_ = 0;
};

}  // namespace mk
