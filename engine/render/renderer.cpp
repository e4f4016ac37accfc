/*
 * Turns the render world into GL draws, frame by frame. beginFrame empties the 2D list; render
 * refreshes part groups and the sorted renderer list, picks the sun, fills its shadow map and then
 * draws the cameras in depth order; RenderPresent later calls present, which draws the 2D list on
 * top and swaps. The passes share one Frame of scratch: the shadow pass and each camera refill its
 * instances and batches, while the shadow matrix, planes and sun must outlive the shadow pass
 * because the cameras read them. Without a GL device the 3D work is skipped.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <tuple>

#include "engine/anim/anim_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/gl_device.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/part_group.h"

namespace mk {

namespace {

// CPU time of this thread alone, so time spent asleep or blocked does not count. Compared with the
// wall time in submitMs it shows how much of the submit was waiting.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Flushes the frame's 2D draws after every UI system and presents.
class RenderPresent : public EngineSystem {
public:
    explicit RenderPresent(Renderer& r) : r_(r) {}
    int order() const override { return kRenderOrderPresent; }
    void render(Engine& e) override { r_.present(e); }

private:
    // A plain reference, not ownership: install adds both systems to the same engine, and the
    // renderer has to outlive every present call.
    Renderer& r_;
};

// What decides whether two renderers can share one instanced draw.
struct DrawKey {
    bool transparent = false;
    const Texture* texture = nullptr;
    bool lit = true;
    bool doubleSided = false;
    bool receiveShadows = true;
    const Mesh* mesh = nullptr;
    // The order of the fields is the sort order. Opaque sorts before transparent, and mesh comes
    // last, so renderers with the same texture and flags sit together and split into runs by mesh.
    // Textures and meshes compare by address, so the order among them means nothing beyond
    // grouping.
    auto tie() const { return std::tie(transparent, texture, lit, doubleSided, receiveShadows, mesh); }
    bool operator<(const DrawKey& o) const { return tie() < o.tie(); }
    bool operator==(const DrawKey& o) const { return tie() == o.tie(); }
};

// A renderer without a material keeps the defaults: opaque, no texture, lit, single-sided. Two
// renderers may batch only if everything that changes GL state or uniforms between draws is in
// this key; per-object data such as matrix and colour goes in the instance instead.
DrawKey keyOf(const MeshRenderer& r, const Mesh* mesh) {
    DrawKey k;
    k.mesh = mesh;
    k.receiveShadows = r.receiveShadows;
    if (const Material* m = r.sharedMaterial().get()) {
        k.transparent = m->transparent();
        k.texture = m->texture().get();
        k.lit = m->lit();
        k.doubleSided = m->doubleSided();
    }
    return k;
}

// A point p is on the inner side when dot(n, p) + d is zero or more. With n of unit length that
// sum is a distance, which the sphere tests rely on.
struct Plane {
    Vec3 n;
    float d;
};

// The six clip planes of a view-projection matrix (normals point inward).
void frustumPlanes(const Mat4& m, Plane out[6]) {
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside the clip volume when -w <= x, y, z <= w. For x >= -w this gives (r3 + r0)
    // · p >= 0, and the other five follow in the same way. The order is left, right, bottom, top,
    // near, far, and mayBeShadowed depends on those indices.
    Vec4 p[6] = {{r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w},
                 {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
                 {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w},
                 {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
                 {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w},
                 {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w}};
    for (int i = 0; i < 6; ++i) {
        // Scaling by the normal's length turns the plane value into world units, so it can be
        // compared with a radius.
        float len = p[i].xyz().length();
        out[i] = {p[i].xyz() / len, p[i].w / len};
    }
}

// Errs towards drawing: a sphere beyond a corner of the volume can pass all six tests and still be
// off screen, which costs a draw but loses no object.
bool sphereVisible(const Plane planes[6], Vec3 c, float r) {
    for (int i = 0; i < 6; ++i)
        if (dot(planes[i].n, c) + planes[i].d < -r) return false;
    return true;
}

// Whether the sun's shadow map can reach any point of the sphere, given the planes of its
// volume. The mesh shader takes no shadow beside the map or beyond its far end, but does
// before its near end, so that plane does not count. A margin keeps rounding on the safe side.
bool mayBeShadowed(const Plane planes[6], Vec3 c, float r) {
    // The margin grows with the sphere: radius 10 gives 0.01 + 0.01 = 0.02 units.
    const float margin = 0.01f + r * 1e-3f;
    // Index 4, the near plane from frustumPlanes, is the one left out.
    for (int i : {0, 1, 2, 3, 5})
        if (dot(planes[i].n, c) + planes[i].d < -(r + margin)) return false;
    return true;
}

// World bounding sphere of a mesh under a model matrix.
void worldSphere(const Mesh& mesh, const Mat4& model, Vec3& center, float& radius) {
    const MeshBounds& b = mesh.bounds();
    center = model.transformPoint(b.center());
    // The lengths of the matrix columns are the scales along the mesh's own axes. Taking the
    // largest keeps the sphere big enough under uneven scaling: a 2 x 2 x 2 box scaled by (1, 3,
    // 1) has a half diagonal of 1.73 and gets radius 5.2.
    float sx = Vec3{model.m[0], model.m[1], model.m[2]}.length();
    float sy = Vec3{model.m[4], model.m[5], model.m[6]}.length();
    float sz = Vec3{model.m[8], model.m[9], model.m[10]}.length();
    radius = (b.size() * 0.5f).length() * std::max({sx, sy, sz});
}

// Writes 20 floats, 16 for the matrix and 4 for the tint. The divisions and multiplications by 20
// elsewhere convert between float offsets and instance numbers, so they have to change together
// with this layout.
void appendInstance(std::vector<float>& out, const Mat4& model, Color tint) {
    out.insert(out.end(), model.m, model.m + 16);
    out.insert(out.end(), {tint.r, tint.g, tint.b, tint.a});
}

// World bounding sphere around every part of a group (the union of the parts' spheres).
void groupSphere(const PartGroup& g, Vec3& center, float& radius) {
    Vec3 lo{}, hi{};
    for (int i = 0; i < g.partCount(); ++i) {
        const MeshRenderer* r = g.part(i);
        Vec3 c;
        float rad;
        worldSphere(*r->mesh(), r->transform().localToWorld(), c, rad);
        Vec3 a = c - Vec3{rad, rad, rad}, b = c + Vec3{rad, rad, rad};
        // The first part sets the box instead of growing it, otherwise the world origin would be
        // included in every group's bounds.
        lo = i ? minVec(lo, a) : a;
        hi = i ? maxVec(hi, b) : b;
    }
    center = (lo + hi) * 0.5f;
    // The sphere encloses the box around the parts' spheres, so it is looser than needed: a single
    // part of radius 1 gives a half diagonal of 1.73.
    radius = ((hi - lo) * 0.5f).length();
}

void uniformMat(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }
void uniformColor3(GLint loc, Color c, float k = 1.f) { glUniform3f(loc, c.r * k, c.g * k, c.b * k); }

}  // namespace

/// Scratch reused from frame to frame so drawing allocates nothing once warm.
struct Renderer::Frame {
    struct Batch {
        DrawKey key;
        // Both count instances, not floats: a batch with first = 3 starts at float 60 of the
        // instances array.
        size_t first = 0, count = 0;
        const PartGroup* group = nullptr;  // a part group's one draw
        bool shadowed = false;             // some instance may be in the sun's shadow map
    };
    struct Transparent {
        float distSq;
        MeshRenderer* renderer;
        const Mesh* mesh;
        bool shadowed;
    };
    std::vector<float> instances;
    std::vector<Batch> batches;
    std::vector<Transparent> transparent;
    std::vector<StreamVertex> stream;
    // Sized for kMaxParts, and setParts copies without a bounds check, so a group must not hold
    // more parts than that.
    float partMatrices[PartGroup::kMaxParts * 16];
    float partTints[PartGroup::kMaxParts * 4];
    bool hasShadow = false;
    Mat4 lightViewProj;
    Plane shadowPlanes[6];  // the volume the shadow map covers (when hasShadow)
    int spots = 0;          // spot and point lights given to the mesh programs
    size_t opaqueBatches = 0;  // batches before the transparent ones
    Light* sun = nullptr;
    // Set by drawMeshes when it meets keys out of order and cleared by prepareList after the next
    // sort.
    bool needsSort = false;
};

// A platform without GL leaves device_ null, which is the headless mode the other methods test
// for. The context is marked as created before the device is built, and the mark is remembered
// even if init fails, so the destructor can balance it.
Renderer::Renderer(Platform& platform) : platform_(platform), frame_(std::make_unique<Frame>()) {
    if (!platform.hasGL()) return;
    gl::contextCreated();
    ownsContextMark_ = true;
    device_ = std::make_unique<GlDevice>();
    // The owner reports error() (the app prints it as its one line and exits).
    if (!device_->init(error_)) device_.reset();
}

Renderer::~Renderer() {
    // The device goes first, so its GL objects are released while the context still counts as
    // alive.
    device_.reset();
    if (ownsContextMark_) gl::contextDestroyed();
}

// Adds two systems: the renderer itself, and a RenderPresent whose own order value lets other
// systems queue 2D draws between render and present.
Renderer& Renderer::install(Engine& engine, Platform& platform) {
    auto* r = static_cast<Renderer*>(engine.addSystem(std::make_unique<Renderer>(platform)));
    engine.addSystem(std::make_unique<RenderPresent>(*r));
    return *r;
}

Renderer& Renderer::of(Engine& engine) {
    if (Renderer* r = engine.system<Renderer>()) return *r;
    return install(engine, Platform::of(engine));
}

// Unlike of, this does not install a renderer; it returns null when there is no current engine or
// the engine has no renderer yet.
Renderer* Renderer::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<Renderer>() : nullptr;
}

void Renderer::beginFrame(Engine&) {
    // present already clears the list when there is a device. Headless it does not, so this is
    // where the old frame's draws are dropped.
    ui_.clear();
    ui_.setScreenSize(platform_.input().screenWidth(), platform_.input().screenHeight());
}

void Renderer::sceneChanged(Engine&) {
    world_.renderersDirty = true;
    world_.groupsDirty = true;
}

void Renderer::setPartGroups(bool on) {
    // Only marks the groups; they are released or gathered by the next prepareList, and setting
    // the same value again costs nothing.
    if (on != partGroups_) world_.groupsDirty = true;
    partGroups_ = on;
}

void Renderer::prepareList() {
    // Keeping the list in key order makes equal keys neighbours, so batches fall out of a
    // single walk. It is re-sorted only when it changed or a key was seen out of order.
    auto& list = world_.meshRenderersForSorting();
    // Part groups gather their parts again whenever a renderer at or below one came or went, or
    // a part's mesh or drawing key changed.
    for (PartGroup* g : world_.partGroups())
        if (!partGroups_) {
            // With grouping switched off, a group that still holds parts must let go of them,
            // because the passes skip a renderer whose group_ is set.
            if (g->partCount()) g->release();
        } else if (world_.groupsDirty || !g->stillValid()) {
            g->gather();
        }
    world_.groupsDirty = false;
    if (!world_.renderersDirty && !frame_->needsSort) return;
    // A stable sort keeps renderers with equal keys in their existing relative order, so a re-sort
    // does not shuffle them.
    std::stable_sort(list.begin(), list.end(), [](MeshRenderer* a, MeshRenderer* b) {
        return keyOf(*a, a->mesh()) < keyOf(*b, b->mesh());
    });
    // RenderWorld::remove finds a renderer through this index. After a sort the old indices are
    // stale, and without this loop removals would fall back to a linear search.
    for (size_t i = 0; i < list.size(); ++i) list[i]->worldIndex_ = i;
    world_.renderersDirty = false;
    frame_->needsSort = false;
}

void Renderer::setResolutionScale(float s) { resolutionScale_ = std::clamp(s, 0.5f, 1.f); }

void Renderer::render(Engine& engine) {
    auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = threadCpuMs();
    // Reset before the device check, so headless frames report zeros instead of old numbers. The
    // later passes add to these fields, once per camera where there are several.
    stats_ = {};
    if (!device_) return;
    // Once a frame is on the screen, the 3D programs are compiled even when nothing needs them
    // yet, so a broken one is told at once.
    if (presented_ > 0) scenePrograms();
    prepareList();
    // cameras() sorts on each call and returns a reference to its own list, so the loop below sees
    // this frame's depths.
    const auto& cams = world_.cameras();
    Frame& f = *frame_;
    f.sun = nullptr;
    // The first directional light wins, unless it casts no shadows and a later one does. With A
    // (no shadows), B (shadows) and C (shadows) in the list, A is taken first, B replaces it and C
    // changes nothing.
    for (Light* l : world_.lights())
        if (l->type == LightType::Directional && (!f.sun || (l->shadows && !f.sun->shadows))) f.sun = l;
    // renderShadowMap sets this to true only at its end. Clearing it here means that a skipped or
    // abandoned shadow pass leaves the cameras without shadows instead of with last frame's map.
    f.hasShadow = false;
    // The sun's shadow follows the main camera (or the first one).
    Camera* viewer = Camera::main();
    if (shadows_ && f.sun && f.sun->shadows && viewer && settings_.shadowMapSize > 0) renderShadowMap(*viewer);
    // A reduced resolution draws the cameras into a smaller target, then stretches it over
    // the window; the UI is drawn afterwards at full resolution.
    const int sw = platform_.input().screenWidth(), sh = platform_.input().screenHeight();
    const bool reduced = resolutionScale_ < 0.999f && sw > 0 && sh > 0;
    viewScale_ = reduced ? resolutionScale_ : 1.f;
    // A 1920 x 1080 window at scale 0.75 gives a 1440 x 810 target. The lower limit of 1 keeps a
    // tiny window from asking for an empty one.
    const int tw = std::max(1, static_cast<int>(std::lround(sw * viewScale_)));
    const int th = std::max(1, static_cast<int>(std::lround(sh * viewScale_)));
    if (reduced) {
        device_->ensureSceneTarget(tw, th);
        glBindFramebuffer(GL_FRAMEBUFFER, device_->sceneFbo);
        glViewport(0, 0, tw, th);
        // Cameras need not cover the whole target. Without this clear the uncovered pixels would
        // carry an earlier frame into the blit.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cams) {
        renderCamera(engine, *c);
        ++stats_.cameras;
    }
    if (reduced) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, device_->sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Only colour is copied. The linear filter smooths the enlargement, and framebuffer 0 is
        // left bound so that the 2D pass draws to the window.
        glBlitFramebuffer(0, 0, tw, th, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    viewScale_ = 1.f;
    stats_.submitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    stats_.submitCpuMs = threadCpuMs() - cpu0;
}

// The programs of the 3D passes are compiled at their first use: a first frame with only 2D
// draws (the splash's) is on the screen sooner. False when they do not compile: error() says
// which, and nothing 3D is drawn.
bool Renderer::sceneProgramsReady() const { return device_ && device_->sceneProgramsReady(); }

bool Renderer::scenePrograms() {
    if (device_->sceneProgramsReady()) return true;
    // A failure is final: once error_ holds text, the compile is not tried again on later frames.
    return error_.empty() && device_->initScenePrograms(error_);
}

void Renderer::renderShadowMap(Camera& viewer) {
    if (!scenePrograms()) return;
    Frame& f = *frame_;
    GlDevice& d = *device_;
    const int size = std::clamp(settings_.shadowMapSize, 256, 8192);
    d.ensureShadowMap(size);
    // The map covers a box of half-width radius whose centre lies radius ahead of the camera. With
    // shadowDistance 120 the radius is 60, so along the view the box is centred 60 metres out.
    const float radius = std::max(settings_.shadowDistance * 0.5f, 1.f);
    const Transform& ct = viewer.transform();
    Vec3 center = ct.position() + ct.forward() * radius;
    // The up vector must not be parallel to the view direction. A sun shining almost straight down
    // or up therefore uses the forward axis instead.
    Quat rot = Quat::lookRotation(f.sun->transform().forward(),
                                  std::fabs(f.sun->transform().forward().y) > 0.99f ? Vec3::forward() : Vec3::up());
    // Snap the centre to whole texels in light space so the shadow edges do not crawl.
    Quat inv = rot.inverse();
    Vec3 lc = inv * center;
    // With radius 60 and 2048 texels, one texel is 120 / 2048, about 0.059 metres. The centre
    // moves only in steps of that size, so a still object keeps landing on the same texels while
    // the camera travels.
    const float texel = 2.f * radius / static_cast<float>(size);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const float depthRange = radius * 4.f;
    // The light's eye is moved back by half the depth range, which puts the centre in the middle
    // of it. With radius 60 the range is 240 and the eye sits 120 before the centre, leaving room
    // for casters between the sun and the visible area.
    Mat4 view = Mat4::rotation(inv) * Mat4::translation(-(rot * Vec3{lc.x, lc.y, lc.z - depthRange * 0.5f}));
    Mat4 proj = Mat4::orthographic(-radius, radius, -radius, radius, 0.f, depthRange);
    f.lightViewProj = proj * view;
    Plane* planes = f.shadowPlanes;
    // Stored in the frame, not locally, because drawMeshes later tests receivers against the same
    // volume.
    frustumPlanes(f.lightViewProj, planes);

    f.instances.clear();
    f.batches.clear();
    for (MeshRenderer* r : world_.meshRenderers()) {
        // Parts held by a group are left to the group loop below; drawing them here too would put
        // them in the map twice.
        if (!r->castShadows || r->group_) continue;
        const Mesh* mesh = r->mesh();
        if (!mesh || mesh->indices.empty()) continue;
        const Material* m = r->sharedMaterial().get();
        if (m && m->transparent()) continue;
        const Mat4& model = r->transform().localToWorld();
        Vec3 c;
        float rad;
        worldSphere(*mesh, model, c, rad);
        if (!sphereVisible(planes, c, rad)) continue;
        // Only the mesh splits a batch here, since depth does not depend on texture or lighting.
        // The list is sorted by the full key, so one mesh used with two textures may still form
        // two runs.
        if (f.batches.empty() || f.batches.back().key.mesh != mesh || !batching_)
            f.batches.push_back({DrawKey{false, nullptr, true, false, true, mesh}, f.instances.size() / 20, 0});
        appendInstance(f.instances, model, Color::white());
        ++f.batches.back().count;
        ++stats_.shadowCasters;
    }
    for (const PartGroup* g : world_.partGroups()) {
        // The first part speaks for the whole group, which works because parts are joined only
        // when their shadow flags match.
        if (!g->mesh() || !g->part(0)->castShadows) continue;
        Vec3 c;
        float rad;
        groupSphere(*g, c, rad);
        if (!sphereVisible(planes, c, rad)) continue;
        f.batches.push_back({DrawKey{false, nullptr, true, false, true, g->mesh().get()}, f.instances.size() / 20, 1, g});
        // The instance matrix is the identity because the joined vertices are placed by the part
        // matrices that setParts loads.
        appendInstance(f.instances, Mat4::identity(), Color::white());
        stats_.shadowCasters += g->partCount();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Clearing depth needs depth writes on and the scissor test off, which is why both are set
    // before it.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so that lit surfaces do not shadow
    // themselves through limited depth precision.
    glPolygonOffset(1.5f, 3.f);
    d.shadow.use();
    uniformMat(d.shadow.loc("uLightViewProj"), f.lightViewProj);
    // Uploaded even when batching is off: this pass draws instanced in either case, and without
    // batching each batch simply holds one instance.
    d.uploadInstances(f.instances);
    // No valid part count is -1, so the first setParts call uploads the count whatever the program
    // held before.
    int curParts = -1;
    for (const auto& b : f.batches) {
        setParts(d.shadow, b.group, curParts, false);
        GLsizei n = d.bindMesh(*b.key.mesh);
        d.pointInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, n, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++stats_.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Set last, once the map, its matrix and its planes are all ready for the cameras.
    f.hasShadow = true;
}

// Loads a part group's matrices (and tints) into prog, or switches part placement off for the
// ordinary draws; cur is the part count the program was last given.
void Renderer::setParts(GlProgram& prog, const PartGroup* group, int& cur, bool tints) {
    if (!group) {
        // The assignment inside the call updates the caller's record, so a run of ordinary draws
        // uploads the zero just once.
        if (cur != 0) glUniform1i(prog.loc("uPartCount"), cur = 0);
        return;
    }
    Frame& f = *frame_;
    const int n = group->partCount();
    for (int i = 0; i < n; ++i) {
        const MeshRenderer* r = group->part(i);
        std::copy_n(r->transform().localToWorld().m, 16, f.partMatrices + i * 16);
        const Color c = r->color();
        float* t = f.partTints + i * 4;
        t[0] = c.r, t[1] = c.g, t[2] = c.b, t[3] = c.a;
    }
    // The matrices are sent for each group, even when the count is unchanged, because two groups
    // of equal size still have different poses. The shadow pass asks for no tints, as it writes
    // depth alone.
    glUniformMatrix4fv(prog.loc("uParts[0]"), n, GL_FALSE, f.partMatrices);
    if (tints) glUniform4fv(prog.loc("uPartTints[0]"), n, f.partTints);
    if (cur != n) glUniform1i(prog.loc("uPartCount"), cur = n);
}

void Renderer::renderCamera(Engine& engine, Camera& cam) {
    Rect px = cam.pixelRect();
    if (px.empty()) return;
    // The scale is below 1 only while render draws into the reduced target. At 0.75 a camera
    // rectangle starting at pixel 640 starts at 480 there.
    const float k = viewScale_;
    const auto x = static_cast<GLint>(std::lround(px.x * k)), y = static_cast<GLint>(std::lround(px.y * k));
    const auto w = static_cast<GLsizei>(std::max(1L, std::lround(px.width * k)));
    const auto h = static_cast<GLsizei>(std::max(1L, std::lround(px.height * k)));
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor box. Without it, a split-screen camera
    // would wipe the picture of the one drawn before it.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // With depth writes off, glClear would leave the depth buffer untouched.
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Skybox:
            // Colour is not cleared, because the sky fills what the meshes leave uncovered.
            glClear(GL_DEPTH_BUFFER_BIT);
            // With lean draws the sky waits until drawMeshes has drawn the opaque batches;
            // otherwise it is drawn first. The flag passed to drawMeshes below has to match this
            // choice, or the sky would be drawn twice or not at all.
            if (!leanDraws_) drawSky(cam);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    drawMeshes(cam, leanDraws_ && cam.clearFlags == CameraClearFlags::Skybox);
    drawLines(cam);
    drawParticles(engine, cam);
    glDisable(GL_SCISSOR_TEST);
}

// The sky goes behind everything opaque: drawn after those meshes at the far plane, it fills
// only the pixels they left, so none is shaded twice. What shows is the same as drawing it first.
void Renderer::drawSky(Camera& cam) {
    if (!scenePrograms()) return;
    GlDevice& d = *device_;
    glEnable(GL_DEPTH_TEST);
    // Cleared depth is 1, the same as the far plane, so a strict less-than test would reject the
    // sky everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    d.sky.use();
    uniformMat(d.sky.loc("uInvViewProj"), cam.viewProjectionMatrix().inverse());
    uniformColor3(d.sky.loc("uZenith"), settings_.skyZenith);
    uniformColor3(d.sky.loc("uHorizon"), settings_.skyHorizon);
    uniformColor3(d.sky.loc("uGround"), settings_.skyGround);
    // The light's forward is the way its rays travel, so the direction to the sun is the opposite.
    // With no sun the vector is zero and the sun colour below is black.
    Vec3 toSun = frame_->sun ? -frame_->sun->transform().forward() : Vec3{};
    glUniform3f(d.sky.loc("uToSun"), toSun.x, toSun.y, toSun.z);
    uniformColor3(d.sky.loc("uSunColor"), frame_->sun ? frame_->sun->color : Color::black(),
                  frame_->sun ? frame_->sun->intensity : 0.f);
    glBindVertexArray(d.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void Renderer::setFrameUniforms(Camera& cam) {
    GlDevice& d = *device_;
    Frame& f = *frame_;
    // The spot lights, gathered once for every variant of the mesh program.
    int spots = 0;
    // Room for four lights of three floats each; the limit of 4 in the loop and in spotCount must
    // not exceed this.
    float pos[12], dir[12], col[12], par[12];
    for (Light* l : world_.lights()) {
        // Lights past the fourth are ignored in list order, not by distance or brightness.
        if (spots == 4 || l->type == LightType::Directional) continue;
        Vec3 lp = l->transform().position(), ld = l->transform().forward();
        // A point light is a spot whose cone covers everything.
        float outer = l->type == LightType::Point ? -1.f : std::cos(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f * kDeg2Rad);
        // Both limits are cosines, so a larger value is a narrower cone. A spotAngle of 60 gives
        // outer = cos 30° = 0.866 and inner = 0.866 + 0.134 x 0.2 = 0.893, leaving a narrow band
        // between them.
        float inner = l->type == LightType::Point ? -0.99f : outer + (1.f - outer) * 0.2f;
        float v[4][3] = {{lp.x, lp.y, lp.z}, {ld.x, ld.y, ld.z},
                         {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity},
                         {std::max(l->range, 0.01f), outer, inner}};
        for (int k = 0; k < 3; ++k) {
            pos[spots * 3 + k] = v[0][k];
            dir[spots * 3 + k] = v[1][k];
            col[spots * 3 + k] = v[2][k];
            par[spots * 3 + k] = v[3][k];
        }
        ++spots;
    }
    f.spots = spots;
    // Variants that are not linked have no id and are passed over, so drawMeshes must link the
    // ones it needs before calling this.
    for (GlProgram& p : d.mesh)
        if (p.id) setMeshUniforms(p, cam, pos, dir, col, par);
    Vec3 cp = cam.transform().position();
    d.vertexColor.use();
    setFogUniforms(d.vertexColor, cp);
    // The shadow map stays on unit 1. Unit 0 is made active again because the draw loops bind
    // their colour textures without choosing a unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, d.shadowTex);
    glActiveTexture(GL_TEXTURE0);
}

int Renderer::spotCount() const {
    int spots = 0;
    // Counts by the same rule as setFrameUniforms: each light that is not directional, up to four.
    // It exists separately because drawMeshes needs the number to choose variants before the
    // uniforms can be given.
    for (const Light* l : world_.lights()) spots += spots < 4 && l->type != LightType::Directional;
    return spots;
}

void Renderer::setFogUniforms(GlProgram& q, Vec3 cameraPos) {
    glUniform3f(q.loc("uCameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
    // Zero means no fog; otherwise the enum value plus one, so Linear is 1, Exponential 2 and
    // ExponentialSquared 3.
    int mode = !settings_.fog ? 0 : static_cast<int>(settings_.fogMode) + 1;
    glUniform1i(q.loc("uFogMode"), mode);
    uniformColor3(q.loc("uFogColor"), settings_.fogColor);
    glUniform3f(q.loc("uFogParams"), settings_.fogStartDistance, settings_.fogEndDistance, settings_.fogDensity);
}

void Renderer::setMeshUniforms(GlProgram& p, Camera& cam, const float* pos, const float* dir, const float* col,
                               const float* par) {
    Frame& f = *frame_;
    p.use();
    uniformMat(p.loc("uViewProj"), cam.viewProjectionMatrix());
    uniformMat(p.loc("uLightViewProj"), f.lightViewProj);
    glUniform1f(p.loc("uShadowBias"), settings_.shadowBias);
    glUniform1f(p.loc("uShadowStrength"), f.sun ? std::clamp(f.sun->shadowStrength, 0.f, 1.f) : 0.f);
    // Without a sun a valid direction is still sent, and the black colour with zero intensity
    // cancels its light.
    Vec3 sunDir = f.sun ? f.sun->transform().forward() : Vec3::down();
    glUniform3f(p.loc("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
    uniformColor3(p.loc("uSunColor"), f.sun ? f.sun->color : Color::black(), f.sun ? f.sun->intensity : 0.f);
    uniformColor3(p.loc("uAmbient"), settings_.ambientLight, settings_.ambientIntensity);
    const int spots = f.spots;
    glUniform1i(p.loc("uSpotCount"), spots);
    // With no lights the arrays hold uninitialised floats and a zero count, so they are not
    // uploaded.
    if (spots) {
        glUniform3fv(p.loc("uSpotPos[0]"), spots, pos);
        glUniform3fv(p.loc("uSpotDir[0]"), spots, dir);
        glUniform3fv(p.loc("uSpotColor[0]"), spots, col);
        glUniform3fv(p.loc("uSpotParams[0]"), spots, par);
    }
    setFogUniforms(p, cam.transform().position());
}

void Renderer::drawMeshes(Camera& cam, bool sky) {
    GlDevice& d = *device_;
    Frame& f = *frame_;
    const Mat4 viewProj = cam.viewProjectionMatrix();
    Plane planes[6];
    frustumPlanes(viewProj, planes);
    const Vec3 camPos = cam.transform().position();

    // Gather: one walk over the sorted list builds the instance data and the batches.
    auto g0 = std::chrono::steady_clock::now();
    f.instances.clear();
    f.batches.clear();
    f.transparent.clear();
    DrawKey prev;
    bool first = true;
    auto shadowed = [&](Vec3 c, float rad) { return f.hasShadow && mayBeShadowed(f.shadowPlanes, c, rad); };
    for (MeshRenderer* r : world_.meshRenderers()) {
        const Mesh* mesh = r->mesh();
        if (!mesh || mesh->indices.empty() || r->group_) continue;
        if (!(cam.cullingMask & (1u << r->gameObject().layer()))) continue;
        DrawKey key = keyOf(*r, mesh);
        // Checked before the frustum test, so objects out of view also reveal a stale order. This
        // frame stays correct, since batches join only equal neighbours; it merely uses more
        // draws. A material in mid-list turning transparent, for example, gets a larger key than
        // the opaque renderer after it.
        if (!first && key < prev) f.needsSort = true;  // a material or mesh changed: re-sort next frame
        prev = key;
        first = false;
        const Mat4& model = r->transform().localToWorld();
        Vec3 c;
        float rad;
        worldSphere(*mesh, model, c, rad);
        if (!sphereVisible(planes, c, rad)) continue;
        ++stats_.objects;
        if (key.transparent) {
            // Transparent objects leave the batch order here, since they must be drawn by distance
            // instead. They go into the instance data further down, after the sort.
            f.transparent.push_back({(c - camPos).lengthSq(), r, mesh, shadowed(c, rad)});
            continue;
        }
        // Comparing with the last batch alone is enough because the list is sorted, so equal keys
        // arrive together.
        if (f.batches.empty() || !(f.batches.back().key == key) || !batching_)
            f.batches.push_back({key, f.instances.size() / 20, 0});
        appendInstance(f.instances, model, r->color());
        ++f.batches.back().count;
        // One instance within reach of the shadow map marks the whole batch, since a batch is
        // drawn with a single program.
        f.batches.back().shadowed |= shadowed(c, rad);
    }
    for (const PartGroup* g : world_.partGroups()) {
        // A group without a joined mesh is skipped; its part(0) may not exist. Otherwise the first
        // part's layer stands for all of them, as parts are grouped by layer.
        if (!g->mesh() || !(cam.cullingMask & (1u << g->part(0)->gameObject().layer()))) continue;
        Vec3 c;
        float rad;
        groupSphere(*g, c, rad);
        if (!sphereVisible(planes, c, rad)) continue;
        stats_.objects += g->partCount();
        f.batches.push_back({keyOf(*g->part(0), g->mesh().get()), f.instances.size() / 20, 1, g, shadowed(c, rad)});
        appendInstance(f.instances, Mat4::identity(), Color::white());
    }
    // Everything from this index on is transparent. The draw loop uses it to place the sky between
    // the two kinds.
    f.opaqueBatches = f.batches.size();
    // Farthest first, because blending over needs what lies behind to be in the picture already.
    std::sort(f.transparent.begin(), f.transparent.end(),
              [](const auto& a, const auto& b) { return a.distSq > b.distSq; });
    for (const auto& t : f.transparent) {
        // One batch per object, even for equal keys, so the distance order survives.
        f.batches.push_back({keyOf(*t.renderer, t.mesh), f.instances.size() / 20, 1, nullptr, t.shadowed});
        appendInstance(f.instances, t.renderer->transform().localToWorld(), t.renderer->color());
    }
    stats_.gatherMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g0).count();
    // A camera that sees no mesh still gets its sky.
    if (f.batches.empty() || !scenePrograms()) {
        if (sky) drawSky(cam);
        return;
    }

    // Which variant of the mesh program each batch takes; a variant not linked yet is linked
    // before the frame's uniforms are given.
    f.spots = spotCount();
    auto variantOf = [&](const Frame::Batch& b) {
        const DrawKey& k = b.key;
        if (!leanDraws_) return GlDevice::kMeshVariants - 1;
        // The shadow code is left out unless the map exists, the material is lit and receives
        // shadows, and some instance can be reached by it. A lit batch far outside the shadow
        // volume thus takes a cheaper variant.
        const bool sh = f.hasShadow && k.receiveShadows && k.lit && b.shadowed;
        return (sh ? GlDevice::kMeshShadows : 0) | (k.lit && f.spots ? GlDevice::kMeshSpots : 0);
    };
    // All variants are linked before any draw. One linked in the middle of the loop would have
    // missed setFrameUniforms and would draw without a camera matrix or lights.
    for (const Frame::Batch& b : f.batches)
        if (!d.meshProgram(variantOf(b), error_)) return;
    setFrameUniforms(cam);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    if (batching_) d.uploadInstances(f.instances);
    // What each variant of the mesh program was last given, and the state shared by all.
    struct ProgramState {
        // Uniform values belong to each program, so they are remembered per variant, with -1 for
        // not yet given. Culling, blending and texture binding belong to the context and are
        // tracked once below.
        int lit = -1, shadow = -1, parts = -1;
    } states[GlDevice::kMeshVariants];
    int curVariant = -1, curCull = -1, curBlend = -1;
    // Address 1 matches no real texture. Null cannot serve as the unknown value, because it
    // already means a batch without a texture.
    const Texture* curTex = reinterpret_cast<const Texture*>(1);
    for (size_t i = 0; i < f.batches.size(); ++i) {
        const Frame::Batch& b = f.batches[i];
        const DrawKey& k = b.key;
        if (i == f.opaqueBatches && sky) {
            drawSky(cam);
            curVariant = curBlend = curCull = -1;  // the sky changed the program, culling and depth writes
            curTex = reinterpret_cast<const Texture*>(1);
        }
        // Unlike variantOf this does not ask whether the batch is in reach, so batches that differ
        // only in that need no extra uniform change.
        const int sh = f.hasShadow && k.receiveShadows && k.lit;
        const int variant = variantOf(b);
        stats_.leanDraws += variant != GlDevice::kMeshVariants - 1;
        GlProgram& p = d.mesh[variant];
        ProgramState& ps = states[variant];
        if (curVariant != variant) p.use(), curVariant = variant;
        setParts(p, b.group, ps.parts, true);
        if (ps.lit != static_cast<int>(k.lit)) glUniform1i(p.loc("uLit"), ps.lit = k.lit);
        if (ps.shadow != sh) glUniform1i(p.loc("uShadows"), ps.shadow = sh);
        if (curCull != static_cast<int>(!k.doubleSided)) {
            curCull = !k.doubleSided;
            curCull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        if (curBlend != static_cast<int>(k.transparent)) {
            curBlend = k.transparent;
            if (curBlend) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Depth writes stay off so that transparent surfaces do not cut into each other,
                // while the depth test still hides them behind opaque ones.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        if (curTex != k.texture) {
            curTex = k.texture;
            // Both a missing texture and one whose handle is 0 fall back to the white texture.
            GLuint tex = k.texture ? k.texture->glHandle() : 0;
            glBindTexture(GL_TEXTURE_2D, tex ? tex : Texture::white()->glHandle());
        }
        GLsizei n = d.bindMesh(*k.mesh);
        if (batching_) {
            // Moves the instance attributes to the batch's first instance; the draw itself then
            // counts instances from zero.
            d.pointInstances(b.first);
            glDrawElementsInstanced(GL_TRIANGLES, n, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        } else {
            // The plain path: per-object constant attributes and one draw each.
            const float* inst = f.instances.data() + b.first * 20;
            // Locations 4 to 7 take the matrix columns and 8 the tint. With the arrays disabled,
            // GL uses the constant values set here for every vertex of the draw.
            for (GLuint a = 0; a < 5; ++a) {
                glDisableVertexAttribArray(4 + a);
                glVertexAttrib4fv(4 + a, inst + a * 4);
            }
            glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_INT, nullptr);
        }
        ++stats_.drawCalls;
        // For example, 36 indices drawn for 10 instances add 12 x 10 = 120 triangles.
        stats_.triangles += static_cast<long long>(n / 3) * static_cast<long long>(b.count);
    }
    // With no transparent batches the loop ends before reaching the boundary index, so the sky is
    // still owed.
    if (f.opaqueBatches == f.batches.size() && sky) drawSky(cam);
    // Blending and depth writes go back to their defaults, since the last batch may have been
    // transparent and the next camera's clear needs depth writes.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws this frame's stream of coloured triangles (lines, particles) blended over the scene,
// depth-tested but not depth-written. round: fade each quad's corners into a soft disc.
void Renderer::drawStream(Camera& cam, bool round) {
    Frame& f = *frame_;
    if (f.stream.empty() || !scenePrograms()) return;
    GlDevice& d = *device_;
    setFrameUniforms(cam);
    d.vertexColor.use();
    // setFrameUniforms gives this program only its fog values and the camera position, so the
    // matrix is set here.
    uniformMat(d.vertexColor.loc("uViewProj"), cam.viewProjectionMatrix());
    glUniform1i(d.vertexColor.loc("uRound"), round ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, Texture::white()->glHandle());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    d.streamVertices(f.stream);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.stream.size()));
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void Renderer::drawLines(Camera& cam) {
    Frame& f = *frame_;
    f.stream.clear();
    const Vec3 camPos = cam.transform().position();
    for (LineRenderer* l : world_.lineRenderers()) {
        // Two points make the first segment. The test also keeps n - 1 from being zero in the
        // divisions below.
        if (l->positions.size() < 2 || !(cam.cullingMask & (1u << l->gameObject().layer()))) continue;
        const size_t n = l->positions.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            // The position along the line goes by point number, not by length: three points give
            // segments 0 to 0.5 and 0.5 to 1, however long each is.
            float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
            float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            Vec3 a = l->worldPoint(i), b = l->worldPoint(i + 1);
            // A ribbon facing the camera: widen across the segment, perpendicular to the view.
            Vec3 side = cross(b - a, camPos - a).normalized();
            // Half the width goes to each side. At width 0.2 the edges lie 0.1 from the line.
            Vec3 sa = side * (lerpUnclamped(l->startWidth, l->endWidth, t0) * 0.5f);
            Vec3 sb = side * (lerpUnclamped(l->startWidth, l->endWidth, t1) * 0.5f);
            Color ca = lerp(l->startColor, l->endColor, t0), cb = lerp(l->startColor, l->endColor, t1);
            auto v = [](Vec3 p, float u, float vv, Color c) {
                return StreamVertex{p.x, p.y, p.z, u, vv, c.r, c.g, c.b, c.a};
            };
            StreamVertex q[4] = {v(a - sa, 0, 0, ca), v(a + sa, 0, 1, ca), v(b + sb, 1, 1, cb), v(b - sb, 1, 0, cb)};
            // Two triangles that share the diagonal from q[0] to q[2].
            f.stream.insert(f.stream.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        }
    }
    drawStream(cam, /*round=*/false);
}

