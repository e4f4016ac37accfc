#pragma once
/// What the renderer draws: the live cameras, mesh renderers, lights and line renderers of one
/// engine. Components add themselves when they become live (onEnable) and leave when they stop
/// (onDisable), so the renderer never walks the scene tree. Owned by the Renderer
/// (`Renderer::of(engine).world()`). Main thread only.

#include <cstdint>
#include <vector>

namespace mk {

class Camera;
class MeshRenderer;
class Light;
class LineRenderer;
class PartGroup;
class Engine;

class RenderWorld {
public:
    static RenderWorld& of(Engine& engine);

    void add(Camera& c);
    void remove(Camera& c);
    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(Light& l);
    void remove(Light& l);
    void add(LineRenderer& l);
    void remove(LineRenderer& l);
    void add(PartGroup& g);
    void remove(PartGroup& g);

    /// Cameras in draw order (ascending depth, then the order they were first enabled).
    const std::vector<Camera*>& cameras();
    /// Every camera that woke and is not destroyed, switched on or off, active or not (a
    /// camera that takes the screen over switches the others off without walking the scene).
    const std::vector<Camera*>& everyCamera() const { return everyCamera_; }
    void woke(Camera& c) { everyCamera_.push_back(&c); }
    void gone(Camera& c);
    const std::vector<MeshRenderer*>& meshRenderers() const { return renderers_; }
    /// Mesh renderers in batching order (the renderer reorders it when keys change).
    std::vector<MeshRenderer*>& meshRenderersForSorting() { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<LineRenderer*>& lineRenderers() const { return lines_; }
    /// Live part groups (each draws its parts in one call).
    const std::vector<PartGroup*>& partGroups() const { return groups_; }

    /// Set when the renderer list changed (the renderer re-sorts it before drawing).
    bool renderersDirty = true;
    /// Set when a part group, or a mesh renderer at or below one, came or went (the groups
    /// gather their parts again before drawing).
    bool groupsDirty = true;
    uint64_t nextCameraSerial() { return ++cameraSerial_; }

private:
    std::vector<Camera*> cameras_;
    std::vector<Camera*> everyCamera_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<LineRenderer*> lines_;
    std::vector<PartGroup*> groups_;
    uint64_t cameraSerial_ = 0;
};

}  // namespace mk
