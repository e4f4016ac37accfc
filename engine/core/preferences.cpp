#include "engine/core/preferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace fs = std::filesystem;

namespace mk {
namespace {

constexpr std::string_view kHeader = "marksman-prefs 1";
constexpr std::string_view kHeaderName = "marksman-prefs ";
constexpr std::string_view kTrailerTag = "end ";

// ---- CRC-32 (IEEE 802.3, reflected, as used by zip and png) --------------------------------

constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

uint32_t crc32(std::string_view data) {
    uint32_t c = 0xffffffffu;
    for (unsigned char b : data) c = kCrcTable[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// ---- Escaping -------------------------------------------------------------------------------

bool needsEscape(unsigned char c) { return c <= 0x20 || c == 0x7f || c == '\\'; }

void appendEscaped(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (unsigned char c : s) {
        if (needsEscape(c)) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescape(std::string_view in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (c == '\\') {
            if (i + 3 >= in.size()) return false;
            if (in[i + 1] != 'x') return false;
            const int hi = hexDigit(in[i + 2]), lo = hexDigit(in[i + 3]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 3;
        } else if (needsEscape(c)) {
            return false;  // a raw control byte or space: the writer never produces one
        } else {
            out += static_cast<char>(c);
        }
    }
    return true;
}

// ---- Numbers --------------------------------------------------------------------------------

template <typename T>
bool parseNumber(std::string_view s, T& out, int base = 10) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && end == s.data() + s.size();
}

std::string hex8(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(v));
    return buf;
}

uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float bitsToFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

std::string floatText(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return buf;
}

}  // namespace

// ---- Files (shared with the other small stores through safe_file.h) -----------------------

namespace safe_file {

std::string errnoText(int err) { return std::strerror(err); }

/// Reads the whole file. Returns 0 or an errno value (ENOENT when it does not exist, EFBIG when
/// it holds more than maxBytes, of which it reads no more than that).
int readFile(const fs::path& file, std::string& out, std::size_t maxBytes) {
    out.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    if (st.st_size > static_cast<off_t>(maxBytes)) {
        ::close(fd);
        return EFBIG;
    }
    char buf[16384];
    for (;;) {
        if (out.size() > maxBytes) {  // it grew while being read
            ::close(fd);
            return EFBIG;
        }
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return err;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return 0;
}

static bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

/// The temporaries of a write are "<file>.tmp-XXXXXX", created new (never an existing path,
/// never through a symlink). "<file>.tmp" is the name older versions used.
fs::path tempPatternFor(const fs::path& file) {
    fs::path tmp = file;
    tmp += ".tmp-XXXXXX";
    return tmp;
}

bool isTempOf(const fs::path& candidate, const fs::path& file) {
    const std::string name = candidate.filename().string(), base = file.filename().string() + ".tmp";
    return name == base || (name.size() == base.size() + 7 && name.compare(0, base.size() + 1, base + "-") == 0);
}

/// Creates a fresh temporary beside file; -1 with errno set when it cannot.
int createTemp(const fs::path& file, fs::path& tmp) {
    std::string name = tempPatternFor(file).string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) tmp = name;
    return fd;
}

fs::path directoryOf(const fs::path& file) {
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

/// Replaces file with data so that a crash at any point leaves either the old or the new
/// complete file: write a temporary beside it, make it durable, then rename over the target
/// (atomic within a directory) and make the rename itself durable. Returns "" or a reason.
std::string writeAtomically(const fs::path& file, std::string_view data) {
    fs::path tmp;
    // Plain write() + fsync(): there is no user-space buffer that would need an fflush.
    const int fd = createTemp(file, tmp);
    if (fd < 0) return "cannot create " + tempPatternFor(file).string() + ": " + errnoText(errno);
    std::string failure;
    if (!writeAll(fd, data))
        failure = "cannot write " + tmp.string() + ": " + errnoText(errno);
    else if (::fsync(fd) != 0)
        failure = "cannot sync " + tmp.string() + ": " + errnoText(errno);
    if (::close(fd) != 0 && failure.empty())
        failure = "cannot close " + tmp.string() + ": " + errnoText(errno);
    if (failure.empty() && ::rename(tmp.c_str(), file.c_str()) != 0)
        failure = "cannot rename " + tmp.string() + " to " + file.string() + ": " +
                  errnoText(errno);
    if (!failure.empty()) {
        ::unlink(tmp.c_str());
        return failure;
    }
    // Without this the rename may still be lost on power failure, bringing back the old file.
    // Some file systems refuse fsync on a directory; the data itself is safe by now.
    const int dfd = ::open(directoryOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

}  // namespace safe_file

namespace {

using namespace safe_file;

/// "" when dir exists (or was created) and a file can be created in it, else the reason.
std::string prepareDirectory(const fs::path& file) {
    const fs::path dir = directoryOf(file);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create directory " + dir.string() + ": " + ec.message();
    if (!fs::is_directory(dir, ec)) return dir.string() + " is not a directory";
    fs::path tmp;
    const int fd = createTemp(file, tmp);
    if (fd < 0) return "cannot write in " + dir.string() + ": " + errnoText(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return {};
}

/// A temporary left by a write that was killed holds nothing the real file lacks: the rename is
/// the commit point. Only the instance holding the lock removes them (another one may be
/// writing its own right now).
void removeLeftoverTemps(const fs::path& file) {
    std::error_code ec;
    for (fs::directory_iterator it(directoryOf(file), ec), end; !ec && it != end; it.increment(ec))
        if (isTempOf(it->path(), file)) ::unlink(it->path().c_str());  // a symlink goes, not its target
}

/// Takes "<file>.lock" for this instance: the fd, -1 when another running game holds it
/// (busy) or it cannot be had at all.
int takeLock(const fs::path& file, bool& busy) {
    busy = false;
    fs::path lock = file;
    lock += ".lock";
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        busy = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool pathTaken(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

}  // namespace

// ---- Parsing --------------------------------------------------------------------------------

namespace {

using ValueMap = std::map<std::string, std::variant<int32_t, float, std::string>, std::less<>>;

/// Parses a whole file. Returns "" on success, else what is wrong (for the log line).
std::string parseFile(std::string_view bytes, ValueMap& out) {
    out.clear();
    if (bytes.empty()) return "empty file";
    const std::size_t headerEnd = bytes.find('\n');
    const std::string_view header = bytes.substr(0, headerEnd);
    if (header != kHeader) {
        if (header.substr(0, kHeaderName.size()) == kHeaderName && headerEnd != bytes.npos)
            return "unsupported version '" + std::string(header.substr(kHeaderName.size())) + "'";
        return "not a preference file (bad header)";
    }
    if (headerEnd == bytes.npos || bytes.back() != '\n') return "truncated (no trailer)";
    const std::size_t trailerStart = bytes.rfind('\n', bytes.size() - 2) + 1;
    if (trailerStart <= headerEnd) return "truncated (no trailer)";
    const std::string_view trailer =
        bytes.substr(trailerStart, bytes.size() - 1 - trailerStart);

    // Trailer: "end <count> <crc>".
    std::size_t count = 0;
    uint32_t crc = 0;
    {
        if (trailer.substr(0, kTrailerTag.size()) != kTrailerTag)
            return "truncated (last line is not the trailer)";
        const std::string_view rest = trailer.substr(kTrailerTag.size());
        const std::size_t sp = rest.find(' ');
        if (sp == rest.npos || rest.size() - sp - 1 != 8 ||
            !parseNumber(rest.substr(0, sp), count) || !parseNumber(rest.substr(sp + 1), crc, 16))
            return "bad trailer line";
    }
    const uint32_t actual = crc32(bytes.substr(0, trailerStart));
    if (actual != crc) return "checksum mismatch (file " + hex8(crc) + ", content " + hex8(actual) + ")";

    // Entries. The checksum already matched, so a bad line here means the file was written by
    // something else; still checked line by line rather than trusted.
    std::size_t pos = headerEnd + 1;
    std::size_t lineNo = 1;
    std::string key, text;
    while (pos < trailerStart) {
        ++lineNo;
        const std::size_t eol = bytes.find('\n', pos);
        const std::string_view line = bytes.substr(pos, eol - pos);
        pos = eol + 1;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (line.size() < 3 || line[1] != ' ') return where + "bad entry";
        const std::string_view body = line.substr(2);
        const std::size_t sp = body.find(' ');
        if (sp == body.npos) return where + "bad entry";
        if (!unescape(body.substr(0, sp), key)) return where + "bad key escape";
        const std::string_view val = body.substr(sp + 1);
        std::variant<int32_t, float, std::string> v;
        switch (line[0]) {
        case 'i': {
            int32_t i = 0;
            if (!parseNumber(val, i)) return where + "bad int";
            v = i;
            break;
        }
        case 'f': {
            uint32_t bits = 0;
            if (val.size() != 8 || !parseNumber(val, bits, 16)) return where + "bad float";
            v = bitsToFloat(bits);
            break;
        }
        case 's':
            if (!unescape(val, text)) return where + "bad string escape";
            v = text;
            break;
        default:
            return where + "unknown type '" + std::string(1, line[0]) + "'";
        }
        if (!out.emplace(key, std::move(v)).second) return where + "duplicate key";
    }
    if (out.size() != count)
        return "entry count " + std::to_string(out.size()) + ", trailer says " +
               std::to_string(count);
    return {};
}

std::string serialize(const ValueMap& values) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out += "i ";
            appendEscaped(out, key);
            out += ' ';
            out += std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            out += "f ";
            appendEscaped(out, key);
            out += ' ';
            out += hex8(floatBits(*f));
        } else {
            out += "s ";
            appendEscaped(out, key);
            out += ' ';
            appendEscaped(out, std::get<std::string>(value));
        }
        out += '\n';
    }
    const uint32_t crc = crc32(out);
    out += kTrailerTag;
    out += std::to_string(values.size());
    out += ' ';
    out += hex8(crc);
    out += '\n';
    return out;
}

}  // namespace

// ---- Data directory -------------------------------------------------------------------------

fs::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return fs::path(xdg) / "marksman";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "marksman";
    return fs::path("marksman-data");
}

// ---- Preferences ----------------------------------------------------------------------------

Preferences::~Preferences() {
    if (dirty_ && !memoryOnly_) flush();
    releaseLock();
}

void Preferences::releaseLock() {
    if (lockFd_ >= 0) ::close(lockFd_);  // closing drops the flock
    lockFd_ = -1;
}

bool Preferences::open(const fs::path& file) {
    if (dirty_ && !memoryOnly_) flush();
    releaseLock();
    values_.clear();
    dirty_ = false;
    writeFailureLogged_ = false;
    sharedElsewhere_ = false;
    path_ = file;
    std::string problem = prepareDirectory(file);
    if (problem.empty()) {
        bool busy = false;
        lockFd_ = takeLock(file, busy);
        if (busy) sharedElsewhere_ = true;
        else if (lockFd_ < 0) problem = "cannot lock " + file.string() + ".lock: " + errnoText(errno);
        else removeLeftoverTemps(file);
    }
    memoryOnly_ = !problem.empty() || sharedElsewhere_;
    load();
    if (sharedElsewhere_) {
        Log::error("Preferences: " + directoryOf(file).string() +
                   " is in use by another running copy of the game; this one reads the progress there "
                   "but keeps its own in memory only (it will not be saved)");
        return false;
    }
    if (!problem.empty()) {
        Log::error("Preferences: " + problem + "; progress is kept in memory only (" +
                   file.string() + " will not be saved)");
        return false;
    }
    return !memoryOnly_;
}

void Preferences::openInMemory() {
    if (dirty_ && !memoryOnly_) flush();
    releaseLock();
    sharedElsewhere_ = false;
    values_.clear();
    path_.clear();
    memoryOnly_ = true;
    dirty_ = false;
    writeFailureLogged_ = false;
}

void Preferences::load() {
    std::string bytes;
    const int err = readFile(path_, bytes, kMaxFileBytes);
    // First run (or, when the directory is unusable, no file to be had): an empty store.
    if (err == ENOENT || err == ENOTDIR) return;
    if (err == EFBIG) {
        // No preference file is this big: something else took its place.
        moveAside("larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return;
    }
    if (err != 0) {
        // The file may be fine (its permissions changed, a disk error): saving now would replace
        // the only copy of the progress, so it stays as it is and this session keeps to memory.
        memoryOnly_ = true;
        Log::error("Preferences: cannot read " + path_.string() + " (" + errnoText(err) +
                   "); left it untouched, and progress is kept in memory only (it will not be saved)");
        return;
    }
    ValueMap parsed;
    const std::string reason = parseFile(bytes, parsed);
    if (!reason.empty()) {
        moveAside(reason);
        return;
    }
    values_ = std::move(parsed);
}

void Preferences::moveAside(const std::string& reason) {
    values_.clear();
    const std::string what = "Preferences: " + path_.string() + " is damaged (" + reason + ")";
    if (memoryOnly_) {
        Log::error(what + "; left it in place and started with empty preferences");
        return;
    }
    const std::string base = path_.string() + ".corrupt-" + timestamp();
    fs::path aside = base;
    for (int n = 1; pathTaken(aside); ++n) aside = base + "-" + std::to_string(n);
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        // Saving now would overwrite the only copy of the old progress: stay memory-only.
        memoryOnly_ = true;
        Log::error(what + "; could not move it to " + aside.string() + " (" + errnoText(errno) +
                   "), so progress is kept in memory only and the file is left untouched");
        return;
    }
    Log::error(what + "; moved it to " + aside.string() + " and started with empty preferences");
}

int32_t Preferences::getInt(std::string_view key, int32_t def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

float Preferences::getFloat(std::string_view key, float def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Preferences::getString(std::string_view key, std::string def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Preferences::set(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        const Value& old = it->second;
        bool same = old.index() == value.index();
        if (same) {
            if (const auto* f = std::get_if<float>(&old))
                same = floatBits(*f) == floatBits(std::get<float>(value));
            else
                same = old == value;
        }
        if (same) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
}

void Preferences::setInt(std::string_view key, int32_t value) { set(key, Value(value)); }
void Preferences::setFloat(std::string_view key, float value) { set(key, Value(value)); }
void Preferences::setString(std::string_view key, std::string_view value) {
    set(key, Value(std::string(value)));
}

bool Preferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::vector<std::pair<std::string, std::string>> Preferences::entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        if (const auto* i = std::get_if<int32_t>(&value))
            out.emplace_back(key, std::to_string(*i));
        else if (const auto* f = std::get_if<float>(&value))
            out.emplace_back(key, floatText(*f));
        else
            out.emplace_back(key, std::get<std::string>(value));
    }
    return out;
}

bool Preferences::flush() {
    if (!dirty_) return true;
    if (memoryOnly_) return false;
    const std::string failure = writeAtomically(path_, serialize(values_));
    if (!failure.empty()) {
        if (!writeFailureLogged_) {
            writeFailureLogged_ = true;
            Log::error("Preferences: could not save " + path_.string() + " (" + failure +
                       "); will keep retrying, progress is safe in memory");
        }
        return false;
    }
    writeFailureLogged_ = false;
    dirty_ = false;
    return true;
}

}  // namespace mk
