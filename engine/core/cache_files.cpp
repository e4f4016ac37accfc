/*
 * Prepares cache directories and replaces cache files whole, reporting failure through the return
 * value instead of a filesystem exception.
 */
#include "engine/core/cache_files.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace mk::cache_files {

fs::path usableDirectory(const fs::path& dir) {
    if (dir.empty()) return {};
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The result of create_directories is not consulted; this check decides, so a plain file at
    // dir yields an empty path.
    return fs::is_directory(dir, ec) ? dir : fs::path{};
}

bool writeBeside(const fs::path& file, std::string_view bytes) {
    std::ostringstream tmpName;
    tmpName << file.filename().string() << ".tmp." << ::getpid() << '.' << std::this_thread::get_id();
    // Same directory as file, because rename cannot cross filesystems.
    const fs::path tmp = file.parent_path() / tmpName.str();
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (!ec) return true;
    fs::remove(tmp, ec);
    return false;
}

}  // namespace mk::cache_files
