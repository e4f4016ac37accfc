#pragma once
/// Linked GL programs kept between runs. Building a program from its GLSL text costs a driver
/// milliseconds (a software one 6 to 10 the first time in a process, before the first frame can
/// draw); loading the linked binary it gave last time costs a fraction of one. Each program is
/// kept in a file of its own, keyed by the driver's name and version and the program's full
/// source text, so a new driver or an edited shader simply builds afresh. A file that is short,
/// damaged or refused by the driver is built afresh and written again; nothing else changes.

#include <cstdint>
#include <filesystem>
#include <string>

namespace mk {

/// Where programs are kept (made if missing); empty: nothing is kept, every program is built
/// from its text. The app sets it before the renderer is installed.
void setProgramCacheDir(std::filesystem::path dir);
const std::filesystem::path& programCacheDir();

/// What the cache did since the start (tests, benchmarks).
struct ProgramCacheCounts {
    int loaded = 0;    ///< programs taken from their kept binary
    int built = 0;     ///< programs built from their text with the cache on
    int rejected = 0;  ///< kept files that were damaged, stale or refused (then built afresh)
};
ProgramCacheCounts& programCacheCounts();

namespace gl {

/// The file a program with these sources is kept in (empty when no cache is set or the driver
/// gives no binaries). Needs the current context.
std::filesystem::path programCacheFile(const std::string& vertText, const std::string& fragText);
/// Loads the kept binary of file into the new program `program`; true when it linked.
bool loadProgramBinary(const std::filesystem::path& file, unsigned program);
/// Keeps the linked program's binary in file (atomically: written aside, then renamed).
void storeProgramBinary(const std::filesystem::path& file, unsigned program);

}  // namespace gl
}  // namespace mk
