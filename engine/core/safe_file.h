#pragma once
/// The file steps behind the game's small stores (progress, options): a capped whole-file read
/// and a crash-safe replace. Main thread or not, they touch nothing but the named files.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace mk::safe_file {

/// strerror of an errno value.
std::string errnoText(int err);

/// Reads the whole file into out. Returns 0 or an errno value: ENOENT when it does not exist,
/// EISDIR for a directory, EFBIG when it holds more than maxBytes (no more than that is read).
int readFile(const std::filesystem::path& file, std::string& out, std::size_t maxBytes);

/// Replaces file with data so that a crash at any point leaves either the old or the new
/// complete file: a fresh "<file>.tmp-XXXXXX" beside it (never an existing path, never through
/// a symlink), fsynced, renamed over the target, then the directory fsynced. Returns "" or the
/// reason it failed (the temporary is removed then).
std::string writeAtomically(const std::filesystem::path& file, std::string_view data);

/// "<file>.tmp-XXXXXX", the names of the temporaries writeAtomically makes.
std::filesystem::path tempPatternFor(const std::filesystem::path& file);
/// True when candidate is one of file's temporaries (or the older "<file>.tmp").
bool isTempOf(const std::filesystem::path& candidate, const std::filesystem::path& file);
/// Creates a fresh temporary beside file; -1 with errno set when it cannot.
int createTemp(const std::filesystem::path& file, std::filesystem::path& tmp);
/// The directory holding file ("." for a bare name).
std::filesystem::path directoryOf(const std::filesystem::path& file);

}  // namespace mk::safe_file
