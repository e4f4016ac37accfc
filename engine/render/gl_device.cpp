/*
 * Owns the GL objects the renderer draws with: linked programs, vertex and instance buffers, the
 * shadow map and the scene target. Shader text comes from a development directory or from the
 * built-in copies, is adapted for desktop GL, and is then either loaded as a cached program binary
 * or compiled and linked. init makes the 2D program and the buffers; the 3D programs wait for
 * initScenePrograms and meshProgram. Most methods leave their vertex array, buffer or program
 * bound, and pointInstances writes into whichever vertex array is bound at that moment, so call
 * order matters. Mesh buffers are tied to the context generation, so names from a dead context are
 * dropped and made again.
 */
#include "engine/render/gl_device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/program_cache.h"
#include "engine/render/shader_sources.h"

namespace mk {

namespace {

// The shader files are GLSL ES 3.00 (what CI validates and what phones run). Desktop GL 3.3
// core takes the same text with its own version line; the files keep to the common subset.
// defines: lines inserted after the version line (a program's variant).
std::string desktopSource(const char* src, const char* defines) {
    std::string s = src;
    const std::string es = "#version 300 es";
    if (s.compare(0, es.size(), es) == 0) s.replace(0, es.size(), "#version 330 core");
    // The defines go in right after the first newline because GLSL wants the version line first.
    // With "#version 330 core" the newline is at index 17, so they are inserted at 18. The min
    // keeps the position inside the string when there is no newline.
    if (*defines) s.insert(std::min(s.find('\n'), s.size() - 1) + 1, defines);
    return s;
}

// MK_SHADER_DIR (development): shaders are read from that directory instead of the copies built
// into the program, so a shader can be edited without a rebuild.
bool loadSource(const char* file, std::string& out, std::string& error) {
    // An empty MK_SHADER_DIR counts as unset. Once it is set, a file missing there is an error;
    // there is no fallback to the built-in copy.
    if (const char* dir = std::getenv("MK_SHADER_DIR"); dir && *dir) {
        std::ifstream in(std::string(dir) + "/" + file, std::ios::binary);
        if (!in) {
            error = std::string("shader ") + file + " not found in MK_SHADER_DIR " + dir;
            return false;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        out = ss.str();
        return true;
    }
    const char* src = shaderSource(file);
    if (!src) {
        error = std::string("shader ") + file + " is missing from the build";
        return false;
    }
    out = src;
    return true;
}

// The text the driver gets for file: its version line for desktop GL, then defines.
bool sourceText(const char* file, const char* defines, std::string& text, std::string& error) {
    std::string src;
    if (!loadSource(file, src, error)) return false;
    text = desktopSource(src.c_str(), defines);
    return true;
}

// On failure out is 0 and the shader object is already deleted, so link can tell from a nonzero
// name what is left to free.
bool compile(GLenum type, const char* file, const std::string& text, GLuint& out, std::string& error) {
    const char* p = text.c_str();
    out = glCreateShader(type);
    glShaderSource(out, 1, &p, nullptr);
    glCompileShader(out);
    GLint ok = 0;
    glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(out, sizeof log, nullptr, log);
        std::string first(log);
        // Only the log's first line is kept, so the error stays a single line.
        if (auto nl = first.find('\n'); nl != std::string::npos) first.resize(nl);
        error = std::string("shader ") + file + " failed to compile: " + first;
        glDeleteShader(out);
        out = 0;
        return false;
    }
    return true;
}

// fragDefines: the fragment shader's variant (see GlDevice::mesh). The linked program is taken
// from the program cache when it holds this very text for this driver, and kept there when not.
bool link(GlProgram& prog, const char* vert, const char* frag, std::string& error, const char* fragDefines = "") {
    // Both texts are completed before any GL call because together they select the cache file. A
    // changed shader or a different set of defines therefore leads to a fresh link.
    std::string vertText, fragText;
    if (!sourceText(vert, "", vertText, error) || !sourceText(frag, fragDefines, fragText, error)) return false;
    const std::filesystem::path kept = gl::programCacheFile(vertText, fragText);
    // The id stays set even when linking fails. Since meshProgram reads a nonzero id as "linked",
    // it has to delete and zero it after a failure.
    prog.id = glCreateProgram();
    // An empty path means no caching. If the kept binary does not load, the same program object
    // goes on to be compiled from source.
    if (!kept.empty() && gl::loadProgramBinary(kept, prog.id)) return true;
    GLuint vs = 0, fs = 0;
    bool ok = compile(GL_VERTEX_SHADER, vert, vertText, vs, error) &&
              compile(GL_FRAGMENT_SHADER, frag, fragText, fs, error);
    if (ok) {
        glAttachShader(prog.id, vs);
        glAttachShader(prog.id, fs);
        // The hint takes effect at link time, so it must be set before glLinkProgram for the
        // binary to be retrievable afterwards.
        if (!kept.empty()) glProgramParameteri(prog.id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        glLinkProgram(prog.id);
        GLint linked = 0;
        glGetProgramiv(prog.id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[1024] = {};
            glGetProgramInfoLog(prog.id, sizeof log, nullptr, log);
            std::string first(log);
            if (auto nl = first.find('\n'); nl != std::string::npos) first.resize(nl);
            error = std::string("shaders ") + vert + " + " + frag + " failed to link: " + first;
            ok = false;
        }
    }
    // GL only marks an attached shader for deletion, so a linked program keeps working and the
    // shader goes away with it.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (ok && !kept.empty()) gl::storeProgramBinary(kept, prog.id);
    return ok;
}

// Records the currently bound GL_ARRAY_BUFFER in the currently bound vertex array, so both must be
// bound first. Stride and offset are in bytes.
void floatAttrib(GLuint index, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

}  // namespace

GLint GlProgram::loc(const char* name) {
    auto it = locs_.find(name);
    if (it != locs_.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    // A name the program does not have is cached as -1, which glUniform calls silently ignore.
    locs_.emplace(name, l);
    return l;
}

bool GlDevice::init(std::string& error) {
    if (!link(ui, "ui.vert", "ui.frag", error)) return false;
    ui.use();
    glUniform1i(ui.loc("uTexture"), 0);

    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamVbo);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    const auto sv = static_cast<GLsizei>(sizeof(StreamVertex));
    // Matches StreamVertex, 9 floats or 36 bytes: uv starts after 3 floats (12), colour after 5
    // (20). Attribute 1, the normal in bindMesh, stays disabled here.
    floatAttrib(0, 3, sv, 0);
    floatAttrib(2, 2, sv, 12);
    floatAttrib(3, 4, sv, 20);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // Vertex2D: position (2), uv (2), colour (4) floats.
    floatAttrib(0, 2, 32, 0);
    floatAttrib(2, 2, 32, 8);
    floatAttrib(3, 4, 32, 16);
    glBindVertexArray(0);

    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "OpenGL setup failed (error " + std::to_string(err) + ")";
        return false;
    }
    return true;
}

bool GlDevice::initScenePrograms(std::string& error) {
    // Set only after every program has linked, so a failed call is tried again next time.
    if (sceneReady_) return true;
    // The whole mesh program here; its leaner variants at their first use (meshProgram).
    if (!meshProgram(kMeshVariants - 1, error) || !link(shadow, "shadow.vert", "shadow.frag", error) ||
        !link(sky, "sky.vert", "sky.frag", error) || !link(vertexColor, "vertex_color.vert", "vertex_color.frag", error))
        return false;
    // Samplers: unit 0 the texture.
    vertexColor.use();
    glUniform1i(vertexColor.loc("uTexture"), 0);
    glUseProgram(0);
    sceneReady_ = true;
    return true;
}

GlProgram* GlDevice::meshProgram(int variant, std::string& error) {
    // The variant is used as an index unchecked and must be 0 to 3. The returned pointer points
    // into the mesh array and so lives as long as the device.
    GlProgram& p = mesh[variant];
    if (p.id) return &p;
    // Indexed by the kMeshShadows and kMeshSpots bits, naming what to leave out: variant 1 has
    // shadows only, so it defines NO_SPOTS; variant 3 has both and defines nothing.
    static const char* const kVariantDefines[kMeshVariants] = {
        "#define NO_SHADOWS\n#define NO_SPOTS\n", "#define NO_SPOTS\n", "#define NO_SHADOWS\n", ""};
    if (!link(p, "mesh.vert", "mesh.frag", error, kVariantDefines[variant])) {
        if (p.id) glDeleteProgram(p.id);
        p.id = 0;
        return nullptr;
    }
    // Samplers: unit 0 the texture, unit 1 the shadow map.
    p.use();
    glUniform1i(p.loc("uTexture"), 0);
    glUniform1i(p.loc("uShadowMap"), 1);
    return &p;
}

GlDevice::~GlDevice() {
    // Without a live context the names have died with it, and GL calls would have no context to
    // act on.
    if (!gl::contextLive()) return;
    for (GlProgram* p : {&shadow, &sky, &vertexColor, &ui})
        if (p->id) glDeleteProgram(p->id);
    for (GlProgram& p : mesh)
        if (p.id) glDeleteProgram(p.id);
    GLuint bufs[] = {instanceVbo, streamVbo, uiVbo};
    glDeleteBuffers(3, bufs);
    GLuint vaos[] = {streamVao, uiVao, emptyVao};
    glDeleteVertexArrays(3, vaos);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) glDeleteTextures(1, &shadowTex);
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    GLuint rbos[] = {sceneColor, sceneDepth};
    if (sceneColor) glDeleteRenderbuffers(2, rbos);
}

GLsizei GlDevice::bindMesh(const Mesh& m) {
    Mesh::Gpu& g = m.gpu;
    // Dropped without deleting, because the new context may have given the same numbers to other
    // objects.
    if (g.generation != gl::contextGeneration()) g = {};  // names of a dead context
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        g.generation = gl::contextGeneration();
        g.version = 0;
    }
    glBindVertexArray(g.vao);
    if (g.version != m.version()) {
        // Interleaved: position 3, normal 3, uv 2, colour 4 floats, part index 1 float.
        const size_t n = m.positions.size();
        // Each vertex takes 13 floats, 52 bytes. Optional arrays may be shorter than positions;
        // missing entries get an up normal, zero uv, white and part 0.
        std::vector<float> v;
        v.reserve(n * 13);
        for (size_t i = 0; i < n; ++i) {
            const Vec3& p = m.positions[i];
            Vec3 nn = i < m.normals.size() ? m.normals[i] : Vec3::up();
            Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2{};
            Color c = i < m.colors.size() ? m.colors[i] : Color::white();
            float part = i < m.parts.size() ? static_cast<float>(m.parts[i]) : 0.f;
            v.insert(v.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a, part});
        }
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        // The element buffer binding is stored in the vertex array, so g.vao must be bound here.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4), m.indices.data(),
                     GL_STATIC_DRAW);
        floatAttrib(0, 3, 52, 0);
        floatAttrib(1, 3, 52, 12);
        floatAttrib(2, 2, 52, 24);
        floatAttrib(3, 4, 52, 32);
        floatAttrib(kPartAttribute, 1, 52, 48);
        g.version = m.version();
        g.indexCount = static_cast<int32_t>(m.indices.size());
    }
    return g.indexCount;
}

