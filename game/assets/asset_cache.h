#pragma once
/// Generated textures and sounds kept on disk between runs, so a start-up reads them instead of
/// making them again.
///
/// An entry is keyed by what it was made from: its name and kind, and a digest of the asset
/// kit's generator sources taken at build time (so a changed generator never reads an old
/// entry). Each file carries a header, its key and a checksum of its contents; a file that is
/// missing, short, corrupt or for another key is made afresh and written again, never trusted.
/// Writes go to a temporary file renamed into place, so a crash leaves no half-written entry.
///
/// Off until a directory is set (tests and tools make everything in memory). Safe to call
/// from any thread; entries are independent files.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace mk {
class Texture;
class AudioClip;
}  // namespace mk

namespace mk::game {

/// $XDG_CACHE_HOME/marksman/assets, else ~/.cache/marksman/assets.
std::filesystem::path defaultAssetCacheDir();
/// Turns the disk cache on in dir (created when needed), or off with an empty path. Set it
/// before the asset kit is made; not while makers run.
void setAssetCacheDir(std::filesystem::path dir);
const std::filesystem::path& assetCacheDir();

/// The texture called name: read from the cache, or made by make() and written there.
std::shared_ptr<Texture> cachedTexture(const std::string& name, const std::function<std::shared_ptr<Texture>()>& make);
/// The same for a sound (kept as float samples).
std::shared_ptr<const AudioClip> cachedSound(const std::string& name,
                                             const std::function<std::shared_ptr<const AudioClip>()>& make);

/// Counts since the start (for tests and the start-up benchmark).
struct AssetCacheCounts {
    std::atomic<int> hits{0};      ///< entries read from disk
    std::atomic<int> made{0};      ///< entries made (absent, or rejected below)
    std::atomic<int> rejected{0};  ///< files found but unusable (corrupt, short, other key)
};
AssetCacheCounts& assetCacheCounts();

/// The file an entry lives in (for tests that damage one).
std::filesystem::path assetCacheFile(const std::string& kind, const std::string& name);

}  // namespace mk::game
