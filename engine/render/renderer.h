#pragma once
/// The renderer: an EngineSystem that draws every enabled Camera by depth, then the 2D draws of
/// the frame (UI canvas, immediate-mode GUI) on top, then presents.
///
/// Frame order within the engine's render phase (systems run by ascending order()):
///   kRenderOrderScene    Renderer::render: each enabled camera in ascending depth — clear as
///                        its clear flags say, draw the renderers on its culling layers (opaque
///                        sorted by material and mesh, identical meshes instanced; transparent
///                        back to front), then lines, then the live particles of every
///                        ParticleSystem (soft round billboards facing the camera).
///   kRenderOrderUi       (suggested) the UI canvas adds its draws to ui(), then the UI system
///                        calls Engine::runGuiPass so onGUI code adds its draws after it.
///   kRenderOrderPresent  flushes ui() over the 3D image, takes a pending screenshot, swaps.
///
/// With a GL platform (SdlPlatform) it draws with OpenGL 3.3 core; without one it is headless:
/// no GL call at all, cameras and their math still work, the 2D list is kept for tests.
/// Reach it with `Renderer::of(engine)` (adds a headless renderer if the app installed none).
/// Main thread only.

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer2d.h"

namespace mk {

class Camera;
class Mesh;
class Platform;
class Texture;
class GlDevice;
class GlProgram;
class PartGroup;

inline constexpr int kRenderOrderScene = 100;
inline constexpr int kRenderOrderUi = 200;
inline constexpr int kRenderOrderPresent = 1000;

/// Figures of the last rendered frame.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;     ///< GL draw calls for meshes (instanced batches count once)
    long long triangles = 0;  ///< mesh triangles those calls drew (all cameras, shadow pass excluded)
    int objects = 0;       ///< mesh renderers drawn (all cameras, shadow pass excluded)
    int shadowCasters = 0;    ///< mesh renderers drawn into the sun's shadow map
    int shadowDrawCalls = 0;  ///< GL draw calls of the shadow pass
    /// Mesh draws with a lean variant of the mesh program (without the shadow map or the spot
    /// lights, which could not change their pixels; see setLeanDraws).
    int leanDraws = 0;
    int particles = 0;     ///< billboards drawn (all cameras)
    int triangles2D = 0;
    double submitMs = 0;   ///< CPU time spent in render() for the 3D cameras (all of it)
    double gatherMs = 0;   ///< of which: culling, sorting and batching (no GL calls)
    /// CPU time of the main thread in render(): submit work without waits for the GPU (with a
    /// software renderer it includes the driver's vertex work on this thread).
    double submitCpuMs = 0;
};

class Renderer : public EngineSystem {
public:
    /// Use install(); a renderer drawing through the GL context of platform (or headless when
    /// the platform has none). On a shader or GL failure `ok()` is false, `error()` holds one
    /// clear line for the owner to report, and the renderer draws nothing. Only the 2D program
    /// is compiled here; the 3D passes' programs are compiled at their first use, at the latest
    /// in the frame after the first one presented, so a broken one turns ok() false then (the
    /// app checks after every frame).
    explicit Renderer(Platform& platform);
    ~Renderer() override;

    /// Adds a renderer drawing through platform, and its present step, to engine. Returns it.
    static Renderer& install(Engine& engine, Platform& platform);
    /// The engine's renderer; installs one on Platform::of(engine) when there is none.
    static Renderer& of(Engine& engine);
    /// The current engine's renderer, or nullptr.
    static Renderer* current();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool headless() const { return device_ == nullptr; }

    /// The 2D draw list of this frame (see Renderer2D for the order rules).
    Renderer2D& ui() { return ui_; }
    /// The live cameras, renderers, lights and lines.
    RenderWorld& world() { return world_; }
    /// Ambient light, fog and sky.
    RenderSettings& settings() { return settings_; }
    const RenderStats& stats() const { return stats_; }

    /// Batching of identical meshes (instancing). On by default; the benchmark turns it off.
    void setBatching(bool on) { batching_ = on; }
    bool batching() const { return batching_; }
    /// Part groups (a model's rigid parts in one draw, see PartGroup). On by default; off, every
    /// part draws alone (the benchmark and tests compare the two).
    void setPartGroups(bool on);
    bool partGroups() const { return partGroups_; }
    /// Drawing only what can change a pixel: each mesh draw with the mesh program's variant
    /// that leaves out the sun's shadow map where the map cannot reach the draw and the spot
    /// lights when there are none, and a camera's sky behind the opaque meshes (drawn after
    /// them, only where they left the far plane). On by default; off, every draw takes the whole
    /// program and the sky is drawn first, the picture to compare with (tests, the benchmark).
    void setLeanDraws(bool on) { leanDraws_ = on; }
    /// The sun's shadows (the player's graphics choice; scenes keep their own shadow settings).
    /// Off: no shadow pass at all and nothing receives a shadow.
    void setShadowsEnabled(bool on) { shadows_ = on; }
    bool shadowsEnabled() const { return shadows_; }
    /// The 3D cameras draw at this fraction of the window's pixels (0.5..1), stretched to the
    /// window at the end of the scene pass; the 2D UI keeps the full resolution.
    void setResolutionScale(float s);
    float resolutionScale() const { return resolutionScale_; }

