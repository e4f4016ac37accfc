#pragma once
/// The file steps behind the caches of made things (generated assets, linked shader programs):
/// a directory made when missing, and a file written beside its place and renamed over it. No
/// fsync: a cache file that a crash leaves short is refused by its own checks when read, and
/// made again.

#include <filesystem>
#include <string_view>

namespace mk::cache_files {

/// dir, made with its parents when missing; an empty path when dir is empty or is not a
/// directory after that.
std::filesystem::path usableDirectory(const std::filesystem::path& dir);

/// Writes bytes to "<file>.tmp.<process>.<thread>" beside file, then renames it over file, so a
/// reader never sees half a file and two writers never share a temporary. False (the temporary
/// removed) when it could not be written or renamed.
bool writeBeside(const std::filesystem::path& file, std::string_view bytes);

}  // namespace mk::cache_files