void Renderer::drawParticles(Engine& engine, Camera& cam) {
    // The anim module keeps the list of live particle systems.
    AnimSystem* anim = engine.system<AnimSystem>();
    if (!anim || anim->particleSystemCount() == 0) return;
    Frame& f = *frame_;
    f.stream.clear();
    const Transform& ct = cam.transform();
    // All particles use the camera's own axes, so their quads lie parallel to the view plane.
    const Vec3 right = ct.right(), up = ct.up();
    anim->forEachParticleSystem([&](ParticleSystem& sys) {
        ParticleSystem* ps = &sys;
        if (!ps->isActiveAndEnabled() || !(cam.cullingMask & (1u << ps->gameObject().layer()))) return;
        for (const Particle& p : ps->particles()) {
            float h = p.size * 0.5f;
            float c = std::cos(p.rotation * kDeg2Rad), s = std::sin(p.rotation * kDeg2Rad);
            // Turns both axes within that plane. At 90 degrees c is 0 and s is 1, so rx becomes up
            // and ry becomes minus right, each scaled by half the size.
            Vec3 rx = (right * c + up * s) * h, ry = (up * c - right * s) * h;
            auto v = [&](Vec3 q, float u, float vv) {
                return StreamVertex{q.x, q.y, q.z, u, vv, p.color.r, p.color.g, p.color.b, p.color.a};
            };
            // The corners run from (0, 0) to (1, 1) in texture space, which puts (0.5, 0.5) at the
            // particle's centre for the round fade.
            StreamVertex a = v(p.position - rx - ry, 0, 0), b = v(p.position + rx - ry, 1, 0),
                         d = v(p.position + rx + ry, 1, 1), e = v(p.position - rx + ry, 0, 1);
            f.stream.insert(f.stream.end(), {a, b, d, a, d, e});
            ++stats_.particles;
        }
    });
    drawStream(cam, /*round=*/true);
}