// Call it after binding the vertex array to draw with. The start instance is built into the
// offsets: with first = 3, attribute 5 begins at 3 * 80 + 16 = 256 bytes. Divisor 1 advances the
// data once per instance.
void GlDevice::pointInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t stride = 20 * sizeof(float);
    for (GLuint i = 0; i < 5; ++i) {
        floatAttrib(4 + i, 4, static_cast<GLsizei>(stride), first * stride + i * 4 * sizeof(float));
        glVertexAttribDivisor(4 + i, 1);
    }
}

void GlDevice::uploadInstances(const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t bytes = data.size() * sizeof(float);
    if (bytes > instanceCapacity_) {
        // Capacity is in bytes and never shrinks. 100 instances need 8000 bytes and reserve 16000,
        // so up to 200 fit before it grows again.
        instanceCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

void GlDevice::streamVertices(const std::vector<StreamVertex>& v) {
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    const size_t bytes = v.size() * sizeof(StreamVertex);
    if (bytes > streamCapacity_) streamCapacity_ = bytes * 2;
    // Fresh storage each call, as in uploadInstances. The buffer name stays the same, so the
    // attribute layout recorded in init remains valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
}

void GlDevice::ensureShadowMap(int size) {
    if (shadowTex && shadowSize == size) return;
    if (!shadowTex) {
        glGenTextures(1, &shadowTex);
        glGenFramebuffers(1, &shadowFbo);
    }
    shadowSize = size;
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a depth comparison instead of the depth, passing when the
    // reference is less than or equal to the stored value.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // The framebuffer has depth only, so colour drawing and reading are switched off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // Framebuffer 0 is left bound after a rebuild, while the early return changes no binding;
    // callers must bind their own target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::ensureSceneTarget(int w, int h) {
    // Any size change, smaller included, reallocates both buffers, so colour and depth keep equal
    // dimensions.
    if (sceneFbo && sceneWidth == w && sceneHeight == h) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    sceneWidth = w;
    sceneHeight = h;
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace mk