    /// Work done ahead, so that the first frame of a scene does not pay for it (the splash does
    /// this for the menu behind it). Main thread. queuePrepare keeps a mesh or a texture until
    /// prepareSome uploads it; prepareSome first draws with every shader program once, in each
    /// state a frame draws it in but where nothing reaches a pixel, so the driver builds the
    /// program's code for those states now rather than during the first frame that needs it.
    /// prepareSome returns after about budgetMs (one step at least) and is true once everything
    /// asked for is done. Headless: nothing to do, true at once. What is prepared draws exactly
    /// as it would have; a changed mesh or texture uploads again when drawn.
    void queuePrepare(std::shared_ptr<const Mesh> mesh);
    void queuePrepare(std::shared_ptr<const Texture> texture);
    bool prepareSome(double budgetMs);
    /// Meshes and textures prepareSome has uploaded, and whether the programs were drawn with.
    int preparedCount() const { return preparedCount_; }
    bool shadersWarm() const { return shadersWarm_; }
    /// Whether the 3D passes' programs are compiled yet (see the constructor).
    bool sceneProgramsReady() const;

    /// Writes the next presented frame to a PNG file (at the end of this frame's render phase).
    void requestScreenshot(std::filesystem::path file) { screenshotPath_ = std::move(file); }
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    /// Screenshots that could not be taken or written (bad path, headless) since the start.
    int screenshotFailures() const { return screenshotFailures_; }
    /// Reads the current back buffer now into a PNG. Returns false (and logs) when headless or
    /// the file cannot be written.
    bool writeScreenshot(const std::filesystem::path& file);
    /// Reads the back buffer as RGBA8, top row first (empty when headless).
    std::vector<uint8_t> readPixels(int& width, int& height);
    /// Keeps a copy of the next presented frame (3D and 2D, just before the swap) for tests:
    /// read it with captured().
    void requestCapture() { captureRequested_ = true; }
    const std::vector<uint8_t>& captured(int& width, int& height) const {
        width = captureWidth_;
        height = captureHeight_;
        return capture_;
    }

    int order() const override { return kRenderOrderScene; }
    void beginFrame(Engine&) override;
    void render(Engine&) override;
    void sceneChanged(Engine&) override;

    /// Flushes ui() and presents (the present step's system calls it; public for tests that
    /// drive the renderer without a frame).
    void present(Engine&);

private:
    struct Frame;  // per-frame scratch (renderer.cpp)
    void prepareList();
    void renderShadowMap(Camera& viewer);
    void renderCamera(Engine& engine, Camera& camera);
    void drawSky(Camera& camera);
    void drawMeshes(Camera& camera, bool sky);
    void drawStream(Camera& camera, bool round);
    void drawLines(Camera& camera);
    void drawParticles(Engine& engine, Camera& camera);
    void flush2D();
    void setFrameUniforms(Camera& camera);
    void setMeshUniforms(GlProgram& p, Camera& camera, const float* pos, const float* dir, const float* col,
                         const float* par);
    void setFogUniforms(GlProgram& p, Vec3 cameraPos);
    int spotCount() const;
    void setParts(GlProgram& prog, const PartGroup* group, int& cur, bool tints);
    bool warmUpShaders();
    bool scenePrograms();

    Platform& platform_;
    std::unique_ptr<GlDevice> device_;
    std::unique_ptr<Frame> frame_;
    RenderWorld world_;
    Renderer2D ui_;
    RenderSettings settings_;
    RenderStats stats_;
    bool batching_ = true;
    bool partGroups_ = true;
    bool leanDraws_ = true;
    bool shadows_ = true;
    float resolutionScale_ = 1.f;
    float viewScale_ = 1.f;  // the scale of the scene pass being drawn
    bool ownsContextMark_ = false;
    std::filesystem::path screenshotPath_;
    int screenshotFailures_ = 0;
    bool captureRequested_ = false;
    std::vector<uint8_t> capture_;
    int captureWidth_ = 0, captureHeight_ = 0;
    std::string error_;
    std::deque<std::shared_ptr<const Mesh>> prepMeshes_;
    std::deque<std::shared_ptr<const Texture>> prepTextures_;
    int preparedCount_ = 0;
    bool shadersWarm_ = false;
    int warmStep_ = 0;
    long long presented_ = 0;
};

}  // namespace mk