void Renderer::flush2D() {
    GlDevice& d = *device_;
    const int w = platform_.input().screenWidth(), h = platform_.input().screenHeight();
    // Recorded before the early return, so a frame without 2D draws reports zero.
    stats_.triangles2D = static_cast<int>(ui_.triangleCount());
    if (ui_.commands().empty()) return;
    // The last camera may have left a smaller viewport, so the whole window is set again.
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    d.ui.use();
    glUniform2f(d.ui.loc("uScreen"), static_cast<float>(w), static_cast<float>(h));
    glBindVertexArray(d.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
    static_assert(sizeof(Vertex2D) == 32, "Vertex2D is streamed as 8 floats");
    // All commands share this one upload, and each draws its own range of it. They run in list
    // order without a depth test, so later ones cover earlier ones.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.vertices().size() * sizeof(Vertex2D)),
                 ui_.vertices().data(), GL_STREAM_DRAW);
    for (const auto& c : ui_.commands()) {
        if (c.scissored) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(c.scissor.x)), static_cast<GLint>(std::floor(c.scissor.y)),
                      static_cast<GLsizei>(std::ceil(c.scissor.width)), static_cast<GLsizei>(std::ceil(c.scissor.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        GLuint tex = c.texture ? c.texture->glHandle() : 0;
        glBindTexture(GL_TEXTURE_2D, tex ? tex : Texture::white()->glHandle());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex), static_cast<GLsizei>(c.vertexCount));
    }
    // The last command may have left its scissor box on, which would clip whatever clears or draws
    // next.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Renderer::present(Engine&) {
    if (!device_) {
        // Headless: the 2D list stays readable until the next frame.
        if (!screenshotPath_.empty()) {
            writeScreenshot(screenshotPath_);
            screenshotPath_.clear();
        }
        return;
    }
    flush2D();
    // Pixels are read after the 2D draws and before the swap: earlier the UI would be missing, and
    // after swapping the back buffer's contents are undefined.
    if (captureRequested_) {
        capture_ = readPixels(captureWidth_, captureHeight_);
        captureRequested_ = false;
    }
    if (!screenshotPath_.empty()) {
        writeScreenshot(screenshotPath_);
        screenshotPath_.clear();
    }
    platform_.swapBuffers();
    // From the first presented frame on, render compiles the 3D programs early.
    ++presented_;
    ui_.clear();
}

}  // namespace mk
