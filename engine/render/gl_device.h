#pragma once
/// Private to the render module: the GL objects the renderer draws with — compiled programs,
/// streaming buffers, the shadow map — and the upload of meshes. Created only when a GL 3.3
/// context is current; everything here runs on the main thread.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl.h"

namespace mk {

class Mesh;

/// The vertex attribute holding a vertex's part index (PartGroup draws).
inline constexpr GLuint kPartAttribute = 9;

/// A linked program with its uniform locations looked up once.
class GlProgram {
public:
    GLuint id = 0;
    GLint loc(const char* name);
    void use() const { glUseProgram(id); }

private:
    std::unordered_map<std::string, GLint> locs_;
};

/// Interleaved layout of streamed vertices (lines, particles): position, uv, colour.
struct StreamVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

class GlDevice {
public:
    /// Compiles the 2D program and makes the buffers. On failure returns false with one clear
    /// line in error (which shader, the compiler's first message).
    bool init(std::string& error);
    /// Compiles the programs of the 3D passes (mesh, shadow, sky, vertex colour), once; false
    /// with one line in error as init. The renderer calls it at their first use.
    bool initScenePrograms(std::string& error);
    bool sceneProgramsReady() const { return sceneReady_; }
    ~GlDevice();

    /// Binds the mesh's vertex array, uploading the mesh first if it is new or changed.
    /// Returns the index count (0: nothing to draw).
    GLsizei bindMesh(const Mesh& mesh);
    /// Points attributes 4..8 of the bound vertex array at instance data (20 floats each)
    /// starting at instance `first` of the instance buffer.
    void pointInstances(size_t first);
    /// Uploads instance data (20 floats per instance) into the instance buffer.
    void uploadInstances(const std::vector<float>& data);
    /// Streams vertices into the dynamic buffer and binds its vertex array.
    void streamVertices(const std::vector<StreamVertex>& v);
    /// Makes sure the shadow map exists at size×size texels.
    void ensureShadowMap(int size);
    /// Makes sure the reduced-resolution scene target (colour and depth) exists at w×h.
    void ensureSceneTarget(int w, int h);

    /// The mesh program's variants, by what they draw: kMeshShadows the sun's shadow map,
    /// kMeshSpots the spot lights (mesh[kMeshShadows | kMeshSpots] is the whole program). A
    /// software renderer runs every branch of a shader for every pixel, so a draw that cannot
    /// be shadowed or lit by a spot is cheaper without them, with the same pixels.
    /// Only the whole program is linked with the other 3D programs; a variant is linked at its
    /// first use (meshProgram), so they do not all fall in one frame.
    static constexpr int kMeshShadows = 1, kMeshSpots = 2, kMeshVariants = 4;
    GlProgram mesh[kMeshVariants];
    /// The linked variant (linking it now if it is not yet); null with one line in error when it
    /// does not link.
    GlProgram* meshProgram(int variant, std::string& error);
    GlProgram shadow, sky, vertexColor, ui;
    GLuint instanceVbo = 0;
    GLuint streamVao = 0, streamVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint emptyVao = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;

private:
    size_t instanceCapacity_ = 0, streamCapacity_ = 0;
    bool sceneReady_ = false;
};

}  // namespace mk
