// Data names of the rendering components: cameras, lights, meshes, lines.

#include "engine/data/components.h"
#include "engine/data/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace mk {

// Names the asset kinds and enums first, then the component types whose fields use them, such as
// Camera::clearFlags and Light::type.
void registerRenderComponents() {
    AssetRegistry::global().setKindName<Mesh>("mesh");
    AssetRegistry::global().setKindName<Material>("material");
    // These numbers must match the enum's values: "Depth" is stored as 2, for example.
    registerEnum<CameraClearFlags>("CameraClearFlags", {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}});
    registerEnum<LightType>("LightType", {{"Directional", 0}, {"Spot", 1}, {"Point", 2}});
    // cullingMask is an unsigned bit mask but is exposed as int. The cast keeps all 32 bits, so -1
    // in data becomes 0xFFFFFFFF, every bit set, and reads back as -1.
    registerType<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .property<int>("cullingMask", [](const Camera& c) { return static_cast<int>(c.cullingMask); },
                       [](Camera& c, int m) { c.cullingMask = static_cast<uint32_t>(m); });
    // All plain members, so each value is stored without a setter call. type takes the names of
    // LightType above, for example "Spot" for 1.
    registerType<Light>("Light")
        .field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
    registerType<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::mesh);
    // material hands over a shared_ptr, so several renderers can hold the same Material object.
    // color has its own setter and is a separate name from the material.
    registerType<MeshRenderer>("MeshRenderer")
        .property<std::shared_ptr<Material>>(
            "material", [](const MeshRenderer& r) { return r.sharedMaterial(); },
            [](MeshRenderer& r, std::shared_ptr<Material> m) { r.setSharedMaterial(std::move(m)); })
        .property<Color>("color", [](const MeshRenderer& r) { return r.color(); }, [](MeshRenderer& r, Color c) { r.setColor(c); })
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
    // Only these three names can be set from data; anything else on the component has to be set by
    // code.
    registerType<LineRenderer>("LineRenderer")
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth);
}

}  // namespace mk
