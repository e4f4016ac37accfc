// The renderer's work ahead of a scene: first draws with every program and mesh and texture
// uploads, spread over frames within a time budget (see Renderer::prepareSome).

#include <algorithm>
#include <chrono>

#include "engine/render/gl_device.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_kit.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace mk {

void Renderer::queuePrepare(std::shared_ptr<const Mesh> mesh) {
    if (mesh && device_) prepMeshes_.push_back(std::move(mesh));
}

void Renderer::queuePrepare(std::shared_ptr<const Texture> texture) {
    if (texture && device_) prepTextures_.push_back(std::move(texture));
}

bool Renderer::prepareSome(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double, std::milli>(budgetMs);
    if (!device_) {
        prepMeshes_.clear();
        prepTextures_.clear();
        return true;
    }
    // One program per step: on a software renderer a first draw can take tens of milliseconds.
    while (!shadersWarm_) {
        shadersWarm_ = warmUpShaders();
        if (Clock::now() >= until) return false;
    }
    while (!prepTextures_.empty() || !prepMeshes_.empty()) {
        if (!prepTextures_.empty()) {
            prepTextures_.front()->glHandle();
            prepTextures_.pop_front();
        } else {
            device_->bindMesh(*prepMeshes_.front());
            glBindVertexArray(0);
            prepMeshes_.pop_front();
        }
        ++preparedCount_;
        if (Clock::now() >= until) break;
    }
    return prepMeshes_.empty() && prepTextures_.empty();
}

// One program draws once, as a frame draws with it: the same framebuffers, tests, blending,
// vertex layout and kinds of texture. The positions all land beyond the clip volume and the
// scissor box is empty, so no pixel changes; the driver still builds the program's code for
// that state (a software renderer compiles it at the first such draw, which is the cost this
// moves off the first frame). True after the last program.
bool Renderer::warmUpShaders() {
    if (!scenePrograms()) return true;  // nothing to warm: error() says why
    GlDevice& d = *device_;
    static const std::shared_ptr<Mesh> probe = MeshKit::box();
    Mat4 away;  // every vertex to x = 4w: outside
    for (float& v : away.m) v = 0;
    away.m[12] = 4.f;
    away.m[15] = 1.f;
    d.uploadInstances(std::vector<float>(20, 0.f));
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    auto drawProbe = [&] {
        const GLsizei n = d.bindMesh(*probe);
        d.pointInstances(0);
        glDrawElementsInstanced(GL_TRIANGLES, n, GL_UNSIGNED_INT, nullptr, 1);
    };
    const int step = warmStep_++;
    switch (step) {
        case 0:  // the sun's shadow map: depth only, unscissored (the pass clears it before use)
            d.ensureShadowMap(std::clamp(settings_.shadowMapSize, 256, 8192));
            glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
            glDisable(GL_SCISSOR_TEST);
            // Cleared once now, so a software renderer's first shadow pass does not pay for
            // touching the map's memory (16 MB at 2048 texels) for the first time.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);  // what the mesh pass leaves set
            glDepthMask(GL_TRUE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            d.shadow.use();
            glUniformMatrix4fv(d.shadow.loc("uLightViewProj"), 1, GL_FALSE, away.m);
            drawProbe();
            glDisable(GL_POLYGON_OFFSET_FILL);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            break;
        case 1:  // the sky: behind the opaque meshes, depth-tested, not depth-written
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glDisable(GL_BLEND);
            d.sky.use();
            glBindVertexArray(d.emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            break;
        // Every variant of the mesh program, the whole one first, in three steps each: linking
        // it, then opaque meshes (textured, with the shadow map), then transparent ones
        // (blended, not depth-written).
        case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: {
            static const int kOrder[GlDevice::kMeshVariants] = {
                GlDevice::kMeshShadows | GlDevice::kMeshSpots, GlDevice::kMeshShadows, 0, GlDevice::kMeshSpots};
            const int variant = kOrder[(step - 2) / 3], part = (step - 2) % 3;
            GlProgram* prog = d.meshProgram(variant, error_);
            if (!prog) return true;  // error() says why
            if (part == 0) break;
            GlProgram& p = *prog;
            p.use();
            glUniformMatrix4fv(p.loc("uViewProj"), 1, GL_FALSE, away.m);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, d.shadowTex);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, Texture::white()->glHandle());
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glFrontFace(GL_CW);
            glCullFace(GL_BACK);
            if (part == 1) {
                glEnable(GL_CULL_FACE);
            } else {
                glDisable(GL_CULL_FACE);
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            drawProbe();
            break;
        }
        case 14:  // lines and particles: blended, depth-tested, not depth-written
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            d.vertexColor.use();
            glUniformMatrix4fv(d.vertexColor.loc("uViewProj"), 1, GL_FALSE, away.m);
            d.streamVertices(std::vector<StreamVertex>(3, StreamVertex{}));
            glDrawArrays(GL_TRIANGLES, 0, 3);
            break;
        default: break;
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    return warmStep_ >= 15;
}

}  // namespace mk
