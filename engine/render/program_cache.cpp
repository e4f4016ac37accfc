/*
 * Keeps linked GL programs in checksummed files so that a later run can load them instead of
 * compiling GLSL. programCacheFile turns the driver's identity and both shader texts into a file
 * path, loadProgramBinary tries that file, and storeProgramBinary fills it after a build from
 * text. Loading and storing must agree byte for byte on the frame around the binary. The
 * directory, the driver record and the counters are plain shared state without a lock, and the GL
 * calls need a current context.
 */
#include "engine/render/program_cache.h"


#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/cache_files.h"
#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace fs = std::filesystem;

namespace mk {

namespace {

// Also seeds the driver key, so changing these bytes changes the cache file names as well as
// failing the check on old contents.
constexpr char kMagic[8] = {'M', 'K', 'P', 'R', 'O', 'G', '0', '1'};
constexpr uint64_t kMaxBinary = 64ull << 20;  // no program's binary comes near this

fs::path gDir;

// Passing an earlier result as h continues that hash, which lets several strings feed one key.
uint64_t fnv1a(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t fnv1a(const std::string& s, uint64_t h) { return fnv1a(s.data(), s.size(), h); }

std::string glText(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

// The driver, as far as its binaries go: read once per context.
struct Driver {
    unsigned generation = ~0u;
    bool binaries = false;
    uint64_t key = 0;
};

const Driver& driver() {
    static Driver d;
    // A new context may belong to another driver, so the record is refreshed whenever the
    // generation number moves.
    if (d.generation != gl::contextGeneration()) {
        d.generation = gl::contextGeneration();
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        d.binaries = formats > 0;
        uint64_t h = fnv1a(kMagic, sizeof kMagic);
        // The newline marks where each string ends; without it "ab", "c" and "a", "bc" would give
        // the same key.
        for (GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION})
            h = fnv1a(glText(e) + '\n', h);
        d.key = h;
    }
    return d;
}

void reject() { ++programCacheCounts().rejected; }

template <class T>
void put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

void setProgramCacheDir(fs::path dir) {
    gDir = cache_files::usableDirectory(dir);
    if (gDir.empty() && !dir.empty())
        Log::warn("Renderer: no program cache at " + dir.string() + "; shaders are built every start");
}

const fs::path& programCacheDir() { return gDir; }

ProgramCacheCounts& programCacheCounts() {
    static ProgramCacheCounts counts;
    return counts;
}

namespace gl {

fs::path programCacheFile(const std::string& vertText, const std::string& fragText) {
    if (gDir.empty()) return {};
    const Driver& d = driver();
    if (!d.binaries) return {};
    const uint64_t key = fnv1a(fragText, fnv1a(vertText + '\n', d.key));
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.glprog", static_cast<unsigned long long>(key));
    return gDir / name;
}

// A kept file: magic, the binary's format, its length, the binary, its checksum.
bool loadProgramBinary(const fs::path& file, unsigned program) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return false;  // not kept yet: not a rejection
    // 8 + 4 + 8 + 8 = 28 bytes surround the binary, so a file of 28 bytes or fewer holds no
    // program.
    constexpr size_t kFrame = sizeof kMagic + 4 + 8 + 8;
    if (size <= kFrame || size > kMaxBinary + kFrame) return reject(), false;
    std::vector<char> bytes(size);
    std::ifstream in(file, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return reject(), false;
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return reject(), false;
    uint32_t format = 0;
    uint64_t length = 0, sum = 0;
    std::memcpy(&format, bytes.data() + sizeof kMagic, 4);
    std::memcpy(&length, bytes.data() + sizeof kMagic + 4, 8);
    // Must pass before the checksum is copied, because body + length could otherwise point outside
    // the buffer.
    if (length != size - kFrame) return reject(), false;
    const char* body = bytes.data() + sizeof kMagic + 12;
    std::memcpy(&sum, body + length, 8);
    if (sum != fnv1a(body, length)) return reject(), false;
    glProgramBinary(program, format, body, static_cast<GLsizei>(length));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        // A refused binary can leave GL errors queued; they are drained here so a later glGetError
        // does not report them.
        while (glGetError() != GL_NO_ERROR) {
        }
        return reject(), false;
    }
    ++programCacheCounts().loaded;
    return true;
}

void storeProgramBinary(const fs::path& file, unsigned program) {
    // Counted before the early returns, so a program whose binary cannot be kept still shows as
    // built.
    ++programCacheCounts().built;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<uint64_t>(length) > kMaxBinary) return;
    std::vector<char> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei got = 0;
    glGetProgramBinary(program, length, &got, &format, binary.data());
    if (got <= 0) return;
    std::string bytes(kMagic, sizeof kMagic);
    put(bytes, static_cast<uint32_t>(format));
    put(bytes, static_cast<uint64_t>(got));
    bytes.append(binary.data(), static_cast<size_t>(got));
    put(bytes, fnv1a(binary.data(), static_cast<size_t>(got)));
    if (!cache_files::writeBeside(file, bytes))
        logOnce("render.programcache", LogLevel::Warning, "Renderer: cannot keep programs in " + gDir.string());
}

}  // namespace gl
}  // namespace mk
