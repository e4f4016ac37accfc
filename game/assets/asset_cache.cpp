/*
 * Stores generated textures and sounds as checksummed files and reads them back in place of
 * running their makers. cachedTexture and cachedSound each hand a decode and an encode lambda to
 * cached, which tries readEntry first and falls back to make followed by writeEntry. A file holds
 * the magic, the key, the payload length, the payload and a checksum of the payload; the decoders
 * then check the payload's own fields before building anything. The directory in gDir is read
 * without a lock, so it has to be settled before makers run.
 */
#include "game/assets/asset_cache.h"


#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/cache_files.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

#ifndef MK_ASSET_SOURCE_HASH
// A build that supplies no digest puts this fixed text into its keys, so a generator change alone
// does not alter them.
#define MK_ASSET_SOURCE_HASH "unversioned"
#endif

namespace fs = std::filesystem;

namespace mk::game {

namespace {

constexpr char kMagic[8] = {'M', 'K', 'A', 'S', 'S', 'E', 'T', '1'};
constexpr uint64_t kMaxEntry = 256ull << 20;  // no generated asset comes near this

fs::path gDir;

// The results end up in file names and inside entries, so changing either constant orphans what is
// already on disk.
uint64_t fnv1a(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t keyOf(const std::string& kind, const std::string& name) {
    // The newlines keep the parts apart: without them kind "ab" with name "c" would hash the same
    // text as "a" with "bc".
    const std::string what = kind + '\n' + name + '\n' + MK_ASSET_SOURCE_HASH;
    return fnv1a(what.data(), what.size());
}

// Names become file names: only letters, digits and '_' survive, so no name can reach outside
// the directory.
std::string safeName(const std::string& s) {
    // Different names may fold together, as "a/b" and "a_b" do; the key that assetCacheFile
    // appends still tells their files apart.
    std::string out;
    for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return out.empty() ? std::string("_") : out;
}

template <class T>
void put(std::vector<uint8_t>& out, const T& v) {
    // Copies the raw bytes in the machine's own byte order, so T must be a plain fixed-width
    // value, and Reader::get must ask for the same types in the same order.
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// Reads values off a byte range; any read past the end marks the reader bad.
struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    bool ok = true;
    template <class T>
    T get() {
        T v{};
        // Comparing with the bytes left, before moving p, keeps p from passing end. Since ok stays
        // false after a failure, a caller can do several reads and test it once.
        if (static_cast<size_t>(end - p) < sizeof v) {
            ok = false;
            return v;
        }
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        return v;
    }
    size_t left() const { return static_cast<size_t>(end - p); }
};

// The payload of a valid entry for (kind, name), or false.
bool readEntry(const std::string& kind, const std::string& name, std::vector<uint8_t>& payload) {
    std::error_code ec;
    const fs::path file = assetCacheFile(kind, name);
    const auto size = fs::file_size(file, ec);
    if (ec) return false;  // absent: not a rejection
    auto reject = [] {
        ++assetCacheCounts().rejected;
        return false;
    };
    // The smallest entry is 32 bytes: 8 of magic and three 8-byte numbers around an empty payload.
    // Testing the size first also bounds the allocation below.
    if (size < sizeof kMagic + 24 || size > kMaxEntry) return reject();
    std::vector<uint8_t> bytes(size);
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return reject();
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return reject();
    Reader r{bytes.data() + sizeof kMagic, bytes.data() + bytes.size()};
    const auto key = r.get<uint64_t>();
    const auto length = r.get<uint64_t>();
    // At least 8 bytes are left here, so the subtraction cannot wrap. A 100-byte payload makes a
    // 132-byte file: 108 bytes remain after the key and length, and length must be 100. That match
    // is also what keeps r.p += length inside the buffer.
    if (!r.ok || key != keyOf(kind, name) || length != r.left() - sizeof(uint64_t)) return reject();
    const uint8_t* body = r.p;
    r.p += length;
    if (r.get<uint64_t>() != fnv1a(body, length)) return reject();
    payload.assign(body, body + length);
    return true;
}

void writeEntry(const std::string& kind, const std::string& name, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes(kMagic, kMagic + sizeof kMagic);
    put(bytes, keyOf(kind, name));
    put(bytes, static_cast<uint64_t>(payload.size()));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    put(bytes, fnv1a(payload.data(), payload.size()));
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A failed write costs only the stored copy; the caller already holds the asset.
    if (!cache_files::writeBeside(assetCacheFile(kind, name), data))
        logOnce("assets.cachewrite", LogLevel::Warning, "Assets: cannot write the cache in " + gDir.string());
}

// Reads (kind, name) through decode, else makes it, encodes and stores it.
template <class T, class Decode, class Encode>
std::shared_ptr<T> cached(const std::string& kind, const std::string& name,
                          const std::function<std::shared_ptr<T>()>& make, Decode decode, Encode encode) {
    // With the cache off, none of the counters move.
    if (gDir.empty()) return make();
    std::vector<uint8_t> payload;
    if (readEntry(kind, name, payload)) {
        if (std::shared_ptr<T> v = decode(payload)) {
            ++assetCacheCounts().hits;
            return v;
        }
        // The file was intact but its payload did not decode, so it counts as rejected and is made
        // again below.
        ++assetCacheCounts().rejected;
    }
    std::shared_ptr<T> v = make();
    ++assetCacheCounts().made;
    // A null result counts as made but is not stored, so the next call runs make again.
    if (v) writeEntry(kind, name, encode(*v));
    return v;
}

}  // namespace

fs::path defaultAssetCacheDir() {
    // A variable set to an empty string is treated as unset. With neither usable, the empty path
    // means no disk cache.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg) return fs::path(xdg) / "marksman" / "assets";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".cache" / "marksman" / "assets";
    return {};
}

void setAssetCacheDir(fs::path dir) {
    gDir = cache_files::usableDirectory(dir);
    if (gDir.empty() && !dir.empty())
        Log::warn("Assets: no cache directory at " + dir.string() + "; making everything afresh");
}

const fs::path& assetCacheDir() { return gDir; }

AssetCacheCounts& assetCacheCounts() {
    static AssetCacheCounts counts;
    return counts;
}

fs::path assetCacheFile(const std::string& kind, const std::string& name) {
    // Sixteen hex digits and the terminator.
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(keyOf(kind, name)));
    return gDir / (safeName(kind) + "-" + safeName(name) + "-" + key + ".bin");
}

std::shared_ptr<Texture> cachedTexture(const std::string& name, const std::function<std::shared_ptr<Texture>()>& make) {
    auto decode = [](const std::vector<uint8_t>& p) -> std::shared_ptr<Texture> {
        Reader r{p.data(), p.data() + p.size()};
        const auto w = r.get<int32_t>(), h = r.get<int32_t>();
        const auto filter = r.get<uint8_t>();
        // These limits run before the casts to size_t, so a negative size cannot turn into a huge
        // one, and width * height * 4 stays within 2^30.
        if (!r.ok || w < 1 || h < 1 || w > 16384 || h > 16384 || filter > 1) return nullptr;
        if (r.left() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return nullptr;
        return Texture::create(w, h, r.p, filter ? TextureFilter::Nearest : TextureFilter::Linear);
    };
    auto encode = [](const Texture& t) {
        std::vector<uint8_t> p;
        put(p, static_cast<int32_t>(t.width()));
        put(p, static_cast<int32_t>(t.height()));
        put(p, static_cast<uint8_t>(t.filter() == TextureFilter::Nearest ? 1 : 0));
        p.insert(p.end(), t.pixels().begin(), t.pixels().end());
        return p;
    };
    return cached<Texture>("texture", name, make, decode, encode);
}

std::shared_ptr<const AudioClip> cachedSound(const std::string& name,
                                             const std::function<std::shared_ptr<const AudioClip>()>& make) {
    auto decode = [&name](const std::vector<uint8_t>& p) -> std::shared_ptr<const AudioClip> {
        Reader r{p.data(), p.data() + p.size()};
        const auto channels = r.get<int32_t>(), rate = r.get<int32_t>();
        const auto isFloat = r.get<uint8_t>();
        if (!r.ok || (channels != 1 && channels != 2) || rate <= 0 || rate > 384000 || isFloat > 1) return nullptr;
        const size_t each = isFloat ? sizeof(float) : sizeof(int16_t);
        // The data must be whole frames: stereo float, for instance, needs a multiple of 8 bytes.
        if (r.left() % (each * static_cast<size_t>(channels)) != 0) return nullptr;
        if (isFloat) {
            std::vector<float> samples(r.left() / each);
            // Copied rather than read in place, because the samples start 9 bytes into the
            // payload, where a float may be misaligned.
            std::memcpy(samples.data(), r.p, r.left());
            return AudioClip::fromFloat(name, channels, rate, std::move(samples));
        }
        std::vector<int16_t> samples(r.left() / each);
        std::memcpy(samples.data(), r.p, r.left());
        return AudioClip::fromPcm16(name, channels, rate, std::move(samples));
    };
    auto encode = [](const AudioClip& c) {
        std::vector<uint8_t> p;
        put(p, static_cast<int32_t>(c.channels()));
        put(p, static_cast<int32_t>(c.sampleRate()));
        // The clip's own sample format is kept, and the flag tells decode which of the two to
        // rebuild.
        const bool isFloat = c.format() == AudioClip::Format::Float32;
        put(p, static_cast<uint8_t>(isFloat));
        const auto* b = isFloat ? reinterpret_cast<const uint8_t*>(c.float32().data())
                                : reinterpret_cast<const uint8_t*>(c.pcm16().data());
        const size_t n = isFloat ? c.float32().size() * sizeof(float) : c.pcm16().size() * sizeof(int16_t);
        p.insert(p.end(), b, b + n);
        return p;
    };
    return cached<const AudioClip>("sound", name, make, decode, encode);
}

}  // namespace mk::game
